// Second-order equaliser designs shared by the equaliser plug-ins and their editors: a low and a
// high shelf, a peaking filter with a prescribed Nyquist gain, the double-precision form of the
// denormal guard, and the magnitude of a section at a frequency (for response graphs).
//
// Every design ends in a check that the section is finite and stable; a design that is not (a
// frequency at or above Nyquist, a band of no width, a gain the formulas cannot resolve) falls
// back to a pass-through instead of handing the audio path a filter that blows up.
#pragma once

#include "KeshDsp.hpp"

#include <cmath>
#include <complex>

namespace kesh
{

// Replaces infinities, NaN, zero and denormals by 0; every other value passes unchanged.
inline double sanitizeDenormal(double x) noexcept
{
    const double a = std::fabs(x);
    if (a > 1.7976931348623157e308 || !(a >= 2.2250738585072014e-308)) return 0.0;
    return x;
}

// One second-order section, normalised (a0 = 1 after a design). A fresh section passes its input.
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;
};

// A peaking section and its gain at the Nyquist frequency.
struct PeakBiquad : Biquad
{
    double G1 = 0.0;
};

// ln(10) / 20 in double precision.
constexpr double kDbToLnD = 0.1151292546497023;

// The shelves' slope, a single-precision constant widened.
constexpr double kShelfSlope = static_cast<double>(0.707f);

// Whether the denominator 1 + a1 z^-1 + a2 z^-2 has both poles strictly inside the unit circle and
// every coefficient is finite.
inline bool isStableSection(const Biquad& c) noexcept
{
    if (!std::isfinite(c.b0) || !std::isfinite(c.b1) || !std::isfinite(c.b2) || !std::isfinite(c.a1) ||
        !std::isfinite(c.a2))
        return false;
    return std::fabs(c.a2) < 1.0 && std::fabs(c.a1) < 1.0 + c.a2;
}

// Keeps a design that is finite and stable; anything else becomes a pass-through.
template <class Section> inline void keepStableOrPass(Section& c) noexcept
{
    if (isStableSection(c)) return;
    c.b0 = 1.0;
    c.b1 = c.b2 = 0.0;
    c.a0 = 1.0;
    c.a1 = c.a2 = 0.0;
}

// Centre frequencies are kept strictly between 0 and Nyquist: at or beyond Nyquist the shelf and
// peak formulas lose their meaning (tan(w0/2) diverges, the sine changes sign). The top is 0.998 of
// Nyquist, just above the highest centre a range reaches at 44.1 kHz (22 kHz, 0.9977): a centre
// closer still, where a low rate puts the top of a range, leaves the poles so near the unit circle
// that the section rings on for seconds after its input stops.
inline double limitOmega(double w0) noexcept
{
    constexpr double kLow = 1e-6;
    constexpr double kHigh = M_PI * 0.998;
    if (!(w0 >= kLow)) return kLow;
    return w0 > kHigh ? kHigh : w0;
}

namespace detail
{
struct ShelfTerms
{
    double A, c, q;
};

inline ShelfTerms shelfTerms(double gainDb, double w0, double slope) noexcept
{
    const double P = static_cast<double>(static_cast<float>(
        std::exp(static_cast<double>(static_cast<float>(gainDb * 0.05)) * 2.302585092994046)));
    const double A = std::sqrt(P);
    const double w = limitOmega(w0);
    const double s = std::sin(w);
    const double c = std::cos(w);
    const double q = s * std::sqrt((A + 1.0 / A) * (1.0 / slope - 1.0) + 2.0) * std::sqrt(A);
    return {A, c, q};
}
} // namespace detail

inline Biquad lowShelfCoefficients(double gainDb, double w0, double slope) noexcept
{
    const auto [A, c, q] = detail::shelfTerms(gainDb, w0, slope);
    const double a0 = (A + 1.0) + (A - 1.0) * c + q;
    Biquad r;
    r.b0 = A * ((A + 1.0) - (A - 1.0) * c + q) / a0;
    r.b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0;
    r.b2 = A * ((A + 1.0) - (A - 1.0) * c - q) / a0;
    r.a0 = 1.0;
    r.a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c) / a0;
    r.a2 = ((A + 1.0) + (A - 1.0) * c - q) / a0;
    keepStableOrPass(r);
    return r;
}

