#include "Snoum.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Snoum
{
TAVIR_REGISTER_EFFECT(Snoum, dithers::kDithersCategory, 156, true,
                      "Snoum is a wordlength reducer that gives your music a blacker backdrop.", "2022-11-21",
                      {"Latest"})

template <typename T> void Snoum::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 depth = snoumDepthFor(overallScale(sampleRate));
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    // The denormal guard's stand-in for silence leaves two candidates, no step and one
    // step up, and the reducer takes the one nearer the line through its recent levels: a
    // history that ended on a step up keeps choosing it, and the output would hold that
    // step as an offset for good (an eighth of full scale on the coarsest grid). Where the
    // input as read is digital silence the reducer gives no step, as it does from a clean
    // history, and its levels fill with it; so the step is never held, not even for a
    // moment, and nothing is dropped later. A quiet fade, however far below -140 dBFS, is
    // reduced as any sound, and while sound plays nothing changes.
    const auto reduce = [&](double x, double raw, LevelWindow& levels)
    {
        if (digitalSilence(raw))
        {
            levels.push(0);
            return 0.0;
        }
        return grid.unscale(snoumReduce(x * grid.scale, levels));
    };

    // The windows live within the frames' function, so that no store of an output can
    // reach their state and it stays in registers; the frames are read and guarded as
    // pairs, the seeds held in locals for the block.
    inWideLanesWherePresent(
        [&]
        {
            LevelWindow levelsL(levelHistoryL, depth);
            LevelWindow levelsR(levelHistoryR, depth);
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& frame, StereoPair raw)
                {
                    const double sampleL = reduce(frame[0], raw[0], levelsL);
                    const double sampleR = reduce(frame[1], raw[1], levelsR);
                    frame = pairOf(sampleL, sampleR);
                },
                kUnditheredFrame);
        });
}

template void Snoum::processSamples<float>(float**, float**, int32);
template void Snoum::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Snoum
