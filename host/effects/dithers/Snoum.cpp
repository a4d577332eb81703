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

    LevelWindow levelsL(levelHistoryL, depth);
    LevelWindow levelsR(levelHistoryR, depth);

    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    sampleL = grid.unscale(snoumReduce(sampleL * grid.scale, levelsL));
                    sampleR = grid.unscale(snoumReduce(sampleR * grid.scale, levelsR));
                },
                kUnditheredFrame);
        });
}

template void Snoum::processSamples<float>(float**, float**, int32);
template void Snoum::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Snoum