inline Biquad highShelfCoefficients(double gainDb, double w0, double slope) noexcept
{
    const auto [A, c, q] = detail::shelfTerms(gainDb, w0, slope);
    const double a0 = (A + 1.0) - (A - 1.0) * c + q;
    Biquad r;
    r.b0 = A * ((A + 1.0) + (A - 1.0) * c + q) / a0;
    r.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0;
    r.b2 = A * ((A + 1.0) + (A - 1.0) * c - q) / a0;
    r.a0 = 1.0;
    r.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c) / a0;
    r.a2 = ((A + 1.0) - (A - 1.0) * c - q) / a0;
    keepStableOrPass(r);
    return r;
}

// Peaking filter with a prescribed Nyquist gain: reference gain G0, peak gain G, bandwidth gain GB
// (all linear), centre w0 and bandwidth Dw in radians per sample. At 0 dB the formulas divide by
// zero and the final guard turns the section into a pass-through. With singlePrecision the
// guarded coefficients carry single precision (each is narrowed, guarded and widened back).
inline PeakBiquad peakCoefficients(double G0, double G, double GB, double w0, double Dw,
                                   bool singlePrecision = false) noexcept
{
    PeakBiquad r;
    if (!(Dw > 0.0))
    {
        // A band of no width touches no frequency.
        r.G1 = G0;
        return r;
    }
    const double w = limitOmega(w0);
    const double pi2 = M_PI * M_PI;
    const double t0 = std::tan(w / 2.0);
    const double tb = std::tan(Dw / 2.0);
    const double F = std::fabs(G * G - GB * GB);
    const double F00 = std::fabs(GB * GB - G0 * G0);
    const double G00 = std::fabs(G * G - G0 * G0);
    const double P = pi2 * Dw * Dw;
    const double Q = (w * w - pi2) * (w * w - pi2);
    const double G1sq = (G * G * P * F00 / F + G0 * G0 * Q) / (P * F00 / F + Q);
    const double G1 = std::sqrt(G1sq);
    const double G11 = std::fabs(G * G - G1 * G1);
    const double F11 = std::fabs(GB * GB - G1 * G1);
    const double G01 = std::fabs(G * G - G0 * G1);
    const double F01 = std::fabs(GB * GB - G0 * G1);
    const double W2 = std::sqrt(G11 / G00) * t0 * t0;
    const double DW = (1.0 + std::sqrt(F00 / F11) * W2) * tb;
    const double C = F11 * DW * DW + 2.0 * W2 * (std::sqrt(F00 * F11) - F01);
    const double D = 2.0 * W2 * (G01 - std::sqrt(G00 * G11));
    const double B = std::sqrt((G * G * C + GB * GB * D) / F);
    const double A = std::sqrt((C + D) / F);
    const double den = 1.0 + A + W2;
    const double b0 = (G1 + B + G0 * W2) / den;
    const double b1 = -2.0 * (G1 - G0 * W2) / den;
    const double b2 = (G1 - B + G0 * W2) / den;
    const double a1 = -2.0 * (1.0 - W2) / den;
    const double a2 = (1.0 + W2 - A) / den;

    const auto guard = [singlePrecision](double v) noexcept
    {
        return singlePrecision ? static_cast<double>(sanitizeDenormal(static_cast<float>(v)))
                               : sanitizeDenormal(v);
    };
    const double b0n = singlePrecision ? static_cast<double>(static_cast<float>(b0)) : b0;
    r.b0 = (!std::isfinite(b0n) || std::fabs(b0n) < 2.2250738585072014e-308) ? 1.0 : b0n;
    r.b1 = guard(b1);
    r.b2 = guard(b2);
    r.a0 = guard(1.0);
    r.a1 = guard(a1);
    r.a2 = guard(a2);
    r.G1 = guard(G1);
    if (!isStableSection(r))
    {
        keepStableOrPass(r);
        r.G1 = G0;
    }
    return r;
}

// 10^(dB / 20) in double precision; a peaking band's gain G is dbToGain(g), its bandwidth gain
// GB = sqrt(G) is dbToGain(0.5 * g).
inline double dbToGain(double db) noexcept
{
    return std::exp(db * kDbToLnD);
}

// Bandwidth in radians per sample, used as it stands (no further factor of 2 pi).
inline double peakBandwidth(double f, double fs, double octaves) noexcept
{
    return (f / fs) * std::exp(-M_LN2 / octaves) * (std::exp(octaves * M_LN2) - 1.0);
}

// |H(e^jw)| of a section.
inline double magnitudeAt(const Biquad& c, double w) noexcept
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> num = c.b0 + c.b1 * z1 + c.b2 * z2;
    const std::complex<double> den = c.a0 + c.a1 * z1 + c.a2 * z2;
    return std::abs(num) / std::abs(den);
}

} // namespace kesh
