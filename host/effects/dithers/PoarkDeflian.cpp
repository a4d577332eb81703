#include "PoarkDeflian.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::PoarkDeflian
{
TAVIR_REGISTER_EFFECT(PoarkDeflian, dithers::kNoiseCategory, 316, true,
                      "PoarkDeflian can work as a multiband gate and as a wild effect.", "2025-10-12",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kSplitOffsets[kCrossovers] = {0.85, 1.9, 4.1, 6.2, 7.7};

// One crossover step: a low-pass of x, with the half-difference term kept beside it.
double crossover(double k, double x, double& s0, double& s1)
{
    const double y = (s0 + s1) * (1.0 - k) + k * x;
    s1 = (x - s0 + s1) * k * 0.5;
    s0 = y;
    return y;
}
} // namespace

template <typename T> void PoarkDeflian::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double threshold[kBands];
    for (int b = 0; b < kBands; ++b) threshold[b] = std::pow(static_cast<double>(param[b]) * 0.25, 4.0);
    const double scale = overallScale(sampleRate);
    // Beyond 2 the gates' own feedback (1 - l) would grow without bound and end in
    // numbers no longer finite; the fastest gate the effect can run is l = 2.
    const double l = inlineFmin(std::pow(static_cast<double>(param[kSpeed]), 3.0) / scale, 2.0);
    const double v = 2.0 * l;
    const double u = 1.0 - l;
    const double o = std::sqrt(scale) + scale * 0.5;
    for (int c = 0; c < kCrossovers; ++c) crossoverCoefficient[c] = std::pow(0.564, o + kSplitOffsets[c]);
    const double dryWet = static_cast<double>(param[kDryWet]);
    const double dryFactor = 1.0 - dryWet;

    // One pass of one channel (side 0 left, 1 right): split, gate, sum.
    const auto pass = [&](double x, int p, int side, double* gate)
    {
        double band[kBands];
        double low = x;
        for (int c = 0; c < kCrossovers; ++c)
        {
            double* s = crossoverState[c][p] + 2 * side;
            const double next = crossover(crossoverCoefficient[c], low, s[0], s[1]);
            band[c] = low - next;
            low = next;
        }
        band[kSub] = low;
        double sum = 0.0;
        for (int b = 0; b < kBands; ++b)
        {
            const bool closed = threshold[b] > std::fabs(band[b]);
            if (b == 0)
                gate[b] = (closed ? 0.0 : v) + u * gate[b];
            else
            {
                const double k = crossoverCoefficient[b - 1];
                gate[b] = (closed ? 0.0 : v * k) + (1.0 - k * l) * gate[b];
            }
            sum += band[b] * inlineFmin(gate[b], 1.0);
        }
        return sum;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            double dryL = sampleL;
            double dryR = sampleR;
            double xL = sampleL;
            double xR = sampleR;
            for (int p = 0; p < kPasses; ++p)
            {
                xL = pass(xL, p, 0, gateL);
                xR = pass(xR, p, 1, gateR);
            }
            if (dryWet == 0.0)
            {
                dryL = xL - dryL;
                dryR = xR - dryR;
            }
            sampleL = dryFactor * dryL + dryWet * xL;
            sampleR = dryFactor * dryR + dryWet * xR;
        },
        kSilencingFrame);
}

template void PoarkDeflian::processSamples<float>(float**, float**, int32);
template void PoarkDeflian::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkDeflian
