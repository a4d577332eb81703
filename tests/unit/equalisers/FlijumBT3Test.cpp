/*
 * Checks FlijumBT3, a three-band equaliser that runs its split twice: the gain curve and the split
 * frequency directly as functions, the rest by playing signals through Seeded instances. A band's
 * gain therefore counts twice in the output, which is why the constant rises fourfold at full
 * Bass.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/FlijumBT3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"FlijumBT3",
     "Filter",
     245,
     true,
     3,
     "2025-08-23",
     {"Basic", "Recommended", "Latest"},
     "FlijumBT3 is the most approachable EQ."},
};

TEST(FlijumBT3, RecordAndParameters)
{
    expectRecords(kRecords);
    const ParamCase params[] = {
        {"FlijumBT3", 0, "High", "", 0.5f, "  0.5000", true},
        {"FlijumBT3", 1, "Mid", "", 0.5f, "  0.5000", true},
        {"FlijumBT3", 2, "Bass", "", 0.5f, "  0.5000", true},
    };
    expectParameters(params);
}

TEST(FlijumBT3, CubicGains)
{
    // The values fit 1 + (2p - 1) cubed: 0.25 gives 1 - 0.125 = 0.875. The curve is flat around
    // the centre and steep at the ends, with silence at 0 and a doubling at 1.
    EXPECT_EQ(equalisers::cubicGain(0.5), 1.0);
    EXPECT_EQ(equalisers::cubicGain(1.0), 2.0);
    EXPECT_EQ(equalisers::cubicGain(0.0), 0.0);
    EXPECT_EQ(equalisers::cubicGain(0.25), 0.875);
}

TEST(FlijumBT3, UnityGainsAreTransparent)
{
    const std::vector<double> signal = testSignal(1000);
    Seeded<FlijumBT3::FlijumBT3> fx;
    const Stereo<double> out = runDouble(fx, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_NEAR(out.left[i], signal[i], 1e-12) << i;
}

TEST(FlijumBT3, BassDoublesDCAndMidCutsTheMiddle)
{
    const std::vector<double> dc(20000, 0.1);
    Seeded<FlijumBT3::FlijumBT3> bass;
    bass.setParameter(FlijumBT3::kBass, 1.0f);
    EXPECT_NEAR(runDouble(bass, dc, dc).left.back(), 0.4, 1e-6); // doubled in each of the two passes
    std::vector<double> tone(20000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5 * std::sin(static_cast<double>(i) * 0.1425); // 1 kHz
    Seeded<FlijumBT3::FlijumBT3> cut;
    cut.setParameter(FlijumBT3::kMid, 0.0f);
    const Stereo<double> out = runDouble(cut, tone, tone);
    double peak = 0.0;
    // The first half is skipped so that the filters' onset does not count as the peak. Mid at 0
    // has a gain of 0, so what is left of the 0.5 tone is what the neighbouring bands let through.
    for (std::size_t i = 10000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out.left[i]));
    EXPECT_LT(peak, 0.25); // a tone in the middle band loses most of its level
}

TEST(FlijumBT3, LowRatesKeepTheUpperSplitStable)
{
    EXPECT_NEAR(FlijumBT3::splitFrequency(4000.0, 44100.0), 4000.0 / 44100.0, 1e-15);
    // At 8000 Hz the 4000 Hz split would fall on 0.5, half the sample rate, so it is held at 0.45.
    // At 44100 Hz it is about 0.09 and stays as it is.
    EXPECT_EQ(FlijumBT3::splitFrequency(4000.0, 8000.0), 0.45);
    Seeded<FlijumBT3::FlijumBT3> fx(8000.0f);
    // High at its top puts the largest gain on the band above the capped split, and 5000 frames
    // give an unstable filter time to run away.
    fx.setParameter(FlijumBT3::kHigh, 1.0f);
    const std::vector<double> signal = testSignal(5000);
    for (double v : runDouble(fx, signal, signal).left) ASSERT_TRUE(std::isfinite(v));
}

TEST(FlijumBT3, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<FlijumBT3::FlijumBT3>(testSignal(64), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
