/*
 * Registers the effect and runs its input stage on both channels at once, one lane each. Each
 * block works out the gain, the one-pole steps and both lowpass settings from the controls and the
 * sample rate, then loads the filter memories into locals. The bend sits between the two
 * lowpasses, and a highpass stands at either end. The memories return to the members after the
 * last frame, so the next block continues the same signal.
 */
#include "Geidrouk.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Geidrouk
{
TAVIR_REGISTER_EFFECT(Geidrouk, saturation::kDistortionCategory, 145, true,
                      "Geidrouk is an emulation of the input stage of a vintage Mackie 1202!", "2022-11-21",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kHighpassIn = 0.001860867;  // near 13 Hz at any rate
constexpr double kHighpassOut = 0.000287496; // near 2 Hz
constexpr double kCorner = 19160.0;
// A second-order lowpass has a gain equal to its Q at the corner, so the pair gives 0.432 * 1.158,
// about 0.5 or -6 dB, there.
constexpr double kPreQ = 0.431684981684982;
constexpr double kPostQ = 1.1582298;
} // namespace

template <typename T> void Geidrouk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double trim = static_cast<double>(param[kInTrim]) * 10.0;
    // Squaring gives fine control low down: 0.1 gives about 1, 0.5 gives 25 and 1 gives 100, or
    // +40 dB.
    const double gain = trim * trim;
    const double pad = static_cast<double>(param[kOutPad]);
    const double hIn = kHighpassIn / overallscale;
    const double hOut = kHighpassOut / overallscale;

    // The corner as a fraction of the rate, about 0.434 at 44.1 kHz; the cap takes over at low
    // rates.
    const double frequency = std::min(kCorner / static_cast<double>(sampleRate), kHighestStageFrequency);
    const double K = bilinearK(frequency);
    preFilter.set(frequency, kPreQ, bilinearLowpass(K, kPreQ));
    postFilter.set(frequency, kPostQ, bilinearLowpass(K, kPostQ));

    // Both channels side by side, one in each lane of a register pair, the memories held
    // in pairs for the block (in the AVX forms where the processor has them); the bend's
    // powers lane by lane.
    StereoPair highIn = pairOf(highpassIn[0], highpassIn[1]);
    StereoPair highOut = pairOf(highpassOut[0], highpassOut[1]);
    PairedDF1History pre(preFilter);
    PairedDF1History post(postFilter);
    const BiquadCoefficients& preC = preFilter.c;
    const BiquadCoefficients& postC = postFilter.c;

    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        StereoPair x = frame - flushedOnePoleToward(highIn, frame, hIn);
                                        if (gain != 1.0) x = x * gain;

                                        // Clamping first bounds the fifth power, which is odd and
                                        // so bends both polarities alike.
                                        const StereoPair c = clampOf(pre.step(preC, x));
                                        x = c - pairOf(std::pow(c[0], 5), std::pow(c[1], 5)) * kBendAmount;

                                        StereoPair z = post.step(postC, x);
                                        // Clamping a lopsided wave can create new DC after the
                                        // first highpass, so this one removes it.
                                        z = z - flushedOnePoleToward(highOut, z, hOut);
                                        if (pad != 1.0) z = z * pad;
                                        frame = z;
                                    });

    highpassIn[0] = highIn[0];
    highpassIn[1] = highIn[1];
    highpassOut[0] = highOut[0];
    highpassOut[1] = highOut[1];
    pre.storeTo(preFilter);
    post.storeTo(postFilter);
}

template void Geidrouk::processSamples<float>(float**, float**, int32);
template void Geidrouk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Geidrouk
