#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/BlorvSaekreik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Crackle = BlorvSaekreik::BlorvSaekreik;

TEST(BlorvSaekreik, EachBunnySettingSelectsAMask)
{
    EXPECT_EQ(BlorvSaekreik::bunnyMask(0.0f), 0x93DE91u);
    EXPECT_EQ(BlorvSaekreik::bunnyMask(0.25f), 0x100801u);
    EXPECT_EQ(BlorvSaekreik::bunnyMask(0.5f), 0xEA79u);
    EXPECT_EQ(BlorvSaekreik::bunnyMask(0.75f), 0x400u);
    EXPECT_EQ(BlorvSaekreik::bunnyMask(1.0f), 0x1u);
}

TEST(BlorvSaekreik, WhenEverySamplePassesTheFloatOutputSettlesOnTheInput)
{
    // 0.3 as a float has bit 23 set (an odd exponent), which the mask at Bunny 0 tests, and
    // so has its half-sample estimate once the history is full: the accumulators only
    // decay, by about 0.839 a sample, and the output becomes the input.
    auto fx = makeAt<Crackle>(44100.0f);
    const Stereo<float> out = runFloat(*fx, std::vector<float>(600, 0.3f), std::vector<float>(600, 0.3f));
    for (std::size_t i = 400; i < out.size(); ++i) ASSERT_EQ(out.left[i], 0.3f) << i;
}

TEST(BlorvSaekreik, AClearedSampleKicksTheAccumulators)
{
    // Bunny 1 tests only the lowest bit: 0.5 has none, so both paths clear it. The first
    // frame, worked out from the steps (the history is at rest): h = 0.25, cleared, so the
    // half path gives d = -0.25; the full path d2 = -0.5.
    auto fx = makeAt<Crackle>(44100.0f, {{0, 1.0f}});
    const std::vector<double> out = runMono(*fx, {0.5});
    const float decay = 0.9159656f;
    float accumA = decay * 0.0f - (-0.25f);
    float accumB = -0.25f + decay * 0.0f;
    const float halfDiff = accumB * decay;
    accumA = accumA * decay + (-0.5f);
    const float diff = accumA * decay;
    const float sum = (diff + halfDiff) + 0.0f;
    EXPECT_DOUBLE_EQ(out[0], static_cast<double>(sum) / 0.734 + 0.5);
}

TEST(BlorvSaekreik, TheTwoOperationsTestDifferentBits)
{
    const std::vector<double> in = noise(2000, 3u);
    auto wide = makeAt<Crackle>(44100.0f, {{0, 0.5f}});
    auto narrow = makeAt<Crackle>(44100.0f, {{0, 0.5f}});
    std::vector<double> inF;
    for (double v : in) inF.push_back(static_cast<double>(static_cast<float>(v)));
    const std::vector<double> d = runMono(*wide, inF);
    const Stereo<float> f = runFloat(*narrow, std::vector<float>(inF.begin(), inF.end()),
                                     std::vector<float>(inF.begin(), inF.end()));
    double difference = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
        difference = std::max(difference, std::fabs(d[i] - static_cast<double>(f.left[i])));
    EXPECT_GT(difference, 0.01);
    // The kicks fade, so the noise stays within a few times the input.
    for (double v : d) ASSERT_LT(std::fabs(v), 10.0);
}

TEST(BlorvSaekreik, TheSeedsOnlyFeedTheGuard)
{
    Seeded<Crackle> fx;
    runDouble(fx, noise(300, 1u));
    runFloat(fx, std::vector<float>(300, 0.0f), std::vector<float>(300, 0.0f));
    EXPECT_EQ(fx.seedL(), kSeedL);
    EXPECT_EQ(fx.seedR(), kSeedR);
    expectNoFramesChangeNothing<Crackle>();
    expectInPlaceMatchesSeparate<Crackle>(noise(64, 2u));
}
} // namespace
} // namespace taviromnivar::testing
