#include "host/effects/shared/OnePole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace taviromnivar
{
namespace
{
// The amplitude a stage leaves of a unit sine at the fraction f of the rate, measured over
// whole periods once the stage has settled.
template <class Step> double sineGain(double f, Step&& step)
{
    const int settle = 20000;
    const int measure = 40000;
    double peak = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const double y = step(std::sin(kTwoPi * f * n));
        if (n >= settle) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}
} // namespace

// From rest, a unit step leaves 1 - (1 - c)^n after n steps toward it by the share c, and
// 1 - p^n after n steps keeping p: each form against its closed form.
TEST(OnePole, StepResponseFollowsTheClosedForm)
{
    for (const double share : {0.5, 0.1, 0.01, 0.0007})
    {
        double toward = 0.0;
        double keeping = 0.0;
        for (int n = 1; n <= 2000; ++n)
        {
            onePoleToward(toward, 1.0, share);
            onePoleKeeping(keeping, 1.0, 1.0 - share);
            const double expected = 1.0 - std::pow(1.0 - share, n);
            ASSERT_NEAR(toward, expected, 1e-12) << "share " << share << ", step " << n;
            ASSERT_NEAR(keeping, expected, 1e-12) << "share " << share << ", step " << n;
        }
    }
}

// The step on a pair moves each lane as the double step moves that value, to the bit,
// also where the other lane meets a non-finite value.
TEST(OnePole, APairStepsEachLaneAsTheDoubleStep)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double state, x, share;
    };
    const Case cases[] = {{0.0, 1.0, 0.3},       {0.25, -0.75, 1e-5}, {-0.0, 0.0, 0.5},
                          {1e-300, 3e-310, 0.9}, {0.5, inf, 0.1},     {0.5, 0.2, nan},
                          {-inf, 1.0, 0.0},      {0.1, 0.2, 1.0},     {1e308, 1e308, 0.5}};
    for (const Case& l : cases)
        for (const Case& r : cases)
        {
            double left = l.state;
            double right = r.state;
            onePoleToward(left, l.x, l.share);
            onePoleToward(right, r.x, r.share);
            StereoPair both = pairOf(l.state, r.state);
            const StereoPair out = onePoleToward(both, pairOf(l.x, r.x), pairOf(l.share, r.share));
            for (int lane = 0; lane < 2; ++lane)
            {
                const double expected = lane == 0 ? left : right;
                EXPECT_TRUE(std::bit_cast<std::uint64_t>(both[lane]) ==
                                std::bit_cast<std::uint64_t>(expected) ||
                            (std::isnan(both[lane]) && std::isnan(expected)))
                    << l.state << " " << r.state << " lane " << lane;
                EXPECT_TRUE(std::bit_cast<std::uint64_t>(out[lane]) ==
                            std::bit_cast<std::uint64_t>(both[lane]));
            }
        }
}

// The highpass is what the lowpass leaves: a held input decays as (1 - c)^n.
TEST(OnePole, HighpassOfAHeldInputDecaysToZero)
{
    double state = 0.0;
    const double share = 0.05;
    for (int n = 1; n <= 500; ++n)
    {
        const double y = onePoleHighpass(state, 0.75, share);
        ASSERT_NEAR(y, 0.75 * std::pow(1.0 - share, n), 1e-12) << "step " << n;
    }
}

// A state too small to matter is cleared before the step, so it never lingers in the
// denormal range; a larger one steps exactly as the plain step does.
TEST(OnePole, FlushedStepClearsOnlyATinyState)
{
    struct Case
    {
        double state;
        double x;
        double share;
    };
    for (const Case c : {Case{1e-38, 0.0, 0.5}, Case{-1e-38, 0.0, 0.25}, Case{1e-300, 0.0, 0.5}})
    {
        double state = c.state;
        EXPECT_EQ(flushedOnePoleToward(state, c.x, c.share), 0.0) << c.state;
        EXPECT_EQ(state, 0.0);
    }
    for (const Case c : {Case{2e-37, 0.0, 0.5}, Case{0.3, -0.7, 0.125}, Case{-5.0, 1e-3, 0.9}})
    {
        double flushed = c.state;
        double plain = c.state;
        EXPECT_EQ(flushedOnePoleToward(flushed, c.x, c.share), onePoleToward(plain, c.x, c.share)) << c.state;
    }
}

