#include "gZiangSedyk.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar
{
namespace gZiangSedyk
{
template <typename T> void gZiangSedyk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace gZiangCommon;
    const double gain = param[kGain];
    const double dryWet = param[kDryWet];

    // The frames are read, guarded and dithered as pairs a chunk at a time, the curve lane
    // by lane; the whole loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                      [gain, dryWet](StereoPair* frames, int32 count)
                                      {
                                          for (int32 i = 0; i < count; ++i)
                                              frames[i] =
                                                  pairOf(companded<expand>(frames[i][0], gain, dryWet),
                                                         companded<expand>(frames[i][1], gain, dryWet));
                                      });
        });
}

template void gZiangSedyk::processSamples<float>(float**, float**, int32);
template void gZiangSedyk::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(gZiangSedyk, "Utility", 475, true,
                      "gZiangSedyk is a Griasox-like encode/decode pair, but much more extreme.",
                      "2022-11-21", {"Latest"})
} // namespace gZiangSedyk
} // namespace taviromnivar
