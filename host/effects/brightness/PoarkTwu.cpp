#include "PoarkTwu.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/ResidueChain.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace taviromnivar::PoarkTwu
{
TAVIR_REGISTER_EFFECT(PoarkTwu, brightness::kBrightnessCategory, 70, true,
                      "PoarkTwu is the best de-essing solution there is. A go-to utility plugin.",
                      "2022-11-21", {})

double maxDsDecibels(double v)
{
    return (v - 1.0) * 48.0;
}
double maxDsFromDecibels(double t)
{
    return t / 48.0 + 1.0;
}

namespace
{
// Tiny deterministic noise in place of the denormal guard: added to the input unless
// the sum would be a denormal in single precision, then taken away again.
double noiseStep(double input, int32& n)
{
    const double noise = residueNoise(n);
    double x = input + noise;
    if (x > -1.2e-38 && x < 1.2e-38) x = x - noise;
    return x;
}
} // namespace

double PoarkTwu::step(Channel& c, double x, const Settings& s) const
{
    const double d = x - c.prevIn;
    const double dPrev = c.prevIn - c.prevIn2;
    c.prevIn2 = c.prevIn;
    c.prevIn = x;
    const double p1 = d * (d / 1.3);
    const double p2 = dPrev * (d / 1.3);
    const double v = std::fabs(((p1 - p2) / 1.3) * (p1 - p2));
    const double attackSpeed = v * 1024.0 + 7.0;
    const double sense = std::min(s.intensity, v * s.intensity * s.intensity + 1.0);
    const double recovery = 0.01 / sense + 1.0;
    const double k = (1.0 - std::fabs(x)) * s.lowCoeff;
    double& lowBand = alternate ? c.lowBandA : c.lowBandB;
    double& reduction = alternate ? c.reductionA : c.reductionB;
    onePoleToward(lowBand, x, k);
    if (sense > reduction)
        reduction = (reduction * attackSpeed + sense) / (attackSpeed + 1.0);
    else
        reduction = (reduction - 1.0) / recovery + 1.0;
    if (reduction > s.maxReduction) reduction = s.maxReduction;
    const double out = (x - lowBand) / reduction + lowBand;
    // A non-finite sample would hold this set's state for good; it starts afresh.
    if (!std::isfinite(out))
    {
        lowBand = 0.0;
        reduction = 1.0;
    }
    return out;
}

template <typename T> void PoarkTwu::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    Settings s{};
    s.intensity = std::pow(static_cast<double>(param[kIntense]), 5.0) * (8192.0 / scale);
    s.maxReduction = 1.0 / std::pow(10.0, ((static_cast<double>(param[kMaxDS]) - 1.0) * 48.0) / 20.0);
    s.lowCoeff = std::pow(static_cast<double>(param[kFreq]), 2.0) / scale;
    int32& countL = std::is_same_v<T, float> ? floatNoiseCountL : noiseCountL;
    int32& countR = std::is_same_v<T, float> ? floatNoiseCountR : noiseCountR;

    brightness::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = step(left, noiseStep(sampleL, countL), s);
            sampleR = step(right, noiseStep(sampleR, countR), s);
            alternate = !alternate;
        },
        kUnguardedFrame);
}

template void PoarkTwu::processSamples<float>(float**, float**, int32);
template void PoarkTwu::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkTwu
