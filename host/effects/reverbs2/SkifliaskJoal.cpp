#include "SkifliaskJoal.h"

#include "host/TavirRegistry.h"
#include "host/FrameChunks.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/PairFloor.h"
#include "host/effects/shared/RatesAbove48k.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::SkifliaskJoal
{
TAVIR_REGISTER_EFFECT(SkifliaskJoal, reverbs2::kReverbCategory, 343, false,
                      "SkifliaskJoal is a swiss army knife reverb with soft undersampling.", "2024-06-23",
                      {"Basic", "Recommended", "Latest"})

namespace
{
// old, mid and new tick results at phase D (F = 1 − D), one eighth of the curve's sum.
StereoPair interpolate(StereoPair old, StereoPair mid, StereoPair newest, double d)
{
    const double f = 1.0 - d;
    const StereoPair y = (((f * old) + (d * mid)) * f + mid + ((f * mid) + (d * newest)) * d) * 0.125;
    return pairMin(pairMax(y, splat<StereoPair>(-1.0)), splat<StereoPair>(1.0));
}
} // namespace

template <typename T> void SkifliaskJoal::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    grid.select(reverbs2::gridRowOf(param[kSelect]));
    const double feedScale = (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 2)) * 0.0625;

    // The clock step is the reciprocal of a whole number of frames, 1 down to 1/2000, the
    // slowest counted in frames of 48 kHz from that rate up: counted in frames at every
    // rate, the slowest network ran seven times as often at 352.8 kHz as at 48 kHz, and a
    // setting whose tail comes out only after some seconds at 48 kHz rang on there.
    const double rateFactor = overallScale(sampleRate);
    double w = static_cast<double>(param[kPoarkViark]) / rateFactor;
    w = std::clamp(w, 0.0005 / samplesPer48kSample(rateFactor), 1.0);
    if (!(w == w)) w = 1.0;
    w = 1.0 / truncateToInt(1.0 / w);

    // At most the pre-delay's 15000 ticks, whatever value is stored.
    const int32 preLen =
        truncateToInt(static_cast<double>(static_cast<float>(unitRange(param[kPredlay])) * 15000.0f) * w);

    const double v = 2.0 * static_cast<double>(param[kWetness]);
    const double wet = v <= 1.0 ? std::max(v * v, 0.0) : 1.0;
    const double dry = std::clamp(2.0 - v, 0.0, 1.0);

    // In the AVX forms where the processor has them, the block's state within the frames'
    // function.
    inWideLanesWherePresent(
        [&]
        {
            // The state in locals for the block, both channels side by side.
            StereoPair blockAccum = accum;
            StereoPair blockLastIn = lastIn;
            StereoPair blockPrevPre = prevPre;
            StereoPair blockOld = outOld;
            StereoPair blockMid = outMid;
            StereoPair blockNew = outNew;
            double phase = clockPhase;
            int32 preWrite = writePosPre;
            // The block's settings as the loop's own values, not reached through the
            // captures on every frame.
            const double step = w;
            const double dryShare = dry;
            const double wetShare = wet;
            const double feed = feedScale;
            const int32 preLast = preLen;
            const auto frameSteps = [&](StereoPair & x) __attribute__((always_inline))
            {
                const StereoPair fed = pairFiniteOrZero(x);
                blockAccum += (fed + blockLastIn) * step;
                blockLastIn = fed;

                phase += step;
                if (phase > 1.0)
                {
                    phase = 0.0;
                    preDelay[preWrite] = blockAccum;
                    advanceRingPosition(preWrite, preLast);
                    const StereoPair p = preDelay[preWrite];

                    const StereoPair sum = grid.tickBoth(p + blockPrevPre, feed);
                    blockPrevPre = p;
                    blockAccum = splat<StereoPair>(0.0);

                    blockOld = blockMid;
                    blockMid = blockNew;
                    blockNew = sum * 0.03125;
                }

                const StereoPair y = interpolate(blockOld, blockMid, blockNew, phase);
                x = (x * dryShare) + (y * wetShare);
            };
            processFramePairs<T, decltype(frameSteps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                                   ditherSeedR, frameSteps);
            accum = blockAccum;
            lastIn = blockLastIn;
            prevPre = blockPrevPre;
            outOld = blockOld;
            outMid = blockMid;
            outNew = blockNew;
            clockPhase = phase;
            writePosPre = preWrite;
        });
}

template void SkifliaskJoal::processSamples<float>(float**, float**, int32);
template void SkifliaskJoal::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SkifliaskJoal
