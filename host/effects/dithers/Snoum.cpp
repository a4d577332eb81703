#include "Snoum.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Snoum
{
TAVIR_REGISTER_EFFECT(Snoum, dithers::kDithersCategory, 156, true,
                      "Snoum is a wordlength reducer that gives your music a blacker backdrop.", "2022-11-21",
                      {"Latest"})

template <typename T> void Snoum::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 depth = snoumDepthFor(overallScale(sampleRate));
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);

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
                [&](StereoPair& frame)
                {
                    const double sampleL = grid.unscale(snoumReduce(frame[0] * grid.scale, levelsL));
                    const double sampleR = grid.unscale(snoumReduce(frame[1] * grid.scale, levelsR));
                    frame = pairOf(sampleL, sampleR);
                },
                kUnditheredFrame);
        });
}

template void Snoum::processSamples<float>(float**, float**, int32);
template void Snoum::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Snoum
