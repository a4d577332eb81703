/*
 * Runs one channel's sample through stages in series, each smoothing it more the faster it
 * changes, then reading it back from a ring at a delay set by its level, and registers the effect.
 */
#include "Trumut3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Trumut3
{
double Trumut3::distant(Channel& c, double x, const Settings& s)
{
    double in = x;
    for (int i = 0; i < kStages; ++i)
    {
        const double y = in * s.reach;
        double newStep = y;
        if (i > 0)
        {
            newStep = y - c.stageInput[i];
            c.stageInput[i] = y;
        }
        const double change = std::fabs(newStep - c.stageStep[i]);
        c.stageStep[i] = newStep;
        const double divisor = i < 2 ? s.correctedReach : s.reach;
        // A larger change weighs the stage's last result more: with change plus halfReach at 3,
        // the result is a quarter new and three quarters old.
        const double result =
            (y / divisor + (change + s.halfReach) * c.stageResult[i]) / (change + s.halfReach + 1.0);
        c.stageResult[i] = result;
        const double z = std::clamp(result * s.levelScale, -kClip, kClip);
        const int32 pos = c.ringPos[i];
        double* ring = c.delayRing[i];
        ring[pos] = z;
        // Half the old level stays each sample, so a steady z of 0.5 adds 0.09375 and settles at
        // 0.1875 of the ring as the delay.
        c.ringLevel[i] = std::fabs((z * 0.25 - 0.5) * z * 0.5) + c.ringLevel[i] * 0.5;
        // The running level of clipped values stays far below a whole ring; a level that is
        // not a number reads the newest value.
        double p = c.ringLevel[i] * kRing;
        if (!(p >= 0.0)) p = 0.0;
        // At this cap f is 0, so ib, which wraps round to the newest sample, carries no weight.
        if (p > kRing - 1) p = kRing - 1;
        const int32 n = static_cast<int32>(p);
        const double f = p - n;
        int32 ia = pos - n;
        if (ia < 0) ia += kRing;
        int32 ib = pos - n - 1;
        if (ib < 0) ib += kRing;
        const double out = (1.0 - f) * ring[ia] + f * ring[ib];
        int32 next = pos + 1;
        if (next >= kRing || next < 0) next = 0;
        c.ringPos[i] = next;
        in = out / s.levelScale;
    }
    return in;
}

TAVIR_REGISTER_EFFECT(Trumut3, kFilterCategory, 267, true,
                      "Trumut3 combines the best parts of Trumut and Gobasvylm.", "2024-05-10",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Trumut3
