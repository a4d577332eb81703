/*
 * Generates a click track and ignores its inputs. Each block derives tick and bar lengths from the
 * tempo, count and tuple controls, updates the clock's tick delays and levels, then renders the
 * clicks from that same clock, which persists between blocks.
 */
#include "BolBriadreing.h"

#include "host/TavirRegistry.h"

namespace taviromnivar
{
namespace BolBriadreing
{
template <typename T> void BolBriadreing::processSamples(T** /*inputs*/, T** outputs, int32 sampleFrames)
{
    using namespace BolBriadreingCommon;
    const ClockBase base = clockBase(param[kTempo], param[kCount], param[kTuple], sampleRate);
    const double overall = overallScale(sampleRate);
    const double h = base.tickLength;
    const int32 n = base.barLength;

    // At Swing 1 the amount passed is about two thirds of a tick.
    clock.setSwungPositions(n, param[kSwing] * h * 0.66666);
    if (base.countIndex > 0) clock.tickLevel[1] = 1.0;
    // Set after the swing call, so this 0 replaces any delay that call left on tick 1.
    clock.tickDelay[1] = 0.0;
    clock.setGroupStarts(base.countIndex, param[kBigBeat] * h * 0.33333);

    playAccentedClicks(clock, h, n, param[kSpeed], param[kBoost], param[kAccents], overall, outputs,
                       sampleFrames, ditherSeedL, ditherSeedR);
}

template void BolBriadreing::processSamples<float>(float**, float**, int32);
template void BolBriadreing::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(BolBriadreing, "Utility", 448, false,
                      "BolBriadreing is a groove-oriented time reference.", "2025-03-17", {})
} // namespace BolBriadreing
} // namespace taviromnivar
