#include "Troam2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::Troam2
{
namespace
{
// The one filter section of both cascades: a low-pass that passes a constant input
// with unit gain once settled.
double section(double u, double g, double& first, double& second)
{
    onePoleToward(second, u - first, g);
    const double v = (second * g + first) * (1.0 - g);
    const double y = v + u * g;
    first = v + y * g;
    return y;
}

// The input less the mean of the 21 chained sections' outputs.
double highPass(double x, double g, SectionStates& s)
{
    double out = x;
    double cur = x;
    for (int i = 0; i < kHighPassSections; ++i)
    {
        cur = section(cur, g, s.hpFirst[i], s.hpSecond[i]);
        out -= cur * 0.047619047619047616;
    }
    return out;
}

double lowPass(double x, double g, SectionStates& s)
{
    for (int i = 0; i < kLowPassSections; ++i) x = section(x, g, s.lpFirst[i], s.lpSecond[i]);
    return x;
}
} // namespace

void Troam2::filterFrame(double gH, double gL, double& sampleL, double& sampleR)
{
    if (gH > 0.0)
    {
        sampleL = highPass(sampleL, gH, statesL);
        sampleR = highPass(sampleR, gH, statesR);
        hpCleared = false;
    }
    else if (!hpCleared)
    {
        for (SectionStates* s : {&statesL, &statesR})
            for (int i = 0; i < 23; ++i) s->hpFirst[i] = s->hpSecond[i] = 0.0;
        hpCleared = true;
    }
    if (gL < 1.0)
    {
        sampleL = lowPass(sampleL, gL, statesL);
        sampleR = lowPass(sampleR, gL, statesR);
        lpCleared = false;
    }
    else if (!lpCleared)
    {
        for (SectionStates* s : {&statesL, &statesR})
            for (int i = 0; i < 15; ++i) s->lpFirst[i] = s->lpSecond[i] = 0.0;
        lpCleared = true;
    }
    cabinets::restartIfNotFinite(sampleL, statesL);
    cabinets::restartIfNotFinite(sampleR, statesR);
}

TAVIR_REGISTER_EFFECT(Troam2, cabinets::kAmpSimsCategory, 27, true,
                      "Troam2 uses really phasey filters to be a speaker cabinet simulator.", "2025-09-20",
                      {"Latest"})
} // namespace taviromnivar::Troam2
