#include "BlianPoashabynd.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::BlianPoashabynd
{
TAVIR_REGISTER_EFFECT(BlianPoashabynd, creative::kEffectsCategory, 215, false,
                      "BlianPoashabynd repitches sounds mathematically, not harmonically.", "2025-02-16",
                      {"Latest"})

namespace
{
void advancePhase(Oscillator& osc, double a)
{
    osc.sinePhase += (1.0 - a) * osc.phaseStep + a * osc.phaseStepPrev;
    if (osc.sinePhase > kTwoPi) osc.sinePhase -= kTwoPi;
}

// The signed geometric mean of input and sine, less the dead zone d.
double ringMean(double x, double s, double d, double e)
{
    const bool same = (x > 0.0 && s > 0.0) || (x < 0.0 && s < 0.0);
    const bool opposite = (x > 0.0 && s < 0.0) || (x < 0.0 && s > 0.0);
    if (!same && !opposite) return 0.0;
    const double p = std::fabs(s);
    const double q = std::fabs(x);
    double g = p + e;
    double h = q;
    if (p + e > q)
    {
        g = q + e;
        h = p;
    }
    const double mean = std::sqrt(h / g) * g;
    return same ? std::max(mean - d, 0.0) : std::min(d - mean, 0.0);
}
} // namespace

template <typename T> void BlianPoashabynd::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    oscillatorL.phaseStepPrev = oscillatorL.phaseStep;
    oscillatorL.phaseStep = std::pow(static_cast<double>(param[kFreqL]), 5.0) / scale;
    oscillatorR.phaseStepPrev = oscillatorR.phaseStep;
    oscillatorR.phaseStep = std::pow(static_cast<double>(param[kFreqR]), 5.0) / scale;
    const double d = 0.3 - static_cast<double>(param[kSoar]) * 0.3;
    const double e = d * d;
    const double w = std::pow(static_cast<double>(param[kDryWet]), 2.0);

    // Fully dry (w is +0) the wet share is +0 times the mean, and the guarded sample is
    // never -0, so while the mean is finite the sum is the sample itself and the sine and
    // the mean are left out. The mean is finite for a sample up to 1e300 whenever e is at
    // least 1e-3 (its quotient then stays below 1e303); any other sample, or a smaller e,
    // takes the whole path.
    const bool dry = std::bit_cast<std::uint64_t>(w) == 0 && e >= 1e-3;
    const auto channel = [&](double x, const Oscillator& osc)
    {
        if (dry && std::fabs(x) <= 1e300) return x;
        double out = ringMean(x, std::sin(osc.sinePhase), d, e);
        if (w != 1.0) out = (1.0 - w) * x + out * w;
        return out;
    };
    int32 framesLeft = sampleFrames;
    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         --framesLeft;
                         const double a = static_cast<double>(framesLeft) / static_cast<double>(sampleFrames);
                         advancePhase(oscillatorL, a);
                         advancePhase(oscillatorR, a);
                         const double outL = channel(left, oscillatorL);
                         const double outR = channel(right, oscillatorR);
                         left = outL;
                         right = outR;
                     });
}

template void BlianPoashabynd::processSamples<float>(float**, float**, int32);
template void BlianPoashabynd::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BlianPoashabynd
