// What the brightness tests share: the steady gain of an effect for one sine, and the check
// that a non-finite sample in one channel leaves the other as it was.
#pragma once

#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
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

// Effects that run both channels side by side: a non-finite sample in one clears that
// channel's state only, and the other channel's output is, to the bit, what it is without it.
template <class Effect>
inline void checkOneChannelFault(std::initializer_list<std::pair<int32, float>> params, const char* name)
{
    const auto clean = noise(300, 36u);
    auto bad = clean;
    bad[7] = std::nan("");
    bad[8] = HUGE_VAL;
    for (const bool badLeft : {true, false})
    {
        auto reference = fresh<Effect>(44100.0f, params);
        auto fx = fresh<Effect>(44100.0f, params);
        const auto expected = runDouble(reference, clean, clean);
        const auto out = badLeft ? runDouble(fx, bad, clean) : runDouble(fx, clean, bad);
        const auto& kept = badLeft ? out.right : out.left;
        const auto& keptExpected = badLeft ? expected.right : expected.left;
        const auto& hit = badLeft ? out.left : out.right;
        for (std::size_t i = 0; i < clean.size(); ++i)
            ASSERT_TRUE(sameBits(kept[i], keptExpected[i])) << name << " frame " << i;
        for (std::size_t i = 60; i < clean.size(); ++i)
            ASSERT_TRUE(std::isfinite(hit[i])) << name << " " << i;
    }
}
} // namespace taviromnivar::testing
