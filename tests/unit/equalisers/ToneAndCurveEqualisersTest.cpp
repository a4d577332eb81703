/*
 * Checks seven equalisers, first against tables of their records, parameters and texts, then by
 * their sound. The tables go to shared helpers that take an effect by name; most sound tests build
 * the effect directly, set its controls, run a signal through it and compare the output with the
 * input or with a value worked out by hand. Filters and rings keep their state between runs, so
 * tests that compare settings build a new instance for each setting.
 */
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/DrenyxBT.h"
#include "host/effects/equalisers/FyltBT.h"
#include "host/effects/equalisers/FyltBT2.h"
#include "host/effects/equalisers/FyltBT3.h"
#include "host/effects/equalisers/Glavumoam.h"
#include "host/effects/equalisers/Glavumoam2.h"
#include "host/effects/equalisers/Glavumoam3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// These two lists must stay above kRecords, whose initialisation reads them: objects at namespace
// scope in one file are constructed in order of definition.
const std::vector<std::string> kNone = {};
const std::vector<std::string> kLatest = {"Latest"};

const RecordCase kRecords[] = {
    {"Glavumoam", "Filter", 264, true, 3, "2022-11-21", kNone, "Glavumoam is a killer general-purpose EQ."},
    {"Glavumoam2", "Filter", 263, true, 2, "2022-11-21", kNone,
     "Glavumoam2 is Glavumoam, extended and made more powerful."},
    {"Glavumoam3", "Filter", 262, false, 3, "2025-03-30", kLatest, "Glavumoam3 is for new tone colors."},
    {"FyltBT", "Filter", 261, true, 5, "2025-02-02", kNone,
     "FyltBT is a strange, alien three-band shelving EQ."},
    {"FyltBT2", "Filter", 251, true, 5, "2026-02-14", kNone,
     "FyltBT2 is a unique, subtle three-band shelving EQ."},
    {"FyltBT3", "Filter", 243, true, 8, "2026-05-09", kLatest,
     "FyltBT3 refines the concept into four vivid, unified bands."},
    {"DrenyxBT", "Filter", 258, true, 8, "2025-03-30", kLatest, "DrenyxBT is a strange and colorful EQ."},
};

TEST(ToneAndCurveEqualiserRecords, EachEffectRegistersItsRecord)
{
    expectRecords(kRecords);
}

// The dB controls are centred, so a stored 0.5 shows as 0 dB; the controls without a label show
// the stored number itself.
const ParamCase kParamCases[] = {
    {"Glavumoam", 0, "Treble", "dB", 0.5f, "  0.0000", true},
    {"Glavumoam", 2, "Output", "dB", 0.5f, "  0.0000", true},
    {"Glavumoam2", 1, "Bass", "dB", 0.5f, "  0.0000", true},
    {"Glavumoam3", 0, "Input", "", 0.5f, "  0.5000", true},
    {"FyltBT", 1, "x", "", 0.618f, "  0.6180", true},
    {"FyltBT", 3, "x", "", 0.382f, "  0.3820", true},
    {"FyltBT2", 1, "x", "", 0.75f, "  0.7500", true},
    {"FyltBT2", 3, "x", "", 0.25f, "  0.2500", true},
    {"FyltBT3", 7, "BassF", "", 0.5f, "  0.5000", true},
    {"DrenyxBT", 1, "Mid", "", 0.4f, "  0.4000", true},
    {"DrenyxBT", 7, "Inv/Wet", "", 1.0f, "  1.0000", true},
};

TEST(ToneAndCurveEqualiserParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParamCases);
}

// The ends of the two dB scales: a stored 1 is +15 dB on Glavumoam, a stored 0 is -24 dB on
// Glavumoam2.
const DisplayCase kDisplays[] = {
    {"Glavumoam", 1, 1.0f, " 15.0000"},
    {"Glavumoam2", 0, 0.0f, "-24.0000"},
};

TEST(ToneAndCurveEqualiserParameters, ScaledDisplays)
{
    expectDisplays(kDisplays);
}

