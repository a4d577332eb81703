/*
 * Low-passes both channels through a single section, its cutoff chosen on each call from the
 * current sample rate and its state kept in a member between blocks.
 */
#include "GoaliriatTrouk.h"

#include "SupersonicCascade.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::GoaliriatTrouk
{
TAVIR_REGISTER_EFFECT(
    GoaliriatTrouk, brightness::kBrightnessCategory, 84, true,
    "GoaliriatTrouk is just one stage of supersonic filter, for using inside digital mixes.", "2022-11-21",
    {})

template <typename T> void GoaliriatTrouk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool lowRate = sampleRate < 88000.0f;
    // At 44.1 kHz the cutoff is 21 kHz, under the 22.05 kHz half-rate; at 96 kHz it is 24 kHz. The
    // array length must match that of stages.
    const std::array<brightness::SectionDesign, 1> sections = {{{lowRate ? 21000.0 : 24000.0, 0.70710678}}};
    inWideLanesWherePresent(
        [&]
        {
            brightness::runLowpassCascade<T>(stages, sections, sampleRate, inputs, outputs, sampleFrames,
                                             ditherSeedL, ditherSeedR, kStandardFrame);
        });
}

template void GoaliriatTrouk::processSamples<float>(float**, float**, int32);
template void GoaliriatTrouk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GoaliriatTrouk
