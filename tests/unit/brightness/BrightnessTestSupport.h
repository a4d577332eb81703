// What the brightness tests share: the steady gain of an effect for one sine.
#pragma once

#include "unit/EffectTestSupport.h"

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
inline constexpr double kPi = 3.141592653589793;

// The steady gain for a sine at the given frequency, by correlation over the second
// half of a long run.
inline double sineGain(TavirOmnivarBase& fx, double hertz, double rate, std::size_t frames = 40000)
{
    std::vector<double> in(frames);
    const double w = 2.0 * kPi * hertz / rate;
    for (std::size_t i = 0; i < frames; ++i) in[i] = 0.5 * std::sin(w * static_cast<double>(i));
    const auto out = runMono(fx, in);
    double s = 0.0, c = 0.0;
    const std::size_t start = frames / 2;
    for (std::size_t i = start; i < frames; ++i)
    {
        s += out[i] * std::sin(w * static_cast<double>(i));
        c += out[i] * std::cos(w * static_cast<double>(i));
    }
    const double n = static_cast<double>(frames - start);
    return std::sqrt(s * s + c * c) * 2.0 / n / 0.5;
}
} // namespace taviromnivar::testing
