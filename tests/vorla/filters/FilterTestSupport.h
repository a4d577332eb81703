#pragma once

// Small signal helpers shared by the filter tests.

#include "engine/filters/TptEngine.h"

#include <cmath>
#include <complex>
#include <cstdint>

namespace vorla
{
class Filter;
}

namespace vorlatest
{

// 0 -> 1 -> 0 over one unit of t.
inline double triangle(double t)
{
    const double f = t - std::floor(t);
    return f < 0.5 ? 2.0 * f : 2.0 - 2.0 * f;
}

// The processor's cutoff mapping: 20 Hz at 0, 22050 Hz at 1.
inline double cutoffFromPosition(double v)
{
    return 20.0 * std::pow(22050.0 / 20.0, v);
}

// Uniform white noise in [-1, 1).
inline double whiteNoise(std::uint32_t& s)
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<double>(s) / 2147483648.0 - 1.0;
}

// Amplitude of the component at frequency f in a steady signal, by a Hann-windowed
// correlation over the given samples.
template <typename Buffer> double toneAmplitude(const Buffer& y, double f, double fs)
{
    std::complex<double> acc = 0.0;
    double wsum = 0.0;
    const auto n = static_cast<double>(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * (static_cast<double>(i) + 0.5) / n);
        acc += w * static_cast<double>(y[i]) * std::polar(1.0, -2.0 * M_PI * f * static_cast<double>(i) / fs);
        wsum += w;
    }
    return 2.0 * std::abs(acc) / wsum;
}

inline double toDb(double v)
{
    return 20.0 * std::log10(v);
}

} // namespace vorlatest
