// The four-sample predictors that split off a smooth part (the predictive air-band
// equalisers, the three-band predictive tone control, the tone chain's split and the
// console strips' air split) at every rate a host may run.
#include "host/effects/shared/PredictorGain.h"
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace taviromnivar::testing
{
namespace
{
TEST(PredictorGain, TheCapFollowsTheRootOfTheRateUpToItsCeiling)
{
    EXPECT_DOUBLE_EQ(predictorGainCap(1.0), 0.3);
    EXPECT_DOUBLE_EQ(predictorGainCap(96000.0 / 44100.0), std::sqrt(96000.0 / 44100.0) * 0.3);
    EXPECT_DOUBLE_EQ(predictorGainCap(0.5), std::sqrt(0.5) * 0.3);
    EXPECT_EQ(predictorGainCap(192000.0 / 44100.0), kPredictorGainCeiling);
    EXPECT_EQ(predictorGainCap(384000.0 / 44100.0), kPredictorGainCeiling);
}

struct PredictorCase
{
    const char* effect;
    HostSetting setting;
    // Air at 1 gives a gain of 2 raised to (root of the rate factor + 3), which grows
    // with the rate by design.
    bool airGrowsWithRate;
};

// Full-scale noise stays finite at every host rate, and loud by no more than 6 dB beyond
// what it is at 44.1 kHz and what the air gain adds: the predictor's loop does not ring
// up as the rate rises.
TEST(PredictorGain, EveryPredictingEffectStaysFiniteAndBoundedAtEveryHostRate)
{
    const PredictorCase cases[] = {
        {"Rilt3", {1.0f}, true},
        {"Rilt4", {1.0f, {{3, 0.0f}}}, true}, // Ratio 0: its limiter out of the way
        {"Rilt4", {1.0f}, false},
        {"Toakoukeisk", {1.0f}, true},
        {"Zhysviblae", {1.0f}, false},
        {"Zhysviblae2", {1.0f}, false},
        {"GriasoxTKrizz", {0.5f}, false},
        {"GriasoxTVeind", {0.0f}, false},
        {"GriasoxTKvoashaeng", {0.0f}, false},
    };
    for (const PredictorCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + ", " + describeSetting(c.setting));
        const double reference = noiseThenSilence(c.effect, 44100.0f, c.setting, 0.25, 0.05).peak;
        for (const float rate : kHostRates)
        {
            SCOPED_TRACE(rate);
            const NoiseThenSilence out = noiseThenSilence(c.effect, rate, c.setting, 0.25, 0.05);
            EXPECT_TRUE(out.finite);
            if (!out.finite) continue;
            const double scale = static_cast<double>(rate) / 44100.0;
            const double airRiseDb =
                c.airGrowsWithRate ? decibels(std::pow(2.0, std::sqrt(scale) + 3.0) / 16.0) : 0.0;
            EXPECT_LE(decibels(out.peak), decibels(reference) + std::max(airRiseDb, 0.0) + 6.0);
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
