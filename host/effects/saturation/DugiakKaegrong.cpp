#include "DugiakKaegrong.h"

#include "host/TavirRegistry.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::DugiakKaegrong
{
TAVIR_REGISTER_EFFECT(DugiakKaegrong, saturation::kSaturationCategory, 377, true,
                      "DugiakKaegrong is the magic saturation plugin of subtlety and French House tone.",
                      "2022-11-21", {"Latest"})

template <typename T> void DugiakKaegrong::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double d = static_cast<double>(param[kDrive]);

    const auto channel = [d](double x, double& previousSine)
    {
        const double s = std::sin(x);
        const double a = std::fabs(s + previousSine) * 0.5 * d;
        // A non-finite sample is passed on but not remembered: kept, it would hold the
        // channel at NaN for good.
        if (std::isfinite(s)) previousSine = s;
        return (1.0 - a) * x + a * s;
    };

    if (std::bit_cast<std::uint64_t>(d) == 0)
    {
        // At a drive of +0 the weight a is +0 for every finite sample (the sines are
        // finite), so such a sample comes out as it went in, a zero with its own sign
        // included. Only the sine of the last one is kept, so only that one is taken;
        // a non-finite sample takes the full step with the memory it would have had.
        double pendingL = 0.0;
        double pendingR = 0.0;
        bool heldL = false;
        bool heldR = false;
        const auto unchanged = [&](double x, double& previousSine, double& pending, bool& held)
        {
            if (std::isfinite(x))
            {
                pending = x;
                held = true;
                return x;
            }
            if (held) previousSine = std::sin(pending);
            held = false;
            return channel(x, previousSine);
        };
        saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                     [&](double& sampleL, double& sampleR)
                                     {
                                         sampleL = unchanged(sampleL, previousSineL, pendingL, heldL);
                                         sampleR = unchanged(sampleR, previousSineR, pendingR, heldR);
                                     });
        if (heldL) previousSineL = std::sin(pendingL);
        if (heldR) previousSineR = std::sin(pendingR);
        return;
    }

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(sampleL, previousSineL);
                                     sampleR = channel(sampleR, previousSineR);
                                 });
}

template void DugiakKaegrong::processSamples<float>(float**, float**, int32);
template void DugiakKaegrong::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakKaegrong
