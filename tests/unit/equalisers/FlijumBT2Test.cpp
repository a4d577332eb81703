/*
 * Checks FlijumBT2 through its record, its parameters, its output and the crossover sections it
 * derives. The sound tests use a Seeded instance and runDouble; the crossover test uses a Probe,
 * sets rate and controls, calls runEmpty and only then reads the section values.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/FlijumBT2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"FlijumBT2",
     "Filter",
     250,
     true,
     8,
     "2025-08-23",
     {"Basic", "Recommended"},
     "FlijumBT2 is a wildly intuitive vibe EQ with clarity and intensity."},
};

TEST(FlijumBT2, RecordAndParameters)
{
    expectRecords(kRecords);
    const ParamCase params[] = {
        {"FlijumBT2", 0, "High", "", 0.5f, "  0.5000", true},
        {"FlijumBT2", 7, "BassF", "", 0.5f, "  0.5000", true},
    };
    expectParameters(params);
}

TEST(FlijumBT2, UnityGainsAreTransparentWhateverTheCrossovers)
{
    const std::vector<double> signal = testSignal(1000);
    for (float f : {0.0f, 0.5f, 1.0f})
    {
        Seeded<FlijumBT2::FlijumBT2> fx;
        // Neighbouring crossover controls go to opposite ends, so at 0 and 1 the corners are
        // pushed past each other. The bands must still sum to the input.
        for (int32 i = FlijumBT2::kHighF; i <= FlijumBT2::kBassF; ++i)
            fx.setParameter(i, i % 2 ? f : 1.0f - f);
        const Stereo<double> out = runDouble(fx, signal, signal);
        for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_NEAR(out.left[i], signal[i], 1e-12) << i;
    }
}

TEST(FlijumBT2, CrossoversAtTheDefaultsAndSharpnessLimits)
{
    Probe<FlijumBT2::FlijumBT2> fx;
    fx.sampleRate = 44100.0f;
    runEmpty(fx);
    // Section frequencies are stored as fractions of the sample rate, so multiplying by 44100
    // gives them in hertz.
    EXPECT_NEAR(fx.self().highGroup.section[0].freq * 44100.0, 8437.5, 1e-6);
    EXPECT_NEAR(fx.self().midGroup.section[1].freq * 44100.0, 2500.0, 1e-6);
    EXPECT_NEAR(fx.self().lowGroup.section[2].freq * 44100.0, 312.5, 1e-6);
    EXPECT_EQ(fx.self().highGroup.section[0].q, 2.2469796);
    fx.setParameter(FlijumBT2::kHighF, 1.0f);
    fx.setParameter(FlijumBT2::kHMidF, 0.0f);
    fx.setParameter(FlijumBT2::kBassF, 0.0f);
    fx.setParameter(FlijumBT2::kLMidF, 0.0f);
    runEmpty(fx);
    // With HighF at the top and HMidF at the bottom the sharpness drops to an eighth of its
    // default value.
    EXPECT_NEAR(fx.self().highGroup.section[0].q, 0.125 * 2.2469796, 1e-15);
    // With both low crossovers at 0 the frequency stops at its floor, 0.00025 of the rate, about
    // 11 Hz at 44100.
    EXPECT_EQ(fx.self().lowGroup.section[0].freq, 0.00025);
    EXPECT_EQ(fx.self().lowGroup.pole, 1.0);
}

TEST(FlijumBT2, BassBoostDoublesDCFourTimesOver)
{
    const std::vector<double> dc(40000, 0.01);
    Seeded<FlijumBT2::FlijumBT2> fx;
    fx.setParameter(FlijumBT2::kBass, 1.0f);
    // Full Bass doubles the constant in four stages: 0.02, 0.04, 0.08, 0.16. The 40000 frames give
    // the low crossover time to settle.
    EXPECT_NEAR(runDouble(fx, dc, dc).left.back(), 0.16, 1e-5);
}

TEST(FlijumBT2, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<FlijumBT2::FlijumBT2>(testSignal(64), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
