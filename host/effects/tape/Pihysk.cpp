#include "Pihysk.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Pihysk
{
TAVIR_REGISTER_EFFECT(Pihysk, kLoFiCategory, 311, true, "Pihysk is a new kind of distorty.", "2022-11-21",
                      {"Latest"})

template <typename T> void Pihysk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double breathyGain = static_cast<double>(param[kBreathy]) * 2.0;
    const double restGain = static_cast<double>(param[kPihysk]) * 2.0;
    const double bodyGain = static_cast<double>(param[kBody]) * 2.0;
    const double out = static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);

    auto channel = [&](Channel& c, double x)
    {
        double* diff = c.diff;
        for (int i = 5; i > 0; --i) diff[i] = diff[i - 1];
        diff[0] = x - c.track;

        const double s2 = diff[1] + diff[0];
        const double s3 = diff[2] + s2;
        const double s4 = diff[3] + s3;
        const double s5 = diff[4] + s4;
        const double s6 = diff[5] + s5;
        const double a3 = s3 / 3.0;
        const double candidates[] = {s6 / 6.0, s5 / 5.0, s4 * 0.25, a3, s2 * 0.5};

        // The smallest step wins; a tie keeps the earlier one.
        double cur = diff[0];
        double prev = diff[0];
        for (const double candidate : candidates)
        {
            if (std::fabs(cur) > std::fabs(candidate))
            {
                prev = cur;
                cur = candidate;
            }
        }
        c.track = (cur + prev) * 0.5 + c.track;

        double y = ((x - c.track) - a3) * restGain + c.track * bodyGain + a3 * breathyGain;
        if (out < 1.0) y *= out;
        return wet < 1.0 ? (1.0 - wet) * x + y * wet : y;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            left = channel(channelL, left);
            right = channel(channelR, right);
        },
        kSilencingFrame);
}

template void Pihysk::processSamples<float>(float**, float**, int32);
template void Pihysk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Pihysk
