// For effects that run both channels side by side: each channel's output is, to the bit,
// what it is with the same material in both channels, while the other channel carries a
// sweep, quiet and then loud, with steps that the effect catches and an undefined sample.
#pragma once

#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
template <class Effect> void checkChannelsApart(float rate)
{
    const std::vector<double> smooth = noise(400, 81u);
    // A sweep from low to high, quiet and then loud.
    std::vector<double> rough(smooth.size());
    double phase = 0.0;
    for (std::size_t i = 0; i < rough.size(); ++i)
    {
        phase += 0.01 + 2.5 * static_cast<double>(i) / static_cast<double>(rough.size());
        rough[i] = (i < 200 ? 0.3 : 1.5) * std::sin(phase);
    }
    for (std::size_t i = 20; i < rough.size(); i += 37) rough[i] = i % 2 == 0 ? 0.9 : -0.9;
    rough[150] = std::numeric_limits<double>::quiet_NaN();
    rough[151] = HUGE_VAL;
    const auto alone = [rate](const std::vector<double>& x)
    {
        Seeded<Effect> fx(rate);
        return runDouble(fx, x);
    };
    const Stereo<double> smoothAlone = alone(smooth);
    const Stereo<double> roughAlone = alone(rough);
    Seeded<Effect> fx(rate);
    const Stereo<double> mixed = runDouble(fx, Stereo<double>{rough, smooth});
    for (std::size_t i = 0; i < smooth.size(); ++i)
    {
        ASSERT_TRUE(sameBits(mixed.right[i], smoothAlone.right[i])) << i;
        ASSERT_TRUE(sameBits(mixed.left[i], roughAlone.left[i]) ||
                    (std::isnan(mixed.left[i]) && std::isnan(roughAlone.left[i])))
            << i;
    }
}
} // namespace taviromnivar::testing
