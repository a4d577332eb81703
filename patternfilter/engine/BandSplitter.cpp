/*
 * Splits a stereo signal into low, middle and high bands, one sample at a time. setup() works out
 * coefficients on the left channel and copies them to the right, while filter memory stays
 * separate per channel. process() must be given the slope that setup() last had, because the
 * slopes use different coefficients.
 */
#include "engine/BandSplitter.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

namespace
{
constexpr double kButterworthQ = 0.7071067811865476;
}

void SvfSection::design(double fs, double fc, double q)
{
    const double newKey = fc + q;
    if (newKey == key) return;
    g = std::tan(M_PI * fc / fs);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    key = newKey;
}

void BandSplitter::setup(float fsIn, float splitLow, float splitHigh, int slope)
{
    const double fs = fsIn;
    const double upper = std::min(0.49 * fs, 20000.0);
    high = std::clamp(static_cast<double>(splitHigh), 20.0, upper);
    low = std::clamp(static_cast<double>(splitLow), 20.0, upper);
    // At 44.1 kHz, splits of 20 and 20000 leave this false; raising the low split to 100 makes it
    // true.
    active = low > 20.0 || high < std::min(static_cast<double>(0.49f * fsIn), 20000.0);

    if (slope == 0)
    {
        aHigh = std::exp(-2.0 * M_PI * high / fs);
        aHighInv = 1.0 - aHigh;
        aLow = std::exp(-2.0 * M_PI * low / fs);
        aLowInv = 1.0 - aLow;
        // The one-pole slope uses none of the sections below, so they keep their earlier design.
        return;
    }

    const double q = slope == 1 ? 0.5 : kButterworthQ;
    Channel& l = ch[0];
    l.s[0].design(fs, low, q);
    l.s[2].design(fs, high, q);
    l.s[4].design(fs, low, q);
    l.s[6].design(fs, high, q);
    l.s[9].design(fs, high, q);
    l.s[1].copyCoefficients(l.s[0]);
    l.s[3].copyCoefficients(l.s[2]);
    l.s[5].copyCoefficients(l.s[4]);
    l.s[7].copyCoefficients(l.s[6]);
    l.s[10].copyCoefficients(l.s[9]);
    if (low != lastApLow)
    {
        // Equals t / (1 + t) with t = tan(pi * low / fs), the gain of a one-pole trapezoidal low
        // pass.
        apCoeff = 0.5 + 0.5 * std::tan((low / fs - 0.25) * M_PI);
        lastApLow = low;
    }
    if (low + kButterworthQ != l.s[8].key)
    {
        SvfSection& s8 = l.s[8];
        s8.g = std::tan(M_PI * low / fs);
        s8.k = 1.414213562373095;
        s8.a1 = 1.0 / ((s8.g + s8.k) * s8.g + 1.0);
        s8.a2 = s8.g * s8.a1;
        s8.key = low + kButterworthQ;
    }
    // Copies no state, so the right channel's memory carries on through a split change.
    for (int i = 0; i < 11; ++i) ch[1].s[i].copyCoefficients(l.s[i]);
}

void BandSplitter::processSample(int slope, Channel& c, double x, double& lo, double& mid, double& hi) const
{
    if (slope == 0)
    {
        c.lp6Low = aLowInv * x + aLow * c.lp6Low;
        c.lp6High = aHighInv * x + aHigh * c.lp6High;
        lo = c.lp6Low;
        hi = x - c.lp6High;
        // Taking the remainder makes the three bands add up to x, apart from rounding.
        mid = x - lo - hi;
    }
    else if (slope == 1)
    {
        // The low band also passes the high split's low pass, to share the phase shift the other
        // two bands get there.
        lo = c.s[2].lowpass(c.s[0].lowpass(x));
        // Negated because second-order low and high passes at Q 0.5 are in opposite phase at the
        // split and would cancel there.
        mid = c.s[6].lowpass(c.s[4].highpass(-x));
        const double i = -x;
        const double y = apCoeff * i + (1.0 - apCoeff) * c.apState;
        c.apState = 2.0 * y - c.apState;
        // Twice the low pass less its input is a first-order all-pass, matching the phase of low
        // plus mid at the low split.
        const double ap = 2.0 * y - i;
        hi = c.s[9].highpass(ap);
    }
    else
    {
        // Two equal Butterworth sections per split give fourth-order bands that add in phase, so
        // no sign flip is needed.
        lo = c.s[3].lowpass(c.s[2].lowpass(c.s[1].lowpass(c.s[0].lowpass(x))));
        mid = c.s[7].lowpass(c.s[6].lowpass(c.s[5].highpass(c.s[4].highpass(x))));
        hi = c.s[10].highpass(c.s[9].highpass(c.s[8].allpass(x)));
    }
}

void BandSplitter::process(int slope, const double* inL, const double* inR, double* lowL, double* lowR,
                           double* midL, double* midR, double* highL, double* highR, int count)
{
    for (int i = 0; i < count; ++i)
    {
        processSample(slope, ch[0], inL[i], lowL[i], midL[i], highL[i]);
        processSample(slope, ch[1], inR[i], lowR[i], midR[i], highR[i]);
    }
}

void BandSplitter::reset()
{
    for (auto& c : ch)
    {
        for (auto& s : c.s) s.s1 = s.s2 = 0.0;
        c.apState = 0.0;
        c.lp6Low = c.lp6High = 0.0;
    }
}

} // namespace vorla
