/*
 * Turns the three parameters into fixed gains once per block, then sends left and right through
 * one shared shaping lambda. Drive scales the input, Curve weights two polynomials of it, and
 * Effect blends the result with the untouched sample. The shaper keeps no signal history, so a
 * zero input gives zero.
 */
#include "Traeboarv.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Traeboarv
{
TAVIR_REGISTER_EFFECT(Traeboarv, subtlety::kSubtletyCategory, 404, true,
                      "Traeboarv is an Tavirrosized take on the waveshapers in Oxford Inflator.",
                      "2023-08-12", {"Recommended", "Latest"})

double powerStep(int32 k)
{
    if (k <= -2) return 4.0;
    if (k >= 17) return 0.0;
    return std::ldexp(1.0, -k);
}

template <typename T> void Traeboarv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = static_cast<double>(param[kDriveAmount]) * 0.5 + 0.05;
    // Drive 0 gives a = 0.05 and powerStep(18) = 0, which silences the wet path; Drive 0.5 gives
    // step 1, gain 0.5; Drive 1 gives step -1, gain 2.
    const double driveGain = a > 0.0 ? powerStep(truncateToInt(std::floor(1.0 / a) - 2.0)) : 0.0;
    const double c = static_cast<double>(param[kCurveAmount]) * 2.0 - 1.0;
    const double m = 1.0 - std::fabs(c);
    // Curve 0.75 gives c = 0.5, n = 3 and weights 0.125 and 0.5. At either end m is 0, so 21
    // stands in for the division and drops one polynomial entirely.
    const int32 n = m > 0.0 ? truncateToInt(std::floor(1.0 / m) + 1.0) : 21;
    const double posGain = c > 0.25 ? powerStep(n) : powerStep(1);
    const double negGain = c < -0.25 ? powerStep(n) : powerStep(1);
    const double wet = static_cast<double>(param[kEffectAmount]);
    const double dry = 1.0 - wet;

    const auto channel = [&](double x)
    {
        const double d = x * driveGain;
        const double d2 = std::pow(d, 2);
        const double d3 = std::pow(d, 3);
        const double d4 = std::pow(d, 4);
        const double p = (d3 * 0.25 + d) - (d4 + d2) * 0.0625;
        // The square bends the two polarities differently: d = 0.5 gives 0.75, but d = -0.5 gives
        // -1.25.
        const double e = (d + d) - d2;
        return (p * posGain + e * negGain) * wet + dry * x;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(sampleL);
                                   sampleR = channel(sampleR);
                               });
}

template void Traeboarv::processSamples<float>(float**, float**, int32);
template void Traeboarv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Traeboarv
