#include "GiaskBlorv.h"

#include "host/TavirRegistry.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::GiaskBlorv
{
TAVIR_REGISTER_EFFECT(GiaskBlorv, dithers::kNoiseCategory, 324, true,
                      "GiaskBlorv is just a special treble-erode noise, a \u2018slew noise\u2019 plugin.",
                      "2022-11-21", {"Recommended", "Latest"})

template <typename T> void GiaskBlorv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = std::pow(static_cast<double>(param[kDust]), 2.0) * 5.0;
    const double base = a * 0.4 + 1.0;
    const double c = a * 0.002;
    const double wet = static_cast<double>(param[kDryWet]);

    // The random length of this sample's box filter, from the module's small generator.
    // The weights follow from the length alone, so while a channel's length keeps its
    // bits (with no dust it is always 1) the weights made for it stand.
    struct MadeFor
    {
        bool made = false;
        std::uint64_t lengthBits = 0;
    };
    MadeFor madeForL, madeForR;
    const auto drawLength = [&](double* razodas, MadeFor& madeFor)
    {
        const double r = static_cast<double>(legacyRand()) / 32767.0;
        const double w = r * a + base;
        const auto lengthBits = std::bit_cast<std::uint64_t>(w);
        if (!madeFor.made || madeFor.lengthBits != lengthBits)
        {
            dithers::staircase(w, razodas, kTaps);
            for (int k = 0; k < kTaps; ++k) razodas[k] /= w;
            madeFor = {true, lengthBits};
        }
        return r;
    };
    const auto erode = [&](double* history, const double* razodas, double r, double dry)
    {
        const double n = (1.0 - std::fabs(history[0] - history[1])) * c * r;
        double out = flip ? -n : n;
        for (int k = 0; k < kTaps; ++k) out += razodas[k] * history[k];
        if (wet < 1.0) out = out * wet + (1.0 - wet) * dry;
        return out;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            for (int k = kTaps - 1; k >= 1; --k)
            {
                historyL[k] = historyL[k - 1];
                historyR[k] = historyR[k - 1];
            }
            historyL[0] = sampleL;
            historyR[0] = sampleR;
            const double rL = drawLength(razodasL, madeForL);
            const double rR = drawLength(razodasR, madeForR);
            sampleL = erode(historyL, razodasL, rL, sampleL);
            sampleR = erode(historyR, razodasR, rR, sampleR);
            flip = !flip;
        },
        kSilencingFrame);
}

template void GiaskBlorv::processSamples<float>(float**, float**, int32);
template void GiaskBlorv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskBlorv
