/*
 * Low-passes both channels through two sections in series, with cutoffs chosen on each call from
 * the current sample rate. The filter state is held in members between blocks.
 */
#include "GoaliriatHil.h"

#include "SupersonicCascade.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::GoaliriatHil
{
TAVIR_REGISTER_EFFECT(GoaliriatHil, brightness::kBrightnessCategory, 85, true,
                      "GoaliriatHil is two stages of supersonic filter, for using inside digital mixes.",
                      "2022-11-21", {})

template <typename T> void GoaliriatHil::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // At 44.1 kHz half the rate is 22.05 kHz, so a 24 kHz cutoff would lie beyond it. A rate of
    // 88.2 kHz already takes the upper pair.
    const bool lowRate = sampleRate < 88000.0f;
    const std::array<brightness::SectionDesign, 2> sections = {
        {{lowRate ? 21000.0 : 24000.0, 0.70710678}, {lowRate ? 20000.0 : 22000.0, 0.70710678}}};
    inWideLanesWherePresent(
        [&]
        {
            brightness::runLowpassCascade<T>(stages, sections, sampleRate, inputs, outputs, sampleFrames,
                                             ditherSeedL, ditherSeedR, kStandardFrame);
        });
}

template void GoaliriatHil::processSamples<float>(float**, float**, int32);
template void GoaliriatHil::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GoaliriatHil
