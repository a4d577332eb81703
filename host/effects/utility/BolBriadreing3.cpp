/*
 * Turns the whole-number tempo into a swing and a delay factor by numerically inverting a rising
 * curve, then plays clicks shaped by them. The groove is kept between blocks and derived again
 * when the tempo changes, while the clock's tables, the envelope rate and the click window are
 * rebuilt for every block.
 */
#include "BolBriadreing3.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

namespace taviromnivar
{
namespace BolBriadreing3
{
namespace
{

double grooveCurve(double o)
{
    return std::pow(o, kPi) * 0.016666666666 + o * kPi + 20.0;
}
} // namespace

Groove deriveGroove(int32 bpm, double flavor)
{
    const double target = bpm;
    double o = 20.0;
    // Starting above the highest tempo forces at least one coarse step down. For 120 bpm that
    // descent stops at o = 13, where the curve gives about 113.5.
    double t = 250.0;
    while (t > target)
    {
        o -= 1.0;
        t = grooveCurve(o);
    }
    // The fine climb overshoots slightly: for 120 it ends near 13.40, and the last loop steps back
    // to about 13.399.
    while (t < target)
    {
        o += 0.01;
        t = grooveCurve(o);
    }
    if (t > target)
    {
        do
        {
            o -= 0.001;
        } while (grooveCurve(o) > target);
    }
    const double fraction = o - static_cast<double>(truncateToInt(o));
    Groove groove;
    // A triangle over the fraction: 0 at whole numbers, 0.75 at one half. A fraction of 0.399
    // gives a swing of about 0.60.
    groove.swing = (0.5 - std::fabs(fraction - 0.5)) * 2.0 * 0.75;
    // The delay factor peaks at a swing of 0.5; a swing of 0.60 with flavor 0.5 gives about 0.175.
    groove.delay =
        std::pow((0.5 - std::fabs(groove.swing - 0.5)) * 2.0, BolBriadreingCommon::kGolden) * 0.5 * flavor;
    return groove;
}

template <typename T> void BolBriadreing3::processSamples(T** /*inputs*/, T** outputs, int32 sampleFrames)
{
    using namespace BolBriadreingCommon;
    const ClockBase base = clockBase(param[kTempo], param[kCount], param[kTuple], sampleRate);
    const double overall = overallScale(sampleRate);
    const double h = base.tickLength;
    const int32 n = base.barLength;
    const double flavor = param[kFlavor];
    const double triplet = static_cast<double>(param[kTriplet]) * 1.99 > 0.5 ? 1.0 : 0.0;

    // Flavor reaches the groove's delay only when the whole-number tempo changes.
    if (base.bpm != lastTempo)
    {
        // The stored tempo starts at 0, which no clamped tempo equals, so the first block always
        // derives a groove.
        lastTempo = base.bpm;
        const Groove groove = deriveGroove(base.bpm, flavor);
        grooveSwing = groove.swing;
        grooveDelay = groove.delay;
    }

    for (int32 i = 0; i <= n; ++i)
    {
        clock.tickLevel[i] = positionLevel(i, n);
        clock.tickDelay[i] =
            i % 2 == 1 ? (1.0 - clock.tickLevel[i]) * grooveDelay : (triplet + grooveDelay) * h * 0.33333;
    }
    // These overrides follow the loop because it has just written the same entries; they also put
    // the accented ticks back on the beat.
    if (base.countIndex > 0) clock.tickLevel[1] = 0.9;
    clock.tickDelay[1] = 0.0;
    clock.setGroupStarts(base.countIndex, 0.0);

    const double rate = (grooveSwing * 0.000125 + 0.0000125) / overall;
    // Dividing by rate turns the window into samples, so a slower envelope gets a longer window.
    // With flavor and swing both 0 the numerator is still 0.025.
    const double window = (flavor * 0.04 + 0.085 - (1.0 - grooveSwing) * 0.06) / rate;
    const double decay = 0.9999 - (grooveSwing * 2.0 + 2.0) * rate;

    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        const double y = clock.step(h, n, window, rate, decay, flavor, 1.0 - flavor, 5.0);
        advanceSeeds(ditherSeedL, ditherSeedR);
        spreadSeeds(ditherSeedL, ditherSeedR);
        writeClick(y, out1++, out2++, ditherSeedL, ditherSeedR, kFineDither);
    }
}

template void BolBriadreing3::processSamples<float>(float**, float**, int32);
template void BolBriadreing3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(BolBriadreing3, "Utility", 446, false,
                      "BolBriadreing3 is a groove-oriented time reference.", "2026-05-09",
                      {"Recommended", "Latest"})
} // namespace BolBriadreing3
} // namespace taviromnivar
