/*
 * Four filters share one set of tables for records, parameters and typed texts, and then each is
 * tested by its own arithmetic. Desolt and ShoakSkifazz are checked as averages, through their
 * weights, pass counts and settled levels. Moanousk and Glouzhialm are checked through the targets
 * they derive from their parameters, which are read from their settings after a run. The last test
 * applies the shared dither and seed checks.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/Desolt.h"
#include "host/effects/equalisers/Glouzhialm.h"
#include "host/effects/equalisers/Moanousk.h"
#include "host/effects/equalisers/ShoakSkifazz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Has to stay above kRecords: objects in one file are initialised in the order of their
// definition, and the table would otherwise read a vector not yet constructed.
const std::vector<std::string> kLatest = {"Latest"};

const RecordCase kRecords[] = {
    {"Desolt", "Filter", 280, true, 2, "2022-11-21", kLatest,
     "Desolt is a distinctive sort of lowpass filter."},
    {"ShoakSkifazz", "Filter", 279, true, 3, "2022-11-21", kLatest,
     "ShoakSkifazz turns averaging into a full-featured EQ."},
    {"Moanousk",
     "Filter",
     254,
     true,
     3,
     "2026-03-07",
     {"Recommended", "Latest"},
     "Moanousk is the resonant lowpass filter out of Glouzhialm."},
    {"Glouzhialm", "Filter", 255, true, 7, "2026-03-14", kLatest,
     "Glouzhialm is in loving memory of a dear friend."},
};

TEST(ResonantAndAveragingRecords, EachEffectRegistersItsRecord)
{
    expectRecords(kRecords);
}

const ParamCase kParamCases[] = {
    {"Desolt", 0, "Desolt", "taps", 0.0f, "  1.0000", true},
    {"Desolt", 1, "Dry/Wet", " ", 1.0f, "  1.0000", true},
    {"ShoakSkifazz", 1, "Depth", "poles", 0.0f, "  1.0000", true},
    {"ShoakSkifazz", 2, "Inv/Wet", "", 1.0f, "  1.0000", true},
    {"Moanousk", 2, "Output", "", 1.0f, "  1.0000", true},
    {"Glouzhialm", 4, "BaseRes", "", 0.0f, "  0.0000", true},
};

TEST(ResonantAndAveragingParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParamCases);
}

// Typed text is in displayed units and is converted to the stored value: 10 taps is (10 - 1) / 9 =
// 1.0, 5.5 poles is 4.5 / 9 = 0.5, and an Inv/Wet of 0, the middle of -1 to 1, is 0.5.
const TypedCase kTyped[] = {
    {"Desolt", 0, "10", true, 1.0f},
    {"ShoakSkifazz", 2, "0", true, 0.5f},
    {"ShoakSkifazz", 1, "5.5", true, 0.5f},
};

TEST(ResonantAndAveragingParameters, TypedTexts)
{
    expectTypedTexts(kTyped, 0.125f);
}

TEST(Desolt, DefaultsPassAndFullIsATenSampleAverage)
{
    const std::vector<double> signal = testSignal(100);
    Seeded<Desolt::Desolt> plain;
    const Stereo<double> out = runDouble(plain, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_NEAR(out.left[i], signal[i], 1e-15);
    Seeded<Desolt::Desolt> full;
    full.setParameter(Desolt::kDesolt, 1.0f);
    const Stereo<double> avg = runDouble(full, signal, signal);
    // Frame 9 is the first with ten samples behind it; any earlier, i - k would wrap below zero.
    for (std::size_t i = 9; i < signal.size(); ++i)
    {
        double expected = 0.0;
        for (std::size_t k = 0; k < 10; ++k) expected += 0.1 * signal[i - k];
        EXPECT_NEAR(avg.left[i], expected, 1e-12) << i;
    }
}

TEST(Desolt, FractionalLengthWeights)
{
    Probe<Desolt::Desolt> fx;
    fx.setParameter(Desolt::kDesolt, 0.5f);
    runEmpty(fx);
    // A setting of 0.5 is 0.5 * 9 + 1 = 5.5 taps: five whole and one half. Dividing by 5.5 gives
    // about 0.1818 and 0.0909, and the weights add up to one.
    const double expected[] = {1, 1, 1, 1, 1, 0.5, 0, 0, 0, 0};
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(fx.self().razodas[k], expected[k] / 5.5, 1e-7) << k;
}

TEST(ShoakSkifazz, DefaultsPassAndDryAndInvertedBehave)
{
    const std::vector<double> signal = testSignal(200);
    Seeded<ShoakSkifazz::ShoakSkifazz> plain;
    EXPECT_EQ(runDouble(plain, signal, signal).left, signal);
    Seeded<ShoakSkifazz::ShoakSkifazz> dry;
    dry.setParameter(ShoakSkifazz::kInvWet, 0.5f);
    dry.setParameter(ShoakSkifazz::kDesolt, 0.3f);
    // Inv/Wet at 0.5 must return the input bit for bit although the averaging is switched on.
    EXPECT_EQ(runDouble(dry, signal, signal).left, signal);
}

TEST(ShoakSkifazz, FullSettingsScaleAConstantByPointNineToTheTenth)
{
    const std::vector<double> dc(400, 0.5);
    Seeded<ShoakSkifazz::ShoakSkifazz> fx;
    fx.setParameter(ShoakSkifazz::kDesolt, 1.0f);
    fx.setParameter(ShoakSkifazz::kDepth, 1.0f);
    // 0.9 to the tenth is about 0.3487, so the constant 0.5 settles near 0.1743. The last of 400
    // frames is read so that the histories have filled.
    EXPECT_NEAR(runDouble(fx, dc, dc).left.back(), 0.5 * std::pow(0.9, 10.0), 1e-9);
}

TEST(ShoakSkifazz, DepthTypedBeyondTheRangeStaysInsideTheHistories)
{
    // The count is one more than the depth and is held between 1 and 11. The depth of 4.0 set
    // below stands for 4 * 9 + 1 = 37 poles, so it relies on the upper limit.
    EXPECT_EQ(ShoakSkifazz::passCountFor(1.0), 2);
    EXPECT_EQ(ShoakSkifazz::passCountFor(10.0), 11);
    EXPECT_EQ(ShoakSkifazz::passCountFor(40.0), 11);
    EXPECT_EQ(ShoakSkifazz::passCountFor(-5.0), 1);
    Seeded<ShoakSkifazz::ShoakSkifazz> fx;
    fx.setParameter(ShoakSkifazz::kDepth, 4.0f);
    const std::vector<double> signal = testSignal(100);
    for (double v : runDouble(fx, signal, signal).left) EXPECT_TRUE(std::isfinite(v));
}

TEST(Moanousk, TargetsAtTheDefaults)
{
    Probe<Moanousk::Moanousk> fx;
    fx.sampleRate = 44100.0f;
    runEmpty(fx);
    EXPECT_NEAR(fx.self().settings.freqTo, 0.30625, 1e-12);
    EXPECT_NEAR(fx.self().settings.resoTo, 0.25, 1e-12);
    // The level makes up for the damping: 1 / sqrt(0.25) = 2. With full resonance the damping
    // stops at 0.001, which keeps this division finite at about 31.6.
    EXPECT_NEAR(fx.self().settings.outputTo, 2.0, 1e-12);
    fx.setParameter(Moanousk::kReso, 1.0f);
    runEmpty(fx);
    EXPECT_EQ(fx.self().settings.resoTo, 0.001);
    EXPECT_NEAR(fx.self().settings.outputTo, 1.0 / std::sqrt(0.001), 1e-9);
    // The second call begins where the first one was heading, so the earlier target has become the
    // starting value.
    EXPECT_NEAR(fx.self().settings.freqFrom, 0.30625, 1e-12);
}

TEST(Moanousk, OneSampleUsesTheTargetsAtOnce)
{
    Seeded<Moanousk::Moanousk> fx;
    const std::vector<double> one = {0.5};
    const double out = runDouble(fx, one, one).left[0];
    equalisers::ResonantState byHand;
    // The same step, damping and level as in the defaults test, fed to a new state. Exact equality
    // shows that a block of one sample does not start from the ramp's old end.
    EXPECT_EQ(out, byHand.run(0.5, 0.30625, 0.25, 2.0));
}

TEST(Moanousk, LowpassPassesDCAndDullsNyquist)
{
    const std::vector<double> dc(5000, 0.1);
    Seeded<Moanousk::Moanousk> fx;
    fx.setParameter(Moanousk::kReso, 0.0f);
    EXPECT_NEAR(runDouble(fx, dc, dc).left.back(), 0.1, 1e-3);
    std::vector<double> alt(5000);
    // Alternating signs form a tone at half the sample rate, the highest there is. Its last output
    // must be below a tenth of the 0.1 input.
    for (std::size_t i = 0; i < alt.size(); ++i) alt[i] = i % 2 ? 0.1 : -0.1;
    Seeded<Moanousk::Moanousk> dull;
    dull.setParameter(Moanousk::kFreq, 0.2f);
    dull.setParameter(Moanousk::kReso, 0.0f);
    EXPECT_LT(std::fabs(runDouble(dull, alt, alt).left.back()), 0.01);
}

TEST(Glouzhialm, DefaultsSettleOnTheOpenFilter)
{
    const std::vector<double> signal = testSignal(200);
    Seeded<Glouzhialm::Glouzhialm> fx;
    runDouble(fx, signal, signal);
    runEmpty(fx);
    EXPECT_EQ(fx.self().settings.freqTo, 1.225);
    EXPECT_EQ(fx.self().settings.resoTo, 1.0);
    EXPECT_EQ(fx.self().settings.outputTo, 1.0);
    for (double v : runDouble(fx, signal, signal).left) EXPECT_TRUE(std::isfinite(v));
}

TEST(Glouzhialm, FastAttackEndsABlockEverySample)
{
    Seeded<Glouzhialm::Glouzhialm> fx;
    fx.setParameter(Glouzhialm::kAttack, 0.0f);
    const std::vector<double> signal = {0.5, -0.25, 0.75};
    runDouble(fx, signal, signal);
    // With no attack every sample completes a block, so the phase is back at 1.0 and newest holds
    // the last input, 0.75.
    EXPECT_EQ(fx.self().envL.phase, 1.0);
    EXPECT_EQ(fx.self().envL.newest, 0.75);
}

TEST(ResonantAndAveraging, FrameBehaviour)
{
    const std::vector<double> signal = testSignal(64);
    expectFloatIsTheDoubleDithered<Moanousk::Moanousk>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Glouzhialm::Glouzhialm>(signal, Side::right);
    expectFloatIsTheDoubleDithered<ShoakSkifazz::ShoakSkifazz>(signal, Side::left);
    expectSeedsStepOncePerFrame<Desolt::Desolt>(signal);
}
} // namespace
} // namespace taviromnivar::testing
