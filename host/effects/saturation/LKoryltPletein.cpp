#include "LKoryltPletein.h"

#include "host/StereoPair.h"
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

    // Both channels side by side, one in each lane of a register pair, the memories
    // held in pairs for the block.
    StereoPair highpass = pairOf(highpassState[0], highpassState[1]);
    PairedDF1History pre(preFilter);
    PairedDF1History post(postFilter);

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     StereoPair x = pairOf(sampleL, sampleR);
                                     if (gain != 1.0) x = x * gain;
                                     x = x - flushedOnePoleToward(highpass, x, h);

                                     const StereoPair c = clampOf(pre.step(coefficients, x));
                                     x = c - c * c * c * c * c * kBendAmount;

                                     StereoPair z = post.step(coefficients, x);
                                     if (level != 1.0) z = z * level;
                                     sampleL = z[0];
                                     sampleR = z[1];
                                 });

    highpassState[0] = highpass[0];
    highpassState[1] = highpass[1];
    pre.storeTo(preFilter);
    post.storeTo(postFilter);
}

template void LKoryltPletein::processSamples<float>(float**, float**, int32);
template void LKoryltPletein::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LKoryltPletein
