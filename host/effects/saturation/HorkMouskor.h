// A sine soft clipper with the one-frame memory of the clip stage: 0.955 sin(x) for
// quiet samples, larger ones pulled towards the previous output.
#pragma once

#include "SaturationCurves.h"
#include "SaturationFrame.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"

namespace taviromnivar::HorkMouskor
{
class HorkMouskor : public EffectFrame<HorkMouskor, saturation::kNoParams>
{
public:
    static constexpr const char* effectName = "HorkMouskor";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Both channels side by side, one lane each, from the guard to the dither (in the AVX
        // build where the processor has it), their memories in a pair for the block; the two
        // sines one after the other.
        StereoPair previous = pairOf(previousL, previousR);
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                        [&](StereoPair& frame)
                                        {
                                            const StereoPair held = limitedPair(frame, 1.57079633);
                                            const StereoPair sine =
                                                pairOf(std::sin(held[0]), std::sin(held[1]));
                                            frame = softStage(frame, sine, previous);
                                        });
        previousL = previous[0];
        previousR = previous[1];
    }

protected:
    // saturation::limited on each lane: std::min(bound, x) keeps x only where x < bound
    // (a NaN becomes the bound), and std::max(-bound, that) keeps it only where -bound is
    // below it.
    static StereoPair limitedPair(StereoPair x, double bound)
    {
        const StereoPair hi = splat<StereoPair>(bound);
        const StereoPair lo = splat<StereoPair>(-bound);
        const StereoPair below = x < hi ? x : hi;
        return lo < below ? below : lo;
    }

    // The stage for both channels, one lane each, given the sines of their limited
    // samples: each lane as a channel's own stage.
    static StereoPair softStage(StereoPair x, StereoPair y, StereoPair& previous)
    {
        const StereoPair magnitude = pairMagnitude(x);
        const auto quiet = magnitude < 1.0;
        const StereoPair one = splat<StereoPair>(1.0);
        const StereoPair g = anyLane(~quiet) ? (quiet ? one : 1.0 / magnitude) : one;
        const StereoPair h = (y * 0.9549925859) * g + (1.0 - g) * previous;
        const StereoPair out = previous;
        previous = h;
        return out;
    }

    double previousL = 0.0;
    double previousR = 0.0;
};
} // namespace taviromnivar::HorkMouskor
