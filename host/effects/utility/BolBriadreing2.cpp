/*
 * Rebuilds the click clock's level and delay tables at the start of each block from the controls,
 * then lets the shared playback loop run the clock over the block. Clock phase and counters live
 * in the clock member, so ticks carry on across blocks.
 */
#include "BolBriadreing2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar
{
namespace BolBriadreing2
{
template <typename T> void BolBriadreing2::processSamples(T** /*inputs*/, T** outputs, int32 sampleFrames)
{
    using namespace BolBriadreingCommon;
    const ClockBase base = clockBase(param[kTempo], param[kCount], param[kTuple], sampleRate);
    const double overall = overallScale(sampleRate);
    const double h = base.tickLength;
    const int32 n = base.barLength;

    // This writes every position of the bar, so it has to come first: the first tick and the group
    // starts then replace their own entries.
    clock.setSwungPositions(n, param[kSwing] * h * 0.66666);
    if (base.countIndex > 0) clock.tickLevel[1] = 0.9;
    clock.tickDelay[1] = param[kPeak] * h * 0.33333;
    clock.setGroupStarts(base.countIndex, param[kValley] * h * 0.33333);

    playAccentedClicks(clock, h, n, param[kSpeed], param[kBoost], param[kAccents], overall, outputs,
                       sampleFrames, ditherSeedL, ditherSeedR);
}

// The template's body is in this source file, so both sample types are instantiated here for
// callers elsewhere to link.
template void BolBriadreing2::processSamples<float>(float**, float**, int32);
template void BolBriadreing2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(BolBriadreing2, "Utility", 447, false,
                      "BolBriadreing2 is a groove-oriented time reference.", "2025-10-24", {})
} // namespace BolBriadreing2
} // namespace taviromnivar
