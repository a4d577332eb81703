/*
 * Advances a clock each frame by a fixed step plus a nudge taken from the previous frame's output,
 * and ticks the grid with the current input whenever the clock passes 1. Between ticks the output
 * ramps from the previous tick's result to the newest one, so the wet sound runs a tick behind.
 * Settings are worked out once per block, while clock, nudge and ramp are kept in members from
 * block to block.
 */
#include "BryfaskJoal.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/PairFloor.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::BryfaskJoal
{
TAVIR_REGISTER_EFFECT(BryfaskJoal, reverbs2::kReverbCategory, 350, false,
                      "BryfaskJoal is a cursed retro digital reverb!", "2024-05-25",
                      {"Recommended", "Latest"})

template <typename T> void BryfaskJoal::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    grid.select(reverbs2::gridRowOf(param[kSelect]));
    const double feedScale = (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 2)) * 0.0625;
    const double step =
        std::pow(static_cast<double>(param[kPoarkViark]) * 0.99, 2) / overallScale(sampleRate);
    const double nudgeScale = step * 0.029;
    // Both shares are full at the middle of the control: 0.25 gives wet 0.5 and dry 1, 0.75 gives
    // wet 1 and dry 0.5.
    const double wet = std::clamp(static_cast<double>(param[kDryWet]) * 2.0, 0.0, 1.0);
    const double dry = std::clamp(2.0 - (static_cast<double>(param[kDryWet]) * 2.0), 0.0, 1.0);

    // In the AVX forms where the processor has them, the block's state within the frames'
    // function.
    inWideLanesWherePresent(
        [&]
        {
            // The state in locals for the block, both channels side by side.
            StereoPair blockNew = outNew;
            StereoPair blockStart = rampStart;
            StereoPair blockSlope = rampSlope;
            double nudge = clockNudge;
            double phase = clockPhase;
            // The block's settings as the loop's own values, not reached through the
            // captures on every frame.
            const double clockStep = step;
            const double nudgeShare = nudgeScale;
            const double feed = feedScale;
            const double dryShare = dry;
            const double wetShare = wet;
            const auto frameSteps = [&](StereoPair & x) __attribute__((always_inline))
            {
                phase = clockStep + nudge + phase;
                StereoPair raw;
                // With start 0.2 and newest 0.6 the slope is -0.4, so phase 0.25 gives 0.3 and
                // phase 1 lands exactly on the newest result.
                if (!(phase > 1.0))
                    raw = blockStart - (phase * blockSlope);
                else
                {
                    phase -= 1.0;
                    const StereoPair sum = grid.tickBoth(pairFiniteOrZero(x), feed);
                    // The ramp's start must take the last result before the new one replaces it.
                    blockStart = blockNew;
                    blockNew = sum * 0.0625;
                    blockSlope = blockStart - blockNew;
                    raw = blockStart;
                }
                // This also bounds the nudge to 2 * 0.029, or 5.8 %, of the step; the stored ramp
                // ends stay unlimited.
                raw = pairMin(pairMax(raw, splat<StereoPair>(-1.0)), splat<StereoPair>(1.0));
                nudge = (raw[1] + raw[0]) * nudgeShare;
                // With a zero step the clock stands still and the ramp would hold a constant, so
                // the wet part is silenced.
                if (clockStep == 0.0) raw = splat<StereoPair>(0.0);

                x = (x * dryShare) + (raw * wetShare);
            };
            processFramePairs<T, decltype(frameSteps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                                   ditherSeedR, frameSteps);
            // Written back so that the next block goes on in the middle of the ramp.
            outNew = blockNew;
            rampStart = blockStart;
            rampSlope = blockSlope;
            clockNudge = nudge;
            clockPhase = phase;
        });
}

// The template's body is visible only here, so both sample types are instantiated for callers
// elsewhere to link.
template void BryfaskJoal::processSamples<float>(float**, float**, int32);
template void BryfaskJoal::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BryfaskJoal
