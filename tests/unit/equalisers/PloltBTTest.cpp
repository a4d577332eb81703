/*
 * A five-parameter equaliser is checked through its one-frame delay, its output ceiling and its
 * band-shaping function. Most tests run a new effect over a signal and look at the left channel,
 * while the shaping function is called directly with fixed numbers.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/PloltBT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"PloltBT",
     "Filter",
     249,
     true,
     5,
     "2025-10-12",
     {"Recommended", "Latest"},
     "PloltBT balances bands only with density."},
};

TEST(PloltBT, RecordAndParameters)
{
    expectRecords(kRecords);
    const ParamCase params[] = {
        {"PloltBT", 0, "High", "", 0.5f, "  0.5000", true},
        {"PloltBT", 4, "Out", "", 1.0f, "  1.0000", true},
    };
    expectParameters(params);
}

TEST(PloltBT, DefaultsDelayTheInputByOneFrame)
{
    const std::vector<double> signal = testSignal(300);
    Seeded<PloltBT::PloltBT> fx;
    const Stereo<double> out = runDouble(fx, signal, signal);
    EXPECT_EQ(out.left[0], 0.0);
    // The bands have to add up to the input again, which is exact only up to rounding, hence the
    // tolerance.
    for (std::size_t i = 1; i < signal.size(); ++i) ASSERT_NEAR(out.left[i], signal[i - 1], 1e-12) << i;
}

TEST(PloltBT, AConstantOfOneSettlesBelowTheClipLevel)
{
    const std::vector<double> ones(6, 1.0);
    Seeded<PloltBT::PloltBT> fx;
    const Stereo<double> out = runDouble(fx, ones, ones);
    // The distance to the ceiling shrinks to about 0.19 of itself per frame: the steps are 0.1486,
    // 0.0287 and 0.0055.
    const double expected[] = {0.0, 0.770833, 0.919479, 0.948144, 0.953672};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(out.left[i], expected[i], 1e-6) << i;
}

TEST(PloltBT, BandShapes)
{
    EXPECT_NEAR(PloltBT::shapeBand(0.1, 0.0), 0.004996, 1e-6);
    EXPECT_NEAR(PloltBT::shapeBand(-0.1, 0.0), -0.004996, 1e-6);
    EXPECT_NEAR(PloltBT::shapeBand(0.1, 2.0), 0.1564, 1e-4);
    EXPECT_NEAR(PloltBT::shapeBand(1.0, 2.0), 1.0, 1e-4);
    // A second argument of 1 leaves the band untouched. At 0 a level of 0.1 shrinks to about a
    // twentieth with its sign kept; at 2 it grows to 0.1564, yet 1.0 stays at 1.0.
    EXPECT_EQ(PloltBT::shapeBand(0.3, 1.0), 0.3);
}

TEST(PloltBT, NoOutputSilencesFromTheSecondFrame)
{
    const std::vector<double> signal = testSignal(50);
    Seeded<PloltBT::PloltBT> fx;
    fx.setParameter(PloltBT::kOut, 0.0f);
    const Stereo<double> out = runDouble(fx, signal, signal);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_EQ(out.left[i], 0.0) << i;
}

TEST(PloltBT, NothingLeavesAboveTheClipLevel)
{
    const std::vector<double> loud = noise(2000, 12345u);
    Seeded<PloltBT::PloltBT> fx;
    fx.setParameter(PloltBT::kHigh, 1.0f);
    fx.setParameter(PloltBT::kBass, 1.0f);
    std::vector<double> scaled = loud;
    for (double& v : scaled) v *= 3.0;
    for (double v : runDouble(fx, scaled, scaled).left) ASSERT_LE(std::fabs(v), 0.9549925859);
}

TEST(PloltBT, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<PloltBT::PloltBT>(testSignal(64), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
