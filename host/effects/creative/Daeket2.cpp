/*
 * Runs the bands on one frame per cycle of one to four frames and adds their sum, spread over the
 * cycle, to every frame. When a cycle completes, fillRamp lays out the way from the previous sum
 * to the new one; smooth then takes one ramp slot per frame. Slots 0 to 4 of a ramp array hold the
 * ramp, slots 5 to 7 the smoothing's memory, and both carry over between blocks with the cycle
 * position.
 */
#include "Daeket2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <type_traits>

namespace taviromnivar::Daeket2
{
TAVIR_REGISTER_EFFECT(Daeket2, creative::kEffectsCategory, 234, true,
                      "Daeket2 is electrifying fixed-frequency treble boosts for high sample rate.",
                      "2022-11-21", {"Recommended", "Latest"})

namespace
{
// The new band sum s spread over the frames of the next cycle, from the last sum on.
void fillRamp(double (&ramp)[10], double s, int32 cycleLen)
{
    // The previous sum, read before the slots are overwritten. With 4 frames, k = 0 and s = 1 the
    // slots become 0, 0.25, 0.5, 0.75, 1; the cycle plays the first four, and the 1 opens the next
    // ramp.
    const double k = ramp[cycleLen];
    if (cycleLen == 4)
    {
        ramp[0] = k;
        ramp[2] = (k + s) * 0.5;
        ramp[1] = (k + ramp[2]) * 0.5;
        ramp[3] = (ramp[2] + s) * 0.5;
        ramp[4] = s;
    }
    else if (cycleLen == 3)
    {
        ramp[0] = k;
        ramp[1] = (k + k + s) / 3.0;
        ramp[2] = (k + s + s) / 3.0;
        ramp[3] = s;
    }
    else if (cycleLen == 2)
    {
        ramp[0] = k;
        ramp[1] = (k + s) * 0.5;
        ramp[2] = s;
    }
    else
        ramp[0] = s;
}

double smooth(double (&ramp)[10], double v, int32 cycleLen)
{
    // Each stage averages its input with the one before it: three stages for length 4, two for 3,
    // one for 2, none for 1. The memory moves on with each call, so a ramp takes one call per
    // frame.
    if (cycleLen == 4)
    {
        const double held = v;
        v = (v + ramp[7]) * 0.5;
        ramp[7] = held;
    }
    if (cycleLen >= 3)
    {
        const double held = v;
        v = (v + ramp[6]) * 0.5;
        ramp[6] = held;
    }
    if (cycleLen >= 2)
    {
        const double held = v;
        v = (v + ramp[5]) * 0.5;
        ramp[5] = held;
    }
    return v;
}
} // namespace

template <typename T> void Daeket2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 cycleLen = std::clamp(floorToInt(overallScale(sampleRate)), 1, 4);
    // After a drop in cycle length, a position of 3 would step past a length of 2 without meeting
    // it; capped at 1, it completes the cycle on the next frame.
    if (cyclePos > cycleLen - 1) cyclePos = cycleLen - 1;
    const creative::DaeketGains gains(param, true);

    // Centred bands are skipped, so with every band centred (the defaults) the band step
    // reduces to the history's move; the choice is made once for the block.
    const auto run = [&](auto anyBand)
    {
        processFrames<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& left, double& right)
            {
                ++cyclePos;
                if (cyclePos == cycleLen)
                {
                    double sumL = 0.0;
                    double sumR = 0.0;
                    if constexpr (decltype(anyBand)::value)
                    {
                        creative::prepareDaeketCounters(counters, gains);
                        sumL = creative::runDaeketBands(channelL, counters, gains, left);
                        sumR = creative::runDaeketBands(channelR, counters, gains, right);
                        creative::finishDaeketCounters(counters, gains);
                    }
                    else
                    {
                        // The history moves even with no band running, so a band turned up later
                        // takes its difference from recent input.
                        creative::pushDaeketHistory(channelL, left);
                        creative::pushDaeketHistory(channelR, right);
                    }
                    fillRamp(rampL, sumL * gains.mix, cycleLen);
                    fillRamp(rampR, sumR * gains.mix, cycleLen);
                    cyclePos = 0;
                }
                // cyclePos lies within 0 to 3 here.
                left += smooth(rampL, rampL[cyclePos], cycleLen);
                right += smooth(rampR, rampR[cyclePos], cycleLen);
            },
            kSilencingFrame);
    };
    if (gains.anyActive)
        run(std::true_type{});
    else
        run(std::false_type{});
}

template void Daeket2::processSamples<float>(float**, float**, int32);
template void Daeket2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Daeket2
