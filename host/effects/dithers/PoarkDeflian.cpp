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
constexpr double kFastestGate = 1.5;

using PairMask = decltype(StereoPair{} < StereoPair{});

// One crossover step of both channels: a low-pass of x, with the half-difference term
// kept beside it.
StereoPair crossover(double k, StereoPair x, StereoPair& s0, StereoPair& s1)
{
    const StereoPair y = (s0 + s1) * (1.0 - k) + k * x;
    s1 = (x - s0 + s1) * k * 0.5;
    s0 = y;
    return y;
}

// a where the lane's mask is set, else b.
StereoPair select(PairMask mask, StereoPair a, StereoPair b)
{
    return reinterpret_cast<StereoPair>((mask & reinterpret_cast<PairMask>(a)) |
                                        (~mask & reinterpret_cast<PairMask>(b)));
}
} // namespace

template <typename T> void PoarkDeflian::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double threshold[kBands];
    for (int b = 0; b < kBands; ++b) threshold[b] = std::pow(static_cast<double>(param[b]) * 0.25, 4.0);
    const double scale = overallScale(sampleRate);
    // The speed is divided by the rate, so below 44.1 kHz l passes 1 and the gates' own
    // feedback (1 - l) turns negative: a gate changes sign from step to step. At 2 it no
    // longer loses anything, and a gate that opens and closes in turn grows by a step
    // each time, without end (to more than +400 dBFS at 22.05 kHz). l is held at 1.5, so
    // a gate keeps at most half its level, of either sign, from one step to the next:
    // every rate from about 29.4 kHz up runs the speed the rate gives it.
    const double l = inlineFmin(std::pow(static_cast<double>(param[kSpeed]), 3.0) / scale, kFastestGate);
    const double v = 2.0 * l;
    const double u = 1.0 - l;
    const double o = std::sqrt(scale) + scale * 0.5;
    for (int c = 0; c < kCrossovers; ++c) crossoverCoefficient[c] = std::pow(0.564, o + kSplitOffsets[c]);
    const double dryWet = static_cast<double>(param[kDryWet]);
    const double dryFactor = 1.0 - dryWet;

    // One pass of both channels, one in each lane: split, gate, sum. Each lane takes the
    // steps a channel would take alone; the least of a gate and 1 is the library's (a
    // gate, made by arithmetic, is never a signalling non-number, and a quiet one gives 1).
    const PairMask magnitudeBits = {0x7fffffffffffffff, 0x7fffffffffffffff};
    const StereoPair one = {1.0, 1.0};
    const StereoPair zero = {0.0, 0.0};
    const auto pass = [&](StereoPair x, int p)
    {
        StereoPair band[kBands];
        StereoPair low = x;
        for (int c = 0; c < kCrossovers; ++c)
        {
            const StereoPair next =
                crossover(crossoverCoefficient[c], low, crossoverS0[c][p], crossoverS1[c][p]);
            band[c] = low - next;
            low = next;
        }
        band[kSub] = low;
        StereoPair sum = zero;
        for (int b = 0; b < kBands; ++b)
        {
            const StereoPair magnitude =
                reinterpret_cast<StereoPair>(reinterpret_cast<PairMask>(band[b]) & magnitudeBits);
            const PairMask closed = splat<StereoPair>(threshold[b]) > magnitude;
            if (b == 0)
                gate[b] = select(closed, zero, splat<StereoPair>(v)) + u * gate[b];
            else
            {
                const double k = crossoverCoefficient[b - 1];
                gate[b] = select(closed, zero, splat<StereoPair>(v * k)) + (1.0 - k * l) * gate[b];
            }
            // The processor's least-of takes its second operand unless the first is
            // below it: a gate below 1, else 1, a non-number included.
            const StereoPair open = reinterpret_cast<StereoPair>(
                _mm_min_pd(reinterpret_cast<__m128d>(gate[b]), reinterpret_cast<__m128d>(one)));
            sum += band[b] * open;
        }
        return sum;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            double dryL = sampleL;
            double dryR = sampleR;
            StereoPair x = pairOf(sampleL, sampleR);
            for (int p = 0; p < kPasses; ++p) x = pass(x, p);
            const double xL = x[0];
            const double xR = x[1];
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