// The pole of a corner at the fraction f keeps unity gain at DC and passes a sine at f
// at half its power.
TEST(OnePole, PoleOfAFractionPutsTheCornerThere)
{
    for (const double f : {0.001, 0.01, 0.05, 0.2})
    {
        const double p = onePoleOfFraction(f);
        ASSERT_GT(p, 0.0);
        ASSERT_LT(p, 1.0);
        double held = 0.0;
        for (int n = 0; n < 200000; ++n) onePoleKeeping(held, 1.0, p);
        EXPECT_NEAR(held, 1.0, 1e-9) << "f " << f;
        double state = 0.0;
        const double gain = sineGain(f, [&](double x) { return onePoleKeeping(state, x, p); });
        EXPECT_NEAR(gain, std::sqrt(0.5), 2e-3) << "f " << f;
    }
}

// A cascade taken away from its input removes an offset (and its slow settling) and
// passes a tone well above its corner; one stage alone leaves the same tone as well.
TEST(OnePole, CascadeHighpassRemovesAnOffsetAndPassesATone)
{
    struct Case
    {
        double share;
        double toneFraction;
    };
    for (const Case c : {Case{0.0005, 0.05}, Case{0.002, 0.01}})
    {
        double stages[26] = {};
        double sum = 0.0;
        double peak = 0.0;
        const int settle = 200000;
        const int measure = 20000;
        for (int n = 0; n < settle + measure; ++n)
        {
            const double x = 0.5 + 0.25 * std::sin(kTwoPi * c.toneFraction * n);
            const double y = onePoleCascadeHighpass(stages, x, c.share);
            ASSERT_TRUE(std::isfinite(y));
            if (n >= settle)
            {
                sum += y;
                peak = std::max(peak, std::fabs(y));
            }
        }
        EXPECT_NEAR(sum / measure, 0.0, 1e-4) << "share " << c.share;
        EXPECT_NEAR(peak, 0.25, 0.01) << "share " << c.share;
    }
}

// The steps on a register pair give, lane by lane, the bits the one-channel steps give,
// whatever the other lane holds: states at and around the flush floor, zeros of either
// sign, infinities and NaNs in one lane only.
TEST(OnePole, PairedStepsMatchTheOneChannelStepsLaneByLane)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = kOnePoleFlushFloor;
    const double states[] = {
        0.0,  -0.0, tiny, -tiny, std::nextafter(tiny, 0.0), -std::nextafter(tiny, 0.0), 1e-300, 0.75,
        -3.5, inf,  -inf, nan};
    const double inputs[] = {0.0, -0.0, 1.0, -1e-310, 2.5e300, inf, nan};
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    // Read through a volatile, so that both forms run on the processor: a step the
    // compiler folds would give a NaN of its own making, not the processor's.
    const auto atRunTime = [](double v)
    {
        volatile double held = v;
        return static_cast<double>(held);
    };
    for (const double share : {0.5, 0.0007, 1.0})
        for (const double left : states)
            for (const double right : states)
                for (const double inputValue : inputs)
                {
                    const double input = atRunTime(inputValue);
                    const StereoPair x = pairOf(input, -input);
                    StereoPair plain = pairOf(atRunTime(left), atRunTime(right));
                    StereoPair flushed = plain;
                    const StereoPair plainOut = onePoleToward(plain, x, share);
                    const StereoPair flushedOut = flushedOnePoleToward(flushed, x, share);
                    const double lanes[2] = {left, right};
                    for (int lane = 0; lane < 2; ++lane)
                    {
                        double one = atRunTime(lanes[lane]);
                        double oneFlushed = one;
                        const double oneOut = onePoleToward(one, x[lane], atRunTime(share));
                        const double oneFlushedOut =
                            flushedOnePoleToward(oneFlushed, x[lane], atRunTime(share));
                        EXPECT_EQ(bits(plain[lane]), bits(one));
                        EXPECT_EQ(bits(plainOut[lane]), bits(oneOut));
                        EXPECT_EQ(bits(flushed[lane]), bits(oneFlushed));
                        EXPECT_EQ(bits(flushedOut[lane]), bits(oneFlushedOut));
                    }
                }
}
} // namespace taviromnivar