// Typed dB values go back through the scale without clamping: on the 24 dB scale -48 becomes (-48
// / 24 + 1) / 2 = -0.5, below the normal range.
const TypedCase kTyped[] = {
    {"Glavumoam", 0, "15", true, 1.0f},
    {"Glavumoam2", 1, "-48", true, -0.5f},
    {"FyltBT3", 2, "0.25", true, 0.25f},
};

TEST(ToneAndCurveEqualiserParameters, TypedTexts)
{
    expectTypedTexts(kTyped, 0.125f);
}

// Largest absolute difference over the length of a, so b must be at least as long. Empty input
// gives 0.
double maxError(const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

TEST(Glavumoam3, DefaultsAreTransparentBelowTheLimitAndClampAbove)
{
    const std::vector<double> signal = testSignal(500);
    Seeded<Glavumoam3::Glavumoam3> fx;
    EXPECT_LT(maxError(runDouble(fx, signal, signal).left, signal), 1e-12);
    Seeded<Glavumoam3::Glavumoam3> loud;
    // 3.0 lies far above the limit, so every output sample is asin(0.99999), about 1.5663, just
    // short of half pi.
    const std::vector<double> big(10, 3.0);
    for (double v : runDouble(loud, big, big).left) EXPECT_NEAR(v, std::asin(0.99999), 1e-9);
}

// A constant shows which band carries DC: it survives with the treble off and vanishes with the
// bass off. Only the last of 5000 frames is judged, once the filters have settled.
TEST(Glavumoam3, NoTrebleLeavesOnlyTheBassFilter)
{
    const std::vector<double> dc(5000, 0.2);
    Seeded<Glavumoam3::Glavumoam3> fx;
    fx.setParameter(Glavumoam3::kTreble, 0.0f);
    EXPECT_NEAR(runDouble(fx, dc, dc).left.back(), 0.2, 1e-6); // the bass lowpass passes DC
    Seeded<Glavumoam3::Glavumoam3> noBass;
    noBass.setParameter(Glavumoam3::kBass, 0.0f);
    EXPECT_NEAR(runDouble(noBass, dc, dc).left.back(), 0.0, 1e-6);
}

TEST(Glavumoam, DefaultsAreNotTransparentButBounded)
{
    const std::vector<double> signal = testSignal(500);
    Seeded<Glavumoam::Glavumoam> fx;
    const Stereo<double> out = runDouble(fx, signal, signal);
    EXPECT_GT(maxError(out.left, signal), 1e-4);
    // The bound is half pi, the largest magnitude an arcsine can return.
    for (double v : out.left) EXPECT_LE(std::fabs(v), 1.5707963267948966);
    Seeded<Glavumoam2::Glavumoam2> fx2;
    EXPECT_GT(maxError(runDouble(fx2, signal, signal).left, signal), 1e-4);
}

// Full bass is +24 dB, a factor of 10^(24/20) = 15.85, so 0.01 settles at about 0.1585. The small
// input keeps the lifted level well below 1.
TEST(Glavumoam2, BassBoostLiftsDC)
{
    const std::vector<double> dc(20000, 0.01);
    Seeded<Glavumoam2::Glavumoam2> fx;
    fx.setParameter(Glavumoam2::kBass, 1.0f);
    EXPECT_NEAR(runDouble(fx, dc, dc).left.back(), 0.01 * std::pow(10.0, 24.0 / 20.0), 1e-6);
}

// The run is one frame long because the set at index 0 can be seen untouched only before its first
// use. The flag reads true after that frame, and index 1 holds the new state.
TEST(ToneControls, FirstSampleUsesSetB)
{
    Probe<Glavumoam2::Glavumoam2> fx;
    fx.sampleRate = 44100.0f;
    const std::vector<double> one = {0.5};
    runDouble(fx, one, one);
    EXPECT_TRUE(fx.self().filters.alternate);
    EXPECT_NE(fx.self().filters.now.bassState[1][0][0], 0.0);
    EXPECT_EQ(fx.self().filters.now.bassState[0][0][0], 0.0);
}

// The bands at their default gains must sum to the input, to within rounding.
TEST(FyltBT, DefaultsAddBackToTheInput)
{
    const std::vector<double> signal = testSignal(800);
    Seeded<FyltBT::FyltBT> fx;
    EXPECT_LT(maxError(runDouble(fx, signal, signal).left, signal), 1e-12);
}

TEST(FyltBT, BassOnlyKeepsTheSlowCurve)
{
    const std::vector<double> dc(3000, 0.3);
    Seeded<FyltBT::FyltBT> fx;
    fx.setParameter(FyltBT::kTreble, 0.0f);
    fx.setParameter(FyltBT::kMid, 0.0f);
    EXPECT_NEAR(runDouble(fx, dc, dc).left.back(), 0.3, 1e-9); // the curve of a constant is itself
}

TEST(FyltBT2, DefaultsDelayTheInputBySevenSamples)
{
    const std::vector<double> signal = testSignal(400);
    Seeded<FyltBT2::FyltBT2> fx;
    const Stereo<double> out = runDouble(fx, signal, signal);
    // The input ring's first read finds its start position still empty, so the first
    // sample comes out as silence.
    EXPECT_EQ(out.left[7], 0.0);
    // Checking starts at 8, where signal[1] arrives; signal[0] was due at 7 and is the sample lost
    // to silence. At 48 kHz the delay is 8 frames, so that check starts at 9.
    for (std::size_t i = 8; i < signal.size(); ++i) EXPECT_NEAR(out.left[i], signal[i - 7], 1e-12) << i;
    auto at48 = std::make_unique<Seeded<FyltBT2::FyltBT2>>(48000.0f);
    const Stereo<double> out48 = runDouble(*at48, signal, signal);
    for (std::size_t i = 9; i < signal.size(); ++i) EXPECT_NEAR(out48.left[i], signal[i - 8], 1e-12) << i;
}

TEST(FyltBT2, NoMidDropsTheTopBand)
{
    const std::vector<double> dc(4000, 0.4);
    auto fx = std::make_unique<Seeded<FyltBT2::FyltBT2>>();
    // Without the top band the output settles at 0.4 * 17 / 32 = 0.2125 instead of 0.4.
    fx->setParameter(FyltBT2::kMid, 0.0f);
    const double settled = runDouble(*fx, dc, dc).left.back();
    // The lower curve alone: its blocks of 17 samples sum 17/16 of the upper curve, read at
    // a quarter of twice the point.
    EXPECT_NEAR(settled, 0.4 * 17.0 / 32.0, 1e-9);
}

TEST(FyltBT3, DefaultsAddBackToTheInputAndSpreadSeeds)
{
    const std::vector<double> signal = testSignal(800);
    Seeded<FyltBT3::FyltBT3> fx;
    EXPECT_LT(maxError(runDouble(fx, signal, signal).left, signal), 1e-12);
    // Replays the seeds beside the effect: one advance and then one spread per frame, in that
    // order. A step missed, repeated or swapped would leave different final seeds.
    uint32 l = kSeedL, r = kSeedR;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        advanceSeeds(l, r);
        spreadSeeds(l, r);
    }
    EXPECT_EQ(fx.seedL(), l);
    EXPECT_EQ(fx.seedR(), r);
}

