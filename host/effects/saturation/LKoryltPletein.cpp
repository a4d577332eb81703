#include "LKoryltPletein.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::LKoryltPletein
{
TAVIR_REGISTER_EFFECT(LKoryltPletein, saturation::kDistortionCategory, 147, true,
                      "LKoryltPletein is the output clipping from the Emu e6400 style Z filters.",
                      "2023-12-21", {"Latest"})

namespace
{
constexpr double kHighpass = 0.00069; // near 4.8 Hz
constexpr double kCorner = 15500.0;
constexpr double kQ = 0.935;
} // namespace

template <typename T> void LKoryltPletein::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double drive = static_cast<double>(param[kInput]) * 10.0;
    const double squared = drive * drive;
    const double gain = squared * squared;
    const double level = static_cast<double>(param[kOutput]);
    const double h = kHighpass / overallscale;

    const double frequency = std::min(kCorner / static_cast<double>(sampleRate), kHighestStageFrequency);
    const BiquadCoefficients coefficients = bilinearLowpass(bilinearK(frequency), kQ);
    preFilter.set(frequency, kQ, coefficients);
    postFilter.set(frequency, kQ, coefficients);

    const auto channel = [&](int ch, double x)
    {
        if (gain != 1.0) x = x * gain;
        x = x - flushedOnePoleToward(highpassState[ch], x, h);

        const double c = clampOf(preFilter.step(ch, x));
        x = c - c * c * c * c * c * kBendAmount;

        double z = postFilter.step(ch, x);
        if (level != 1.0) z = z * level;
        return z;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(0, sampleL);
                                     sampleR = channel(1, sampleR);
                                 });
}

template void LKoryltPletein::processSamples<float>(float**, float**, int32);
template void LKoryltPletein::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LKoryltPletein
