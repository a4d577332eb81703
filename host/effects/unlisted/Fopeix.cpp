/*
 * Turns the knobs into signed amounts and a wet gain once per call, then shapes both channels at
 * once as the two lanes of a pair. For each pair, shape builds the powers of the sample,
 * shapingPolynomial combines them one order at a time, and the weighted sum is added to the input.
 */
#include "Fopeix.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Fopeix
{
// Reads powers up to p[order], so the caller must have filled them; an order outside 2 to 13
// yields zero. Order 3 at x = 0.5 gives 4 * 0.125 - 3 * 0.5 = -1.
template <class V> V shapingPolynomial(int order, const V* p)
{
    switch (order)
    {
    case 2:
        return 2.0 * p[2];
    case 3:
        return 4.0 * p[3] - 3.0 * p[1];
    case 4:
        return 8.0 * p[4] - 8.0 * p[2];
    case 5:
        return 16.0 * p[5] - 20.0 * p[3] + 5.0 * p[1];
    case 6:
        return 32.0 * p[6] - 48.0 * p[4] + 18.0 * p[2];
    case 7:
        return 64.0 * p[7] - 112.0 * p[5] + 56.0 * p[3] - 7.0 * p[1];
    case 8:
        return 128.0 * p[8] - 256.0 * p[6] + 160.0 * p[4] - 32.0 * p[2];
    case 9:
        return 256.0 * p[9] - 576.0 * p[7] + 432.0 * p[5] - 120.0 * p[3] + 9.0 * p[1];
    case 10:
        return 512.0 * p[10] - 1280.0 * p[8] + 1120.0 * p[6] - 400.0 * p[4] + 50.0 * p[2];
    case 11:
        return 1024.0 * p[11] - 2816.0 * p[9] + 2816.0 * p[7] - 1232.0 * p[5] + 220.0 * p[3] - 11.0 * p[1];
    case 12:
        return 2048.0 * p[12] - 6144.0 * p[10] + 6912.0 * p[8] - 3584.0 * p[6] + 840.0 * p[4] - 72.0 * p[2];
    case 13:
        return 4096.0 * p[13] - 13312.0 * p[11] + 16640.0 * p[9] - 9984.0 * p[7] + 2912.0 * p[5] -
               364.0 * p[3] + 13.0 * p[1];
    default:
        return V{};
    }
}

template <class V> V Fopeix::shape(V x, const double* amount, double wet)
{
    V p[14];
    p[0] = V{} + 1.0;
    p[1] = x;
    for (int k = 2; k <= 13; ++k) p[k] = p[k - 1] * x;
    V sum = V{};
    // A knob at its centre has an amount of exactly 0 and skips its polynomial; with all twelve
    // there the result is x itself.
    for (int n = 2; n <= 13; ++n)
        if (amount[n - 2] != 0.0) sum = sum + shapingPolynomial(n, p) * amount[n - 2];
    return x + sum * wet;
}

template <typename T> void Fopeix::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double amount[kOrders];
    for (int k = 0; k < kOrders; ++k)
    {
        const double b = (static_cast<double>(param[k]) * 2.0 - 1.0) * kScale[k];
        // Multiplying by |b| squares the size but keeps the sign. The third order's knob at 1
        // gives b = 0.6 and an amount of -0.36.
        amount[k] = kSign[k] * std::fabs(b) * b;
    }
    const double c = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    // A control at 1 adds the sum in full, 0.5 leaves the dry sample and 0 subtracts the sum.
    const double wet = std::fabs(c) * c;

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    inWideLanesWherePresent(
        [&]
        {
            for (int32 i = 0; i < sampleFrames; ++i)
            {
                const double inL = guardDenormal(static_cast<double>(in1[i]), ditherSeedL);
                const double inR = guardDenormal(static_cast<double>(in2[i]), ditherSeedR);
                const StereoPair shaped = shape(pairOf(inL, inR), amount, wet);
                writeStandard<T>(shaped[0], shaped[1], ditherSeedL, ditherSeedR, out1 + i, out2 + i);
            }
        });
}

template void Fopeix::processSamples<float>(float**, float**, int32);
template void Fopeix::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Fopeix, kUnclassifiedCategory, -1, true,
                      "Fopeix is a Chebyshev filter, that adds harmonics.", "2022-11-21", {})
} // namespace taviromnivar::Fopeix
