#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/SniskBreproult.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Sampler = SniskBreproult::SniskBreproult;

class Open : public Sampler
{
public:
    using Sampler::channelL;
};

TEST(SniskBreproult, DigitalSilenceGivesExactlyNothing)
{
    // The guard's tiny value is moved up to the first grid line and then, scaled below
    // it, silenced.
    auto fx = makeAt<Sampler>(44100.0f);
    for (double v : runMono(*fx, constant(3000, 0.0))) ASSERT_EQ(v, 0.0);
}

TEST(SniskBreproult, DryOnlyPassesTheGuardedInput)
{
    auto fx = makeAt<Sampler>(44100.0f, {{3, 0.0f}});
    const std::vector<double> in = noise(2000, 5u);
    EXPECT_EQ(runMono(*fx, in), in);
}

struct HoldCase
{
    float rate;
    float glitter;
    double length; // frames per capture of the first stages
};

TEST(SniskBreproult, TheHoldLengthFollowsGlitterAndTheRate)
{
    const HoldCase cases[] = {{44100.0f, 0.0f, 3.0},   {48000.0f, 0.0f, 3.0},   {96000.0f, 0.0f, 6.0},
                              {192000.0f, 0.0f, 13.0}, {44100.0f, 1.0f, 130.0}, {48000.0f, 1.0f, 141.0}};
    for (const HoldCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, Glitter " << c.glitter);
        auto fx = makeAt<Open>(c.rate, {{1, c.glitter}});
        const std::size_t frames = 26000;
        // A slow ramp, so that every capture changes the held value.
        std::size_t captures = 0;
        double held = 0.0;
        std::vector<double> out;
        for (std::size_t i = 0; i < frames; ++i)
        {
            const std::vector<double> one = runMono(*fx, constant(1, 0.3 + 1e-6 * static_cast<double>(i)));
            out.push_back(one[0]);
            if (fx->channelL.first.heldSample != held) ++captures;
            held = fx->channelL.first.heldSample;
        }
        // A capture once the phase passes 1: every length frames, or one more when the sum
        // of the increments lands on 1 exactly.
        EXPECT_LE(static_cast<double>(captures), frames / c.length + 1.0);
        EXPECT_GE(static_cast<double>(captures), frames / (c.length + 1.0) - 1.0);
        for (double v : out) ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(std::fabs(out.back()), 0.1);
    }
}

TEST(SniskBreproult, AtLowRatesEachHoldSpansAtLeastTwoFrames)
{
    // Below about 29.4 kHz at Glitter 0 the length truncates to 1 frame (to 0 below
    // 14.7 kHz, which made the clocks' steps infinite). At 1 frame the second clock, a
    // golden ratio faster, gained more than a whole turn per frame: its phase grew without
    // end and each capture, scaled by what was left of the turn, with it (+35 dBFS within
    // a second at 22.05 kHz). Held at 2 frames, both clocks stay within one turn, both
    // stages capture, and the output stays within what the saturator gives.
    for (const float rate : {8000.0f, 11025.0f, 14000.0f, 22050.0f, 24000.0f})
    {
        SCOPED_TRACE(rate);
        auto fx = makeAt<Open>(rate);
        const std::vector<double> in = noise(static_cast<std::size_t>(rate), 3u);
        const std::vector<double> out = runMono(*fx, in);
        for (const SniskBreproult::Stage* stage : {&fx->channelL.first, &fx->channelL.second})
        {
            EXPECT_GE(stage->holdPhase, 0.0);
            EXPECT_LE(stage->holdPhase, 1.0);
        }
        EXPECT_NE(fx->channelL.first.heldSample, 0.0);
        double peak = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(out[i])) << i;
            peak = std::max(peak, std::fabs(out[i]));
        }
        EXPECT_LT(peak, 0.86);
        EXPECT_GT(peak, 0.05);
    }
}

TEST(SniskBreproult, TheGainControlsSpanTheirRangeWithADivisorOfFourteen)
{
    // Full scale into the saturator at unity gain gives sin(1.2533141373155^2) / 1.2533...
    // (0.7978845608028656), which the first stage holds on its grid.
    auto fx = makeAt<Open>(44100.0f);
    runMono(*fx, constant(300, 1.0));
    EXPECT_NEAR(fx->channelL.lastSample, 0.7978845608028656, 1e-15);
    // Input at 1 multiplies by 10^(18/14) before the clamp, so 0.06 is already near full.
    auto loud = makeAt<Open>(44100.0f, {{0, 1.0f}});
    runMono(*loud, constant(10, 0.05179474679231211));
    EXPECT_NEAR(loud->channelL.lastSample, 0.7978845608028656, 1e-12);
}

TEST(SniskBreproult, FrameConventions)
{
    expectSeedsStepOncePerFrame<Sampler>(noise(64, 2u));
    expectNoFramesChangeNothing<Sampler>();
    expectInPlaceMatchesSeparate<Sampler>(noise(64, 2u));
    expectFloatIsTheDoubleDithered<Sampler>(noise(64, 3u), Side::right);
}
} // namespace
} // namespace taviromnivar::testing
