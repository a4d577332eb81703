#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/LyvrutRiplas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Riplas = LyvrutRiplas::LyvrutRiplas;

// The first two frames worked out from the steps: the band split and the low band on
// the B and D states (flip starts false), then on A and C; the high band read back by the
// seed's delay, saturated, and joined to the low band.
struct ByHand
{
    double intensity, biasAmount, iirAmount, width, offset, drive;
    double inputScale, lowScale, cubic, highScale;

    ByHand(double intense, double bias, double scale)
    {
        biasAmount = bias / 1.31578947368421;
        intensity = intense * intense + 0.9;
        iirAmount = std::pow(1.0 - intensity / (biasAmount * 4.0 + 10.0), 2.0) / scale;
        width = intensity / (biasAmount + 1.0) * scale;
        offset = biasAmount * scale;
        drive = intensity * 80.0 + 1.0;
        const bool shaped = intensity > 1.0;
        inputScale = shaped ? intensity * intensity : 1.0;
        lowScale = shaped ? 1.0 / (intensity * intensity) : 1.0;
        cubic = shaped ? intensity - 1.0 : 0.0;
        highScale = shaped ? (intensity + 1.0) * 0.5 : 1.0;
    }
    double saturate(double j) const
    {
        const double s = std::sin(std::min(std::fabs(j) * drive, 1.57079633)) / drive;
        return j > 0.0 ? s : -s;
    }
};

TEST(LyvrutRiplas, TheFirstFramesFollowTheSteps)
{
    for (const auto& [intense, bias] : {std::pair{0.5f, 0.5f}, std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}})
    {
        SCOPED_TRACE(::testing::Message() << intense << " " << bias);
        const ByHand k(intense, bias, 1.0);
        Seeded<Riplas> fx;
        fx.setParameter(0, intense);
        fx.setParameter(1, bias);
        const Stereo<double> out =
            runDouble(fx, std::vector<double>{0.4, -0.3}, std::vector<double>{0.4, -0.3});

        // Frame 0: the history is empty, so any delay below 1 reads d × high, above 1 reads 0.
        const double in0 = 0.4 * k.inputScale;
        const double lp0 = in0 * k.iirAmount;
        const double high0 = in0 - lp0;
        const double e0 = std::fabs(high0) * k.cubic;
        const double low0 = (in0 - e0 * high0 * e0) * k.iirAmount;
        const double d0 = k.offset + seedToUnit(kSeedL) * k.width;
        const double j0 = d0 < 1.0 ? d0 * high0 : 0.0;
        EXPECT_DOUBLE_EQ(out.left[0], low0 * k.lowScale + k.saturate(j0) * k.highScale);

        // Frame 1 runs on the other pair of states, which are still at rest.
        const double in1 = -0.3 * k.inputScale;
        const double lp1 = in1 * k.iirAmount;
        const double high1 = in1 - lp1;
        const double e1 = std::fabs(high1) * k.cubic;
        const double low1 = (in1 - e1 * high1 * e1) * k.iirAmount;
        const double d1 = k.offset + seedToUnit(advancedBy(kSeedL, 1)) * k.width;
        double j1 = high1;
        if (d1 < 1.0)
            j1 = (1.0 - d1) * high0 + d1 * high1;
        else if (d1 < 2.0)
            j1 = (d1 - 1.0) * high0;
        else if (d1 < 4.0)
            j1 = 0.0;
        EXPECT_DOUBLE_EQ(out.left[1], low1 * k.lowScale + k.saturate(j1) * k.highScale);
    }
}

TEST(LyvrutRiplas, TheScalesTurnOnWhereTheIntensityPassesOne)
{
    EXPECT_EQ(ByHand(0.0, 0.5, 1.0).drive, 73.0);
    EXPECT_EQ(ByHand(0.316, 0.5, 1.0).inputScale, 1.0);
    const ByHand full(1.0, 0.5, 1.0);
    EXPECT_NEAR(full.inputScale, 3.61, 1e-12);
    EXPECT_NEAR(full.highScale, 1.45, 1e-12);
    EXPECT_NEAR(full.drive, 153.0, 1e-12);
    // The defaults at 44.1 kHz delay the high band by about 0.38 to 1.21 samples.
    const ByHand defaults(0.5, 0.5, 1.0);
    EXPECT_NEAR(defaults.offset, 0.38, 1e-12);
    EXPECT_NEAR(defaults.offset + defaults.width, 1.2133, 1e-4);
}

// Below 44.1 kHz the band split keeps the share it has at 44.1 kHz: divided by the rate
// factor it passed 1, and the split overshot its input, lifting what lies near half the
// rate to +14 dBFS (Intense 0) and +43 dBFS (Intense 1) on full-scale noise.
TEST(LyvrutRiplas, LowRatesStayAsLoudAsAt44kHz)
{
    for (const float all : {0.0f, 0.5f, 1.0f})
    {
        const double at44 = decibels(noiseThenSilence("LyvrutRiplas", 44100.0f, {all}, 0.5, 0.1).peak);
        for (const float rate : {22050.0f, 32000.0f})
        {
            const double peak = decibels(noiseThenSilence("LyvrutRiplas", rate, {all}, 0.5, 0.1).peak);
            EXPECT_LT(peak, at44 + 3.0)
                << "all at " << all << ", " << rate << " Hz: " << peak << " dBFS, at 44.1 kHz " << at44;
        }
    }
}

TEST(LyvrutRiplas, FrameConventions)
{
    expectSeedsStepOncePerFrame<Riplas>(noise(64, 2u));
    expectNoFramesChangeNothing<Riplas>();
    expectInPlaceMatchesSeparate<Riplas>(noise(64, 2u));
    expectFloatIsTheDoubleDithered<Riplas>(noise(64, 7u), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
