/*
 * Checks two equalisers, BT and RKiafolt2, from their records and parameter texts down to the
 * samples they put out. The table tests hand arrays to shared helpers, while the sound tests build
 * a fresh Seeded instance, set a few controls and run a signal through runDouble. Exact equality
 * shows that a stage is out of the path, a long constant read at its last frame shows what settled
 * filters do to the lows, and an alternating signal shows the top of the spectrum.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/BT.h"
#include "host/effects/equalisers/EqualiserFrame.h"
#include "host/effects/equalisers/RKiafolt2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"BT", "Filter", 284, true, 8, "2022-11-21", {"Latest"}, "BT is just the EQ parts of RKiafolt."},
    {"RKiafolt2",
     "Filter",
     271,
     true,
     10,
     "2023-03-11",
     {"Latest"},
     "RKiafolt2 refines and optimizes RKiafolt, by request!"},
};

TEST(BandEqualiserRecords, EachEffectRegistersItsRecord)
{
    expectRecords(kRecords);
}

// The frequency displays fit a square on top of a floor. BassFrq at 0.4 gives 30 + 1570 * 0.16 =
// 281.2 and at 0.5 gives 422.5; TrebFrq at 0.4 gives 1 + 15 * 0.16 = 3.4 and at 0.5 gives 4.75.
const ParamCase kParamCases[] = {
    {"BT", 0, "Treble", "dB", 0.5f, "  0.0000", true},
    {"BT", 1, "Mid", "dB", 0.5f, "  0.0000", true},
    {"BT", 2, "Bass", "dB", 0.5f, "  0.0000", true},
    {"BT", 3, "Lowpass", "Khz", 1.0f, " 16.0000", true},
    {"BT", 4, "TrebFrq", "Khz", 0.4f, "  3.4000", true},
    {"BT", 5, "BassFrq", "hz", 0.4f, "281.2000", true},
    {"BT", 6, "Hipass", "hz", 0.0f, " 30.0000", true},
    {"BT", 7, "OutGain", "dB", 0.5f, "  0.0000", true},
    {"RKiafolt2", 3, "TrebFrq", "Khz", 0.5f, "  4.7500", true},
    {"RKiafolt2", 4, "BassFrq", "hz", 0.5f, "422.5000", true},
    {"RKiafolt2", 5, "LowCap", "", 1.0f, "  1.0000", true},
    {"RKiafolt2", 6, "HiCap", "", 0.0f, "  0.0000", true},
    {"RKiafolt2", 7, "Compres", "", 0.0f, "  0.0000", true},
    {"RKiafolt2", 8, "CompSpd", "", 0.0f, "  0.0000", true},
    {"RKiafolt2", 9, "Output", "", 0.33f, "  0.3300", true},
};

TEST(BandEqualiserParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParamCases);
}

// A typed text goes through the inverse of the display. On a scale of -12 to 12 dB the text 20
// gives (20 + 12) / 24, about 1.333, and 1600 Hz gives the root of (1600 - 30) / 1570, which is 1.
// A text that holds no number is refused.
const TypedCase kTyped[] = {
    {"BT", 0, "20", true, 32.0f / 24.0f}, // not limited to the range
    {"BT", 4, "0.5", true, 0.0f},         // below the floor stores 0
    {"BT", 5, "1600", true, 1.0f},        {"BT", 7, "-18", true, 0.0f},
    {"BT", 3, "abc", false, 0.0f},        {"RKiafolt2", 9, "0.75", true, 0.75f},
};

TEST(BandEqualiserParameters, TypedTextsMapBack)
{
    expectTypedTexts(kTyped, 0.125f);
}

TEST(BandShaper, UnityPassesAndFullBoostFlattens)
{
    // A delta of 0 must return the sample bit for bit, since the tests of flat bands below compare
    // exactly.
    EXPECT_EQ(equalisers::bandShaper(0.3, 0.0), 0.3);
    const double delta = std::pow(10.0, 6.0 / 20.0) - 1.0;
    EXPECT_NEAR(delta, 0.99526, 1e-5);
    // At this boost y is about 3.99, far past the peak of the sine, so the curve is held at 1. The
    // result is the blend of y, weighted 1 - delta, with that 1, weighted delta: about 0.019 +
    // 0.995 = 1.014 for an input of 2.
    const double y = 2.0 * (delta + 1.0);
    EXPECT_NEAR(equalisers::bandShaper(2.0, delta), (1.0 - delta) * y + delta, 1e-12);
    // A cut blends in a curve that falls away near zero; the sign follows the sample.
    const double cut = std::pow(10.0, -6.0 / 20.0) - 1.0;
    EXPECT_LT(equalisers::bandShaper(-0.5, cut), 0.0);
    EXPECT_NEAR(equalisers::bandShaper(-0.5, cut), -equalisers::bandShaper(0.5, cut), 1e-15);
}

TEST(BT, DefaultsPassTheGuardedInputUnchanged)
{
    const std::vector<double> signal = testSignal(300);
    Seeded<BT::BT> fx;
    const Stereo<double> out = runDouble(fx, signal, signal);
    EXPECT_EQ(out.left, signal);
    EXPECT_EQ(out.right, signal);
}

TEST(BT, CornersAloneChangeNothingWhileTheBandsAreFlat)
{
    const std::vector<double> signal = testSignal(300);
    Seeded<BT::BT> fx;
    // Moved corners would show in the output if a flat band still split and summed the signal with
    // rounding, hence the exact comparison.
    fx.setParameter(BT::kTrebFrq, 0.9f);
    fx.setParameter(BT::kBassFrq, 0.1f);
    EXPECT_EQ(runDouble(fx, signal, signal).left, signal);
}

TEST(BT, HipassSwitchesOnJustAboveItsFloor)
{
    const std::vector<double> dc(2000, 0.5);
    Seeded<BT::BT> off;
    off.setParameter(BT::kHipass, 0.0f);
    // At 0 the display reads 30 Hz, yet the constant comes out exactly as it went in: the stage is
    // skipped, because a highpass running at 30 Hz would pull the constant towards zero within
    // these 2000 frames.
    EXPECT_EQ(runDouble(off, dc, dc).left, dc);
    Seeded<BT::BT> on;
    on.setParameter(BT::kHipass, 0.5f);
    const Stereo<double> out = runDouble(on, dc, dc);
    EXPECT_LT(std::fabs(out.left.back()), 0.01); // DC is removed
}

TEST(BT, BassBoostLiftsLowsAndOutGainScales)
{
    const std::vector<double> dc(20000, 0.1);
    Seeded<BT::BT> boost;
    boost.setParameter(BT::kBass, 1.0f);
    const double lifted = runDouble(boost, dc, dc).left.back();
    // Once settled the whole constant is bass, shaped by the boost's sine curve.
    EXPECT_NEAR(lifted, equalisers::bandShaper(0.1, std::pow(10.0, 6.0 / 20.0) - 1.0), 1e-6);
    Seeded<BT::BT> gain;
    gain.setParameter(BT::kOutGain, 1.0f);
    // Full OutGain is 18 dB, a factor of about 7.943, so 0.1 becomes about 0.794. With the bands
    // flat no filter has to settle, which allows the tight tolerance.
    EXPECT_NEAR(runDouble(gain, dc, dc).left.back(), 0.1 * std::pow(10.0, 18.0 / 20.0), 1e-12);
}

TEST(BT, LowpassDullsAnAlternatingSignal)
{
    std::vector<double> nyquist(400);
    // The sign flips on every frame, which is the highest frequency a sample rate can carry.
    for (std::size_t i = 0; i < nyquist.size(); ++i) nyquist[i] = (i % 2 == 0) ? 0.5 : -0.5;
    Seeded<BT::BT> fx;
    fx.setParameter(BT::kLowpass, 0.0f);
    const Stereo<double> out = runDouble(fx, nyquist, nyquist);
    // The five alternating stages each see a constant, so only the last two poles dull it.
    EXPECT_LT(std::fabs(out.left.back()), 0.45);
}

TEST(BT, FrameBehaviour)
{
    const std::vector<double> signal = testSignal(64);
    expectSeedsStepOncePerFrame<BT::BT>(signal);
    expectNoFramesChangeNothing<BT::BT>();
    expectFloatIsTheDoubleDithered<BT::BT>(signal, Side::left);
}

TEST(RKiafolt2, DefaultsOnlyScaleByTheOutputLevel)
{
    const std::vector<double> signal = testSignal(200);
    Seeded<RKiafolt2::RKiafolt2> fx;
    const Stereo<double> out = runDouble(fx, signal, signal);
    // The float is widened before it is multiplied by 3, so that the level has the same bits as
    // the effect's own and the products can be compared exactly. Rounding 0.33 as a double instead
    // would give another last digit.
    const double level = static_cast<double>(0.33f) * 3.0;
    EXPECT_EQ(level, 0.9900000393390656);
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_EQ(out.left[i], signal[i] * level) << i;
}

TEST(RKiafolt2, FullOutputIsASineClipper)
{
    const std::vector<double> signal = {0.05, 0.1, -0.2, 0.5, -1.5};
    Seeded<RKiafolt2::RKiafolt2> fx;
    fx.setParameter(RKiafolt2::kOutput, 1.0f);
    const Stereo<double> out = runDouble(fx, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        // Full output multiplies by 3, clamps to the range -1 to 1 and takes the sine of a quarter
        // turn. An input of 0.1 becomes 0.3 and then about 0.454, while 0.5 becomes 1.5, is
        // clamped to 1 and comes out at practically 1.
        const double c = std::max(-1.0, std::min(1.0, signal[i] * 3.0));
        EXPECT_NEAR(out.left[i], std::sin(c * 1.57079633), 1e-15) << i;
    }
}

TEST(RKiafolt2, HiCapAloneRemovesDC)
{
    const std::vector<double> dc(20000, 0.5);
    Seeded<RKiafolt2::RKiafolt2> fx;
    fx.setParameter(RKiafolt2::kHiCap, 0.3f);
    EXPECT_LT(std::fabs(runDouble(fx, dc, dc).left.back()), 1e-6);
}

TEST(RKiafolt2, CompressorTogglesAlternationOnlyWhileItRuns)
{
    // An odd number of frames matters here: a flag that flips once per frame ends up true after
    // three, but would be back at false after two or four.
    const std::vector<double> signal = testSignal(3);
    Seeded<RKiafolt2::RKiafolt2> off;
    runDouble(off, signal, signal);
    EXPECT_FALSE(off.self().alternate);
    Seeded<RKiafolt2::RKiafolt2> on;
    on.setParameter(RKiafolt2::kCompres, 1.0f);
    const Stereo<double> out = runDouble(on, signal, signal);
    EXPECT_TRUE(on.self().alternate);
    for (double v : out.left) EXPECT_TRUE(std::isfinite(v));
}

TEST(RKiafolt2, CompressorEvensOutLevels)
{
    std::vector<double> loud(40000);
    for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = 0.8 * std::sin(static_cast<double>(i) * 0.05);
    Seeded<RKiafolt2::RKiafolt2> fx;
    fx.setParameter(RKiafolt2::kCompres, 0.5f);
    // A third cancels the output stage's factor of 3, so the peak measured is the compressor's own
    // level.
    fx.setParameter(RKiafolt2::kOutput, 1.0f / 3.0f);
    const Stereo<double> out = runDouble(fx, loud, loud);
    double peak = 0.0;
    // The first 30000 frames are left out to let the compressor settle. The remaining 10000 hold
    // about 80 periods of the tone, enough to catch its peak.
    for (std::size_t i = 30000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out.left[i]));
    EXPECT_GT(peak, 0.05);
    EXPECT_LT(peak, 3.0);
}
} // namespace
} // namespace taviromnivar::testing
