#include "ZheshisKvoavoubrex.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::ZheshisKvoavoubrex
{
TAVIR_REGISTER_EFFECT(ZheshisKvoavoubrex, creative::kEffectsCategory, 227, true,
                      "ZheshisKvoavoubrex is like a Tube Screamer voicing without the squishiness and "
                      "indistinctness.",
                      "2022-11-21", {"Latest"})

namespace
{
struct Rates
{
    double stepA;
    double stepB;
    double slewRateA;
    double slewRateB;
};

double slewLimit(double target, double prev, double rate)
{
    const double diff = target - prev;
    if (diff > rate) return prev + rate;
    if (-diff > rate) return prev - rate;
    return target;
}

double voice(double x, VoicingChannel& ch, bool poleFlip, const Rates& r)
{
    const int active = poleFlip ? 0 : 1;
    const double d = 2.0 * x;
    const double kA =
        std::min(std::max(0.6666666667000001 - (1.0 - std::fabs(d)) * 0.3333333333, 0.0), 1.0) * r.stepA;
    double& stateA = ch.poleA[active];
    onePoleToward(stateA, d, kA);
    const double hpA = d - stateA;
    const double kB =
        std::min(std::max(std::fabs(x) * 0.6666666666 + 0.33333333340000004, 0.0), 1.0) * r.stepB;
    double& stateB = ch.poleB[active];
    onePoleToward(stateB, x, kB);
    const double hpB = x - stateB;
    // An undefined sample would stay in a filter state for ever.
    creative::clearNonFinite(stateA);
    creative::clearNonFinite(stateB);
    ch.slewA = slewLimit(hpA, ch.slewA, r.slewRateA);
    ch.slewB = slewLimit(hpB, ch.slewB, r.slewRateB);
    return ch.slewB + ch.slewA;
}
} // namespace

template <typename T> void ZheshisKvoavoubrex::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const Rates rates{(0.287496 / scale) * 2.0, (0.085184 / scale) * 2.0, 0.0081 / scale, 0.0256 / scale};

    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                             [&](double& left, double& right)
                             {
                                 left = voice(left, channelL, poleFlip, rates);
                                 right = voice(right, channelR, poleFlip, rates);
                                 poleFlip = !poleFlip;
                             });
        });
}

template void ZheshisKvoavoubrex::processSamples<float>(float**, float**, int32);
template void ZheshisKvoavoubrex::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ZheshisKvoavoubrex
