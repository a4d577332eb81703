// For effects that run both channels side by side: each channel's output is, to the bit,
// what it is with the same material in both channels, whether the other channel meets
// steps that the effect catches or an undefined sample.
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
    std::vector<double> rough = smooth;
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
