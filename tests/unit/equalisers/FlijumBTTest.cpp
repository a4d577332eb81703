/*
 * Checks FlijumBT, a three-band filter with two movable crossovers, through its tables, its output
 * and its section frequencies. At unity gains the bands must add up to the input wherever the
 * crossovers stand; the Probe test reads the split sections after runEmpty has followed each
 * change of rate or controls.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/FlijumBT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"FlijumBT",
     "Filter",
     252,
     true,
     5,
     "2025-04-12",
     {},
     "FlijumBT is a sharp, accurate, transparent three-band filter."},
};

TEST(FlijumBT, RecordAndParameters)
{
    expectRecords(kRecords);
    const ParamCase params[] = {
        {"FlijumBT", 0, "High", "", 0.5f, "  0.5000", true},
        {"FlijumBT", 1, "Mid", "", 0.5f, "  0.5000", true},
        {"FlijumBT", 2, "Low", "", 0.5f, "  0.5000", true},
        {"FlijumBT", 3, "XoverH", "", 0.6f, "  0.6000", true},
        {"FlijumBT", 4, "XoverL", "", 0.4f, "  0.4000", true},
    };
    expectParameters(params);
}

TEST(FlijumBT, UnityGainsAreTransparentWhateverTheCrossovers)
{
    const std::vector<double> signal = testSignal(1000);
    for (float xover : {0.0f, 0.6f, 1.0f})
    {
        Seeded<FlijumBT::FlijumBT> fx;
        // The two controls move against each other, so at an xover of 0 the lower crossover is set
        // above the upper one. The sum must hold even then.
        fx.setParameter(FlijumBT::kXoverH, xover);
        fx.setParameter(FlijumBT::kXoverL, 1.0f - xover);
        const Stereo<double> out = runDouble(fx, signal, signal);
        for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_NEAR(out.left[i], signal[i], 1e-12) << i;
    }
}

TEST(FlijumBT, SectionFrequenciesAtTheDefaultsAndLimits)
{
    Probe<FlijumBT::FlijumBT> fx;
    fx.sampleRate = 44100.0f;
    runEmpty(fx);
    // Here 0.36 is the default 0.6 squared and 0.0256 is 0.4 to the fourth power, both scaled by
    // 11025 Hz and then by a factor of the section's own.
    EXPECT_NEAR(fx.self().highSplit[0].freq * 44100.0, 0.36 * 11025.0 * 1.9047076123, 0.01);
    EXPECT_NEAR(fx.self().lowSplit[2].freq * 44100.0, 0.0256 * 11025.0 * 1.60391912877, 0.01);
    EXPECT_EQ(fx.self().lowSplit[1].q, 0.611194546878);
    fx.setParameter(FlijumBT::kXoverL, 0.0f);
    // The lower rate is needed to reach the cap: 11025 * 1.9047 Hz is about 0.476 of 44100, still
    // under 0.4999, but about 0.95 of 22050.
    fx.sampleRate = 22050.0f;
    fx.setParameter(FlijumBT::kXoverH, 1.0f);
    runEmpty(fx);
    EXPECT_EQ(fx.self().lowSplit[0].freq, 0.00025);
    EXPECT_EQ(fx.self().highSplit[0].freq, 0.4999);
}

TEST(FlijumBT, NoLowLeavesAHighpass)
{
    const std::vector<double> dc(20000, 0.2);
    Seeded<FlijumBT::FlijumBT> fx;
    fx.setParameter(FlijumBT::kLow, 0.0f);
    // A settled constant lies wholly in the low band, so a Low gain of 0 leaves nothing of it.
    EXPECT_NEAR(runDouble(fx, dc, dc).left.back(), 0.0, 1e-6);
}

TEST(FlijumBT, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<FlijumBT::FlijumBT>(testSignal(64), Side::right);
}
} // namespace
} // namespace taviromnivar::testing
