#include "Draeprouzz.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/BiquadStage.h"
#include "host/effects/shared/FilteredStageCommon.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Draeprouzz
{
TAVIR_REGISTER_EFFECT(Draeprouzz, creative::kEffectsCategory, 232, true,
                      "Draeprouzz is a full-wave rectifier plugin, like a Green Ringer guitar effect.",
                      "2022-11-21", {"Latest"})

template <typename T> void Draeprouzz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double frequency = 0.025 / overallScale(sampleRate);
    preBand.setBandPass(frequency, 0.001);
    postBand.setBandPass(frequency, 0.001);

    // Both channels side by side, one in each lane, the filters' states held in pairs for
    // the block and the frames read, guarded and dithered as pairs, in the AVX forms where
    // the processor has them; the library calls lane by lane.
    PairedBiquadStage pre(preBand);
    PairedBiquadStage post(postBand);
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        const StereoPair y =
                                            pre.pass(pairOf(std::sin(frame[0]), std::sin(frame[1])));
                                        const StereoPair out = clampOf(post.pass(pairMagnitude(y)));
                                        frame = pairOf(std::asin(out[0]), std::asin(out[1]));
                                        // An undefined sample would stay in the filters for ever.
                                        pre.clearIfNonFinite();
                                        post.clearIfNonFinite();
                                    });
    pre.storeTo(preBand);
    post.storeTo(postBand);
}

template void Draeprouzz::processSamples<float>(float**, float**, int32);
template void Draeprouzz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Draeprouzz
