#include "PoarkFylt.h"

#include "host/StereoPair.h"
#include "host/FrameChunks.h"
#include "host/effects/shared/WideLanes.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviromnivar::PoarkFylt
{
TAVIR_REGISTER_EFFECT(PoarkFylt, lofi::kLoFiCategory, 297, true,
                      "PoarkFylt gives you retro sampley textures!", "2025-08-09", {"Recommended", "Latest"})

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and memories are the compiled loop's own
// locals and stay in registers.
template <typename T> void PoarkFylt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    if (wideLanes())
        inWideLanes([&] { runBlock<T, true>(inputs, outputs, sampleFrames); });
    else
        runBlock<T, false>(inputs, outputs, sampleFrames);
}

template <typename T, bool Avx> void PoarkFylt::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    poarkViarkGlide.shift(static_cast<double>(param[kPoarkViark]) * 2.0);
    invWetGlide.shift(static_cast<double>(param[kInvWet]) * 2.0);
    double e = static_cast<double>(param[kPoarkFylt]) * 2.0;
    const bool fractional = e > 1.0;
    if (fractional) e = 2.0 - e;
    const double f = std::clamp(std::pow(e, 3.0), 0.0005, 1.0);
    double splineScale = 0.0;
    if (fractional)
    {
        poarkFyltGlide.shift(f);
        splineScale = 1.0 - std::pow(f * 0.5, 1.0 / (f * 0.5));
    }
    else
    {
        const double n = static_cast<double>(truncateToInt(1.0 / f));
        poarkFyltGlide.shift(1.0 / n);
        splineScale = 1.0 - n / (n + 1.0) * (1.0 / n);
    }

    // Both channels side by side, one lane each, their memories held in pairs across the
    // block: lane by lane the same operations in the same order as a channel's own step.
    StereoPair oldest = pairOf(channelL.points.oldest, channelR.points.oldest);
    StereoPair middle = pairOf(channelL.points.middle, channelR.points.middle);
    StereoPair newest = pairOf(channelL.points.newest, channelR.points.newest);
    StereoPair holdSum = pairOf(channelL.holdSum, channelR.holdSum);
    StereoPair prevHoldSum = pairOf(channelL.prevHoldSum, channelR.prevHoldSum);
    StereoPair prevSpline = pairOf(channelL.prevSpline, channelR.prevSpline);
    double phase = holdPhase;

    // The mean of this hold's sum and the last one's becomes the newest grid point.
    auto capture = [&](const lofi::PowerGrid& grid)
    {
        const StereoPair mean = (holdSum + prevHoldSum) * 0.5;
        prevHoldSum = holdSum;
        oldest = middle;
        middle = newest;
        if constexpr (Avx)
            newest = grid.inAvx(mean);
        else
            newest = grid(mean);
        holdSum = splat<StereoPair>(0.0);
    };
    // A quarter of the spline, summed with the previous frame's, against the dry input.
    auto play = [&](StereoPair in, double wetGain, double dryGain)
    {
        const StereoPair spline = 0.125 * bezierPlusMiddle(oldest, middle, newest, splineScale * phase);
        const StereoPair out = (spline + prevSpline) * wetGain + dryGain * in;
        prevSpline = spline;
        return out;
    };

    // The grid's power of two depends on z alone: while the glide holds z at the same
    // value, the grid made for it stands (a non-number never compares equal, so it is
    // made anew each time as before).
    double gridControl = std::numeric_limits<double>::quiet_NaN();
    lofi::PowerGrid grid(0.0);

    // The frames as pairs from the guard to the dither; framesLeft counts the frames of
    // the block after this one. The glides' ends and the phase stay in locals for the block.
    int32 framesLeft = sampleFrames;
    const SmoothingPair incrementGlide = poarkFyltGlide;
    const SmoothingPair controlGlide = poarkViarkGlide;
    const SmoothingPair wetGlide = invWetGlide;
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame)
                         {
                             --framesLeft;
                             const double increment = incrementGlide.at(framesLeft, sampleFrames);
                             const double z = controlGlide.at(framesLeft, sampleFrames) - 1.0;
                             const double w = wetGlide.at(framesLeft, sampleFrames) - 1.0;
                             const double wetGain = std::clamp(w, -1.0, 1.0);
                             const double dryGain = std::clamp(1.0 - w, 0.0, 1.0);
                             const StereoPair in = frame;
                             phase += increment;
                             holdSum += increment * in;
                             if (phase > 1.0)
                             {
                                 phase = fractional ? phase - 1.0 : 0.0;
                                 if (!(z == gridControl))
                                 {
                                     grid = lofi::PowerGrid(z);
                                     gridControl = z;
                                 }
                                 capture(grid);
                             }
                             frame = play(in, wetGain, dryGain);
                         });
    holdPhase = phase;
    Channel* channels[2] = {&channelL, &channelR};
    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& c = *channels[ch];
        c.points.oldest = oldest[ch];
        c.points.middle = middle[ch];
        c.points.newest = newest[ch];
        c.holdSum = holdSum[ch];
        c.prevHoldSum = prevHoldSum[ch];
        c.prevSpline = prevSpline[ch];
    }
}

template void PoarkFylt::processSamples<float>(float**, float**, int32);
template void PoarkFylt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkFylt
