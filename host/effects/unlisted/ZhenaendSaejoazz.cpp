/*
 * Runs each channel through a series of identical band-splitting saturators, then a level trim and
 * one last saturator. At block start processSamples derives bandGain, drive, pass count and trim
 * from the parameters; process then reads them for each sample, so bandGain has to be filled
 * first. The channels share these settings but keep separate filter memories.
 */
#include "ZhenaendSaejoazz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::ZhenaendSaejoazz
{
double ZhenaendSaejoazz::process(Channel& ch, double x, int passes, double high, double q, const double* c)
{
    for (int p = 0; p < passes; ++p)
    {
        double y[kElements + 1];
        y[0] = x;
        for (int k = 1; k <= kElements; ++k)
            y[k] = filterElement(y[k - 1], c[k - 1], ch.bankOuter[p][k - 1], ch.bankInner[p][k - 1]);
        // Starts from the remainder y[12]. With all gains at 1 the weighted differences telescope
        // and m is x again, up to rounding.
        double m = y[kElements];
        for (int k = 1; k <= kElements; ++k) m += (y[k - 1] - y[k]) * bandGain[k - 1];
        const double a = m * high;
        const double s = sineTaylor21(limitTo(a, kHalfPi));
        x = s * curvatureFactor(a, s, ch.history[p]);
    }
    if (q < 1.0) x *= q;
    const double s = sineTaylor21(limitTo(x, kHalfPi));
    return s * curvatureFactor(x, s, ch.outHistory);
}

template <typename T> void ZhenaendSaejoazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    double g[kParamCount];
    double high = 1.0;
    double low = 1.0;
    for (int j = 0; j < kParamCount; ++j)
    {
        // A typed negative value would have no square root: it counts as 0.
        const double value = static_cast<double>(param[j]);
        // 0.5 gives a gain of 1, and 1 gives about 1.414. A NaN fails the comparison and counts as
        // 0 too.
        g[j] = std::sqrt(2.0 * (value > 0.0 ? value : 0.0));
        bandGain[1 + j] = g[j];
        high = std::max(high, g[j]);
        low = std::min(low, g[j]);
    }
    // Boosts are halved here, cuts count in full: g[0] of 1.4 gives 1.2, while 0.6 stays 0.6.
    bandGain[0] = std::min(g[0], (g[0] + 1.0) / 2.0);
    bandGain[11] = 1.0;
    // high and low both start at 1, so at least 11 passes run and q never exceeds 1. A single
    // parameter at 0 makes q 0, whatever the others hold.
    const int passes = std::min(truncateToInt(11.0 * high), kMostPasses);
    const double q = std::sqrt(low);

    // Below about 41 kHz the first coefficient would pass 1, and beyond the golden ratio
    // its element diverges: every coefficient is held at 1 at most.
    double c[kElements];
    c[0] = std::min(1.0, 0.92 / overallscale + 0.01 * overallscale);
    for (int k = 1; k < kElements; ++k) c[k] = std::min(1.0, c[k - 1] * (0.0055 * overallscale + 0.618));

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        const double left =
            process(channel[0], guardDenormal(finiteOrSilence(static_cast<double>(in1[i])), ditherSeedL),
                    passes, high, q, c);
        const double right =
            process(channel[1], guardDenormal(finiteOrSilence(static_cast<double>(in2[i])), ditherSeedR),
                    passes, high, q, c);
        writeSeparated<T>(left, right, ditherSeedL, ditherSeedR, out1 + i, out2 + i);
    }
}

template void ZhenaendSaejoazz::processSamples<float>(float**, float**, int32);
template void ZhenaendSaejoazz::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(ZhenaendSaejoazz, kUnclassifiedCategory, -1, true, "", "2026-08-16", {})
} // namespace taviromnivar::ZhenaendSaejoazz