TEST(FyltBT3, CrossoversAboveTheRateStayFinite)
{
    // At low rates the top crossover passes the sample rate; it gets the shortest block.
    EXPECT_EQ(FyltBT3::timingFor(2.0).step, 1.0);
    // A NaN ends at the other extreme, a step of about a millionth per frame, which is still
    // finite and above zero.
    EXPECT_EQ(FyltBT3::timingFor(std::nan("")).step, 1.0 / 999999.0);
    auto fx = std::make_unique<Seeded<FyltBT3::FyltBT3>>(8000.0f);
    fx->setParameter(FyltBT3::kHighF, 1.0f);
    fx->setParameter(FyltBT3::kHMidF, 1.0f);
    const std::vector<double> signal = testSignal(300);
    for (double v : runDouble(*fx, signal, signal).left) EXPECT_TRUE(std::isfinite(v));
}

// The control's default is 1, fully wet, so the second instance needs no setting. At 0.5 the input
// returns bit for bit; at 0 the output is input minus wet, so an input of 0.5 with a wet 0.3 gives
// 0.2.
TEST(DrenyxBT, InvWetRunsFromInvertedThroughDryToWet)
{
    const std::vector<double> signal = testSignal(300);
    Seeded<DrenyxBT::DrenyxBT> dry;
    dry.setParameter(DrenyxBT::kInvWet, 0.5f);
    EXPECT_EQ(runDouble(dry, signal, signal).left, signal);
    Seeded<DrenyxBT::DrenyxBT> wet;
    const Stereo<double> w = runDouble(wet, signal, signal);
    Seeded<DrenyxBT::DrenyxBT> inverted;
    inverted.setParameter(DrenyxBT::kInvWet, 0.0f);
    const Stereo<double> inv = runDouble(inverted, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_NEAR(inv.left[i], signal[i] - w.left[i], 1e-12);
}

TEST(DrenyxBT, StageCountsFollowTheCoefficients)
{
    // The expected values fit 3 + 32c with c held to 0..1: 0.8 gives 28.6, rounded up to 29
    // stages, and 0.2 to the fourth, 0.0016, gives 3.0512.
    EXPECT_EQ(static_cast<int>(std::ceil(DrenyxBT::stageCount(0.8))), 29);
    EXPECT_NEAR(DrenyxBT::stageCount(std::pow(0.2f, 4.0)), 3.0512, 1e-4);
    // Controls typed beyond the range keep the count inside the chain.
    EXPECT_EQ(DrenyxBT::stageCount(5.0), 35.0);
    EXPECT_EQ(DrenyxBT::stageCount(std::nan("")), 3.0);
    Seeded<DrenyxBT::DrenyxBT> fx;
    fx.setParameter(DrenyxBT::kHiFreq, 3.0f);
    const std::vector<double> signal = testSignal(50);
    runDouble(fx, signal, signal);
    // With at most 35 stages the last index in use is 34, so index 35 must still hold its initial
    // zero.
    EXPECT_EQ(fx.self().stageState[0][35], 0.0);
}

// Mid and Low are off, so any part of the signal that reached those bands would be missing from
// the output.
TEST(DrenyxBT, ZeroCoefficientPassesTheWholeInputAsTop)
{
    const std::vector<double> signal = testSignal(100);
    Seeded<DrenyxBT::DrenyxBT> fx;
    fx.setParameter(DrenyxBT::kHiFreq, 0.0f);
    fx.setParameter(DrenyxBT::kMid, 0.0f);
    fx.setParameter(DrenyxBT::kLow, 0.0f);
    EXPECT_LT(maxError(runDouble(fx, signal, signal).left, signal), 1e-12);
}

TEST(CurveAndToneEqualisers, FrameBehaviour)
{
    const std::vector<double> signal = testSignal(64);
    expectFloatIsTheDoubleDithered<Glavumoam::Glavumoam>(signal, Side::left);
    expectFloatIsTheDoubleDithered<FyltBT::FyltBT>(signal, Side::right);
    expectFloatIsTheDoubleDithered<DrenyxBT::DrenyxBT>(signal, Side::left);
    expectSeedsStepOncePerFrame<Glavumoam3::Glavumoam3>(signal);
}

// FyltBT's bottom crossover at its lowest holds each block for 10,000 frames: below 44.1 kHz
// the curve through its last three blocks went on sounding long after the input (1.1 s after
// full-scale noise at 22.05 kHz still at -17 dBFS, where 48 kHz is silent by then).
TEST(FyltBTLowestCrossover, FallsSilentAfterTheInputAtLowRatesAsAt48kHz)
{
    const HostSetting setting{0.0f, {{0, 0.864f}, {1, 0.0f}, {2, 0.938f}, {3, 0.053f}, {4, 0.173f}}};
    for (const float rate : {22050.0f, 24000.0f, 48000.0f})
    {
        // Three blocks of 10,000 frames last 1.36 s at 22.05 kHz and 1.25 s at 24 kHz, beyond the
        // 1.1 s point, but only 0.63 s at 48 kHz.
        const NoiseThenSilence result = noiseThenSilence("FyltBT", rate, setting, 1.0, 1.2);
        ASSERT_TRUE(result.finite) << rate;
        EXPECT_LT(decibels(result.endRms), -80.0) << "FyltBT at " << rate << " Hz, 1.1 s after the input";
    }
}
} // namespace
} // namespace taviromnivar::testing
