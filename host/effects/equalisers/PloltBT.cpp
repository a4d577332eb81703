/*
 * Splits the signal into four bands with three lowpasses in cascade, bends each band by its own
 * gain and adds them up again, six times in series, before the output gain and the clippers. The
 * bands are differences of neighbouring lowpasses, so they sum back to the input when no band is
 * bent. Lowpass and clipper states persist between blocks, while gains and coefficients are worked
 * out anew for each.
 */
#include "PloltBT.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

namespace taviromnivar::PloltBT
{
using namespace equalisers;

namespace
{

// For a double or for both lanes of a pair; the bounds are picked as std::min and
// std::max pick them.
template <class V> V shaped(V b, double g)
{
    // The sine's power series up to the 11th order; the clamp to a quarter turn keeps it accurate
    // and holds inputs beyond 1 near 1.
    if (g > 1.0)
    {
        const V high = splat<V>(kHalfPi);
        const V low = splat<V>(-kHalfPi);
        const V x = b * kHalfPi;
        const V below = x < high ? x : high;
        const V t = low < below ? below : low;
        const V t2 = t * t;
        const V t3 = t2 * t, t5 = t3 * t2, t7 = t5 * t2, t9 = t7 * t2, t11 = t9 * t2;
        return ((((t - t3 / 6.0) + t5 / 120.0) - t7 / 5040.0) + t9 / 362880.0) - t11 / 39916800.0;
    }
    if (g < 1.0)
    {
        const V high = splat<V>(1.0);
        const V low = splat<V>(-1.0);
        const V below = b < high ? b : high;
        const V c = low < below ? below : low;
        // Within -1 to 1 this is b squared, and the series below gives 1 - cos(b): 0.46 for b = 1.
        // The product is never negative, so the sign is put back at the end.
        const V o = c * b;
        const V o2 = o * o, o3 = o2 * o, o4 = o3 * o, o5 = o4 * o;
        const V s = (((o * 0.5 - o2 / 24.0) + o3 / 720.0) - o4 / 40320.0) + o5 / 3628800.0;
        return c < splat<V>(0.0) ? -s : s;
    }
    return b;
}

template <class V> V shapedBand(V b, double g)
{
    // Controls from 0 to 1 give gains from 0 to 2, which keeps mix within 0 to 1; at either end
    // only the shaped copy is left.
    const double mix = std::fabs(g - 1.0);
    return b * (1.0 - mix) + mix * shaped(b, g);
}

double bandGain(double p)
{
    // A control of 0.5 gives exactly 1, the untouched band. The root eases the lower half: 0.125
    // gives 0.5, not 0.25.
    double g = p * 2.0;
    if (g < 1.0) g = std::sqrt(g);
    return g;
}
} // namespace

double shapeBand(double b, double g)
{
    return shapedBand(b, g);
}

template <typename T> void PloltBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = static_cast<double>(sampleRate) * 2.2675736961451248e-05;
    const double gHigh = bandGain(param[kHigh]);
    const double gHMid = bandGain(param[kHMid]);
    const double gLMid = bandGain(param[kLMid]);
    const double gBass = bandGain(param[kBass]);
    const double outGain = param[kOut];
    // At 44100 Hz scale is 1 and w is 1.5, giving coefficients of about 0.26, 0.04 and 0.007;
    // higher rates make them smaller.
    const double w = std::sqrt(scale) + scale * 0.5;
    coefficient[0] = std::pow(0.564, w + 0.85);
    coefficient[1] = std::pow(0.564, w + 4.1);
    coefficient[2] = std::pow(0.564, w + 7.1);

    // Both channels side by side, the left in the first lane and the right in the second.
    auto channels = [&](StereoPair x)
    {
        for (int k = 0; k < 6; ++k)
        {
            // Each pass has its own states, as it filters what the pass before put out.
            const StereoPair lp1 = stage[0][k].run(x, coefficient[0]);
            const StereoPair highBand = x - lp1;
            const StereoPair lp2 = stage[1][k].run(lp1, coefficient[1]);
            const StereoPair lp3 = stage[2][k].run(lp2, coefficient[2]);
            x = shapedBand(highBand, gHigh) + shapedBand(lp1 - lp2, gHMid) + shapedBand(lp2 - lp3, gLMid) +
                shapedBand(lp3, gBass);
        }
        return x * outGain;
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            const StereoPair y = channels(pairOf(xL, xR));
            xL = clipL.run(y[0]);
            xR = clipR.run(y[1]);
        },
        kStandardFrame);
}

template void PloltBT::processSamples<float>(float**, float**, int32);
template void PloltBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(PloltBT, kFilterCategory, 249, true, "PloltBT balances bands only with density.",
                      "2025-10-12", {"Recommended", "Latest"})
} // namespace taviromnivar::PloltBT
