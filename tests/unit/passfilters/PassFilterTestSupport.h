// What the pass filter and biquad tests share: the checks of the usual frame, and that a
// non-number in the input does not stay in a filter's state.
#pragma once

#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace taviromnivar::testing
{
template <class Effect> void expectStandardFrame()
{
    const std::vector<double> signal = testSignal(64);
    expectSeedsStepOncePerFrame<Effect>(signal);
    expectInPlaceMatchesSeparate<Effect>(signal);
    expectFloatIsTheDoubleDithered<Effect>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Effect>(signal, Side::right);
}

// A non-number or an infinity in the input enters as silence instead of staying in the
// filter state: both outputs stay finite throughout.
template <class Effect>
void expectRecoversFromNotANumber(std::initializer_list<std::pair<int32, float>> params)
{
    Seeded<Effect> fx;
    for (const auto& [index, value] : params) fx.setParameter(index, value);
    std::vector<double> x = testSignal(3000);
    x[10] = std::numeric_limits<double>::quiet_NaN();
    x[20] = std::numeric_limits<double>::infinity();
    x[30] = -std::numeric_limits<double>::infinity();
    const Stereo<double> out = runDouble(fx, x, x);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(out.left[i])) << i;
        ASSERT_TRUE(std::isfinite(out.right[i])) << i;
    }
}
} // namespace taviromnivar::testing
