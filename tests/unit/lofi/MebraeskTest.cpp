/*
 * Runs two sample-holding effects and compares their held values, glides and outputs with formulas
 * worked out separately here. Effect state carries over from one run call to the next, so several
 * tests feed single-frame blocks and read the held sample or the glide ends after each. Glides
 * move on once per block, which is why a test may spend a block on settling before it measures.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/Mebraesk.h"
#include "host/effects/lofi/Mebraesk2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Sampler = Mebraesk::Mebraesk;
using Lighter = Mebraesk2::Mebraesk2;

// ---- Mebraesk -------------------------------------------------------------------------

class OpenSampler : public Sampler
{
public:
    using Sampler::channelL;
    using Sampler::freqGlide;
    using Sampler::rezGlide;
};

TEST(Mebraesk, SilenceIsHeldWithinOneGridStepAboveZero)
{
    // The guard's tiny positive value is moved up to the first grid line, which expands to
    // 0.000005311329121848729 with PoarkViark 0 and 0.006746155047814182 with PoarkViark 1.
    // Each capture leans that value on the previous (tiny) input by the phase overshoot,
    // so the held value stays positive and at most one expanded step.
    for (const auto& [poarkViark, step] :
         {std::pair{0.0f, 0.000005311329121848729}, std::pair{1.0f, 0.006746155047814182}})
    {
        SCOPED_TRACE(poarkViark);
        // The grid step is 0.000244140625 at PoarkViark 0 and about 0.2363 at 1; the small addend
        // keeps it from reaching zero.
        const double rez =
            std::pow(static_cast<double>(poarkViark) * 0.6180339887498949, 3.0) + 0.000244140625;
        // This tests the literals in the table against the expander formula, without involving the
        // effect.
        EXPECT_NEAR((std::pow(256.0, rez * (1.0 - rez)) - 1.0) / 255.0, step, step * 1e-12);
        auto fx = makeAt<OpenSampler>(44100.0f, {{1, poarkViark}});
        // One block brings the glides to their targets, so the single-frame blocks below all run
        // on settled values.
        runMono(*fx, constant(512, 0.0));
        double peak = 0.0;
        for (int i = 0; i < 2000; ++i)
        {
            runMono(*fx, constant(1, 0.0));
            const double held = fx->channelL.heldSample;
            ASSERT_GT(held, 0.0);
            ASSERT_LE(held, step * (1.0 + 1e-9));
            peak = std::max(peak, held);
        }
        // The upper bound alone would also pass for a hold stuck near zero; this demands that the
        // overshoot really varies the held value.
        EXPECT_GT(peak, step * 0.6);
    }
}

// The first empty block sets the new target while the start stays at 0.5; the second takes that
// target as its start. A glide therefore needs two blocks before both of its ends agree.
TEST(Mebraesk, AnEmptyBlockStillMovesTheGlidesOn)
{
    auto fx = makeAt<OpenSampler>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    runEmpty(*fx);
    const double freqMin = 0.08;
    EXPECT_EQ(fx->freqGlide.paramFrom, 0.5);
    EXPECT_DOUBLE_EQ(fx->freqGlide.paramTo, freqMin);
    runEmpty(*fx);
    EXPECT_DOUBLE_EQ(fx->freqGlide.paramFrom, freqMin);
    EXPECT_DOUBLE_EQ(fx->rezGlide.paramFrom, std::pow(0.6180339887498949, 3.0) + 0.000244140625);
}

TEST(Mebraesk, TheLowestHoldRateIsTheSameNumberOfCapturesPerSecond)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        auto fx = makeAt<OpenSampler>(rate, {{0, 1.0f}});
        runEmpty(*fx);
        // The target is a share of the sample rate: 0.08 at 44.1 kHz and 0.03675 at 96 kHz both
        // come to 3528 captures per second.
        EXPECT_NEAR(fx->freqGlide.paramTo * rate, 3528.0, 1e-9);
    }
}

TEST(Mebraesk, DryOnlyPassesTheGuardedInput)
{
    auto fx = makeAt<Sampler>(44100.0f, {{2, 0.0f}});
    const std::vector<double> in = noise(2000, 5u);
    EXPECT_EQ(runMono(*fx, in), in);
}

TEST(Mebraesk, FrameConventions)
{
    expectSeedsStepOncePerFrame<Sampler>(noise(64, 2u));
    expectNoFramesChangeNothing<Sampler>();
    expectInPlaceMatchesSeparate<Sampler>(noise(64, 2u));
}

// ---- Mebraesk2 ------------------------------------------------------------------------

// A constant level after the compander, the truncation to the level count and the
// expander, worked out from the steps.
double reducedByHand(double x, double levels)
{
    // Needs x of zero or more, since the logarithm's argument reaches zero at -1/255. The
    // logarithm is to base 255 while the expander uses 256, so the two are not exact inverses and
    // an input of 1.0 gives about 1.0007, which the limit below brings back to 1. For x = 0.3 and
    // 16 levels, c is about 0.785, t is 12/16 = 0.75, and the result is (64 - 1) / 255, about
    // 0.247.
    const double c = std::log(x * 255.0 + 1.0) / std::log(255.0);
    const double t = std::floor(c * levels) / levels;
    return (std::pow(256.0, std::min(t, 1.0)) - 1.0) / 255.0;
}

TEST(Mebraesk2, DigitalSilenceGivesExactlyNothing)
{
    auto fx = makeAt<Lighter>(44100.0f, {{1, 1.0f}});
    for (double v : runMono(*fx, constant(3000, 0.0))) ASSERT_EQ(v, 0.0);
}

TEST(Mebraesk2, TheLevelCountRunsFromFourToSixteenBits)
{
    // 16 levels at 0, 3875 at the default (2^11.92 truncated), 65536 at 1.
    for (const auto& [poarkViark, levels] :
         {std::pair{0.0f, 16.0}, std::pair{0.66f, 3875.0}, std::pair{1.0f, 65536.0}})
    {
        SCOPED_TRACE(poarkViark);
        auto fx = makeAt<Lighter>(44100.0f, {{1, poarkViark}});
        const std::vector<double> out = runMono(*fx, constant(200, 0.3));
        // Only the last frame is compared, because earlier ones still blend in the value held
        // before the constant arrived.
        EXPECT_NEAR(out.back(), reducedByHand(0.3, levels), 1e-12);
    }
    EXPECT_EQ(std::trunc(std::pow(2.0, static_cast<double>(0.66f) * 12.0 + 4.0)), 3875.0);
}

// At 3875 levels the truncated value would be 3877/3875, which expands to about 1.003; limiting it
// to 1 is what makes full scale come back exactly.
TEST(Mebraesk2, FullScaleExpandsBackToExactlyOne)
{
    for (const float poarkViark : {0.0f, 0.66f, 1.0f})
    {
        auto fx = makeAt<Lighter>(44100.0f, {{1, poarkViark}});
        const std::vector<double> out = runMono(*fx, constant(100, 1.0));
        EXPECT_NEAR(out.back(), 1.0, 1e-15);
    }
}

class OpenLighter : public Lighter
{
public:
    using Lighter::channelL;
};

TEST(Mebraesk2, DeFreqHoldsForWholeNumbersOfFrames)
{
    // 32 frames at 44.1 kHz and 69 at 96 kHz at DeFreq 1; below about 0.3969 every frame.
    for (const auto& [rate, deFreq, hold] :
         {std::tuple{44100.0f, 1.0f, 32u}, std::tuple{96000.0f, 1.0f, 69u}, std::tuple{44100.0f, 0.39f, 1u}})
    {
        SCOPED_TRACE(::testing::Message() << rate << " " << deFreq);
        auto fx = makeAt<OpenLighter>(rate, {{0, deFreq}, {1, 1.0f}});
        std::size_t changes = 0;
        double held = -1.0;
        for (int i = 0; i < 6900; ++i)
        {
            // The ramp makes every capture visible as a change. Even at its top, near 0.79, one
            // increment spans about 1.5 of the 65536 levels, so two successive captures cannot
            // fall on the same level.
            runMono(*fx, constant(1, 0.1 + 0.0001 * i));
            if (fx->channelL.heldSample != held) ++changes;
            held = fx->channelL.heldSample;
        }
        // The allowance of one covers a hold cut short by the end of the run: 6900 / 32 is 215.6,
        // not a whole number of captures.
        EXPECT_NEAR(static_cast<double>(changes), 6900.0 / hold, 1.0);
    }
}

TEST(Mebraesk2, AFastInputLowersTheShareOfTheNewHeldValue)
{
    // At most 0.618 of the new held value enters a frame; a jump of 0.7 or more lets none.
    auto jump = makeAt<Lighter>(44100.0f, {{1, 1.0f}});
    EXPECT_EQ(runMono(*jump, {0.0, 0.9})[1], 0.0);
    auto steps = makeAt<Lighter>(44100.0f, {{1, 1.0f}});
    const std::vector<double> out = runMono(*steps, {0.0, 0.3, 0.9});
    const double y1 = reducedByHand(0.3, 65536.0);
    const double y2 = reducedByHand(0.9, 65536.0);
    // The jump is measured from the previous input, 0.3, and not from the previous held value y1,
    // which is about 0.301. With y2 near 0.903 the share e2 is only about 0.015, so the last
    // output stays close to y1, at about 0.310.
    const double e2 = 0.6180339887498949 - std::fabs(y2 - 0.3);
    // Before this frame the held value was 0, so only the new share contributes: about 0.317 times
    // 0.301, or 0.095.
    EXPECT_NEAR(out[1], (0.6180339887498949 - y1) * y1, 1e-7);
    EXPECT_NEAR(out[2], (1.0 - e2) * y1 + e2 * y2, 1e-7);
}

TEST(Mebraesk2, FrameConventions)
{
    expectSeedsStepOncePerFrame<Lighter>(noise(64, 2u));
    expectNoFramesChangeNothing<Lighter>();
    expectInPlaceMatchesSeparate<Lighter>(noise(64, 2u));
    expectFloatIsTheDoubleDithered<Lighter>(noise(64, 3u), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
