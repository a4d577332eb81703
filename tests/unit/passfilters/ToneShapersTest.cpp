/*
 * Checks three filters with shared test helpers: first their records, parameter texts and typed
 * values from tables, then seeds, dither and in-place processing spread over the three, then the
 * sound of each on its own. The signal tests build a Seeded instance, set its parameters before
 * the first sample, render a constant or a test signal and compare. Settings that should leave the
 * signal alone are held to exact equality, settled or limited output to a tolerance or bound. Each
 * setting gets a new instance, so no earlier samples leak into a comparison.
 */
#include "host/effects/passfilters/GiaskPlolt.h"
#include "host/effects/passfilters/GrugoalmZhos.h"
#include "host/effects/passfilters/TrekDweivik.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"GiaskPlolt",
     "Filter",
     287,
     true,
     2,
     "2022-11-21",
     {},
     "GiaskPlolt is the tone control from GiaskFleikvork."},
    {"GrugoalmZhos",
     "Filter",
     248,
     true,
     1,
     "2026-08-16",
     {"Recommended", "Latest"},
     "GrugoalmZhos is a special kind of highpass."},
    {"TrekDweivik",
     "Filter",
     270,
     true,
     2,
     "2023-11-26",
     {"Latest"},
     "TrekDweivik uses a variation on the Hoamyn algorithm to tighten sub-lows."},
};

TEST(ToneShapers, RecordsDocumentationAndParameters)
{
    expectRecords(kRecords);
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
    const ParamCase params[] = {
        {"GiaskPlolt", 0, "Lean/Ft", "", 1.0f, "  1.0000", true},
        {"GiaskPlolt", 1, "Depth", "taps", 0.0f, "  3.0000", true},
        {"GrugoalmZhos", 0, "Freq", "", 0.5f, "  0.5000", true},
        {"TrekDweivik", 0, "Trim", "", 0.3f, "  0.3000", true},
        {"TrekDweivik", 1, "Steep", "", 0.5f, "  0.5000", true},
    };
    expectParameters(params);
    // Depth shows whole taps on a scale of 3 + 29 x value: 0.5 gives 17.5, shown as 17, and 1.0
    // gives 32.
    const DisplayCase displays[] = {{"GiaskPlolt", 1, 0.5f, " 17.0000"}, {"GiaskPlolt", 1, 1.0f, " 32.0000"}};
    expectDisplays(displays);
    // Typed taps are turned back with 0.1 to spare, so that truncation cannot lose one: 17 becomes
    // 14.1 / 29, which reads as 17.1 and shows 17 again. Depth is held to 0..1 here, but the 3
    // typed for Freq is kept as it is.
    const TypedCase typed[] = {
        {"GiaskPlolt", 1, "17", true, 14.1f / 29.0f}, {"GiaskPlolt", 1, "40", true, 1.0f},
        {"GiaskPlolt", 1, "-5", true, 0.0f},          {"GiaskPlolt", 0, "0", true, 0.5f},
        {"GrugoalmZhos", 0, "3", true, 3.0f},         {"TrekDweivik", 1, "0.75", true, 0.75f},
    };
    expectTypedTexts(typed, 0.3f);
}

TEST(ToneShapers, Frame)
{
    const std::vector<double> signal = testSignal(64);
    expectSeedsStepOncePerFrame<GiaskPlolt::GiaskPlolt>(signal);
    expectFloatIsTheDoubleDithered<GiaskPlolt::GiaskPlolt>(signal, Side::left);
    expectFloatIsTheDoubleDithered<TrekDweivik::TrekDweivik>(signal, Side::right);
    expectInPlaceMatchesSeparate<GrugoalmZhos::GrugoalmZhos>(signal);
}

TEST(GiaskPlolt, DefaultsAverageTheLastFourSamples)
{
    Seeded<GiaskPlolt::GiaskPlolt> fx;
    const std::vector<double> out = runMono(fx, constant(10, 0.25));
    const double step = 1.1920928955078125e-07;
    // The sum runs in whole steps of 2^-23, where 0.25 is 2097152. Four samples over a divisor of
    // 3 give 8388608 / 3 = 2796202, plus 1, so a constant comes out at about 4/3 of its level. The
    // first frame has only one sample in the sum: 699050 + 1.
    EXPECT_DOUBLE_EQ(out[9], static_cast<double>(4 * 2097152 / 3 + 1) * step);
    EXPECT_DOUBLE_EQ(out[0], static_cast<double>(2097152 / 3 + 1) * step);
}

TEST(GiaskPlolt, CentrePassesAndLeanSubtracts)
{
    const std::vector<double> x = testSignal(300);
    Seeded<GiaskPlolt::GiaskPlolt> centre;
    centre.setParameter(GiaskPlolt::kLeanFt, 0.5f);
    EXPECT_EQ(runMono(centre, x), x);
    Seeded<GiaskPlolt::GiaskPlolt> lean;
    lean.setParameter(GiaskPlolt::kLeanFt, 0.0f);
    lean.setParameter(GiaskPlolt::kDepth, 1.0f);
    const std::vector<double> out = runMono(lean, constant(2000, 0.3));
    // At Depth 1 the sum holds 33 samples and is divided by 32, and Lean 0 subtracts it from the
    // input: 0.3 - 0.309375 = -0.009375.
    EXPECT_NEAR(out.back(), 0.3 - 0.3 * 33.0 / 32.0, 1e-6);
}

TEST(GiaskPlolt, LoudInputsSaturateInsteadOfWrapping)
{
    Seeded<GiaskPlolt::GiaskPlolt> fx;
    fx.setParameter(GiaskPlolt::kDepth, 1.0f);
    // 300 x 2^23 is about 2.5e9, beyond the largest 32-bit signed integer (about 2.1e9); a wrapped
    // value would turn negative and fail the check below.
    const std::vector<double> out = runMono(fx, constant(400, 300.0));
    for (const double v : out) EXPECT_GT(v, 0.0);
    Seeded<GiaskPlolt::GiaskPlolt> negativeDepth;
    negativeDepth.setParameter(GiaskPlolt::kDepth, -1.0f);
    for (const double v : runMono(negativeDepth, testSignal(100))) ASSERT_TRUE(std::isfinite(v));
}

TEST(GrugoalmZhos, ZeroFreqPassesTheInput)
{
    Seeded<GrugoalmZhos::GrugoalmZhos> fx;
    fx.setParameter(GrugoalmZhos::kFreq, 0.0f);
    const std::vector<double> x = testSignal(200);
    EXPECT_EQ(runMono(fx, x), x);
}

TEST(GrugoalmZhos, TheConstantIsLargelyRemoved)
{
    Seeded<GrugoalmZhos::GrugoalmZhos> fx;
    fx.setParameter(GrugoalmZhos::kFreq, 1.0f);
    const std::vector<double> out = runMono(fx, constant(5000, 0.1));
    EXPECT_LT(std::fabs(out.back()), 0.02);
}

TEST(GrugoalmZhos, SeedsAreKeptApart)
{
    Seeded<GrugoalmZhos::GrugoalmZhos> fx(44100.0f, 5u, 9u);
    runDouble(fx, testSignal(3));
    uint32 l = 5u, r = 9u;
    for (int i = 0; i < 3; ++i)
    {
        l = stepSeed(l);
        r = stepSeed(r);
        // Unsigned subtraction wraps, so the two differences measure the gap both ways round. If
        // either is below 2^30, a quarter of the range, the right seed takes an extra step.
        if (l - r < 1073741824u || r - l < 1073741824u) r = stepSeed(r);
    }
    EXPECT_EQ(fx.seedL(), l);
    EXPECT_EQ(fx.seedR(), r);
}

TEST(TrekDweivik, NoGainPassesTheInputAndTheCutIsBounded)
{
    Seeded<TrekDweivik::TrekDweivik> fx;
    fx.setParameter(TrekDweivik::kTrim, 0.0f);
    fx.setParameter(TrekDweivik::kSteep, 0.0f);
    const std::vector<double> x = testSignal(200);
    EXPECT_EQ(runMono(fx, x), x);
    Seeded<TrekDweivik::TrekDweivik> strong;
    strong.setParameter(TrekDweivik::kTrim, 1.0f);
    strong.setParameter(TrekDweivik::kSteep, 1.0f);
    const std::vector<double> in = constant(3000, 0.9);
    const std::vector<double> out = runMono(strong, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_LE(std::fabs(out[i] - in[i]), 4.0) << i;
}

TEST(TrekDweivik, TypedValuesBeyondTheRangeActAsItsEnds)
{
    const std::vector<double> x = testSignal(300);
    Seeded<TrekDweivik::TrekDweivik> typed;
    // setParameter is given values outside 0..1 on purpose; the exact match with the instance set
    // to 1.0 shows that processing limits them.
    typed.setParameter(TrekDweivik::kSteep, 3.0f);
    typed.setParameter(TrekDweivik::kTrim, 10.0f);
    Seeded<TrekDweivik::TrekDweivik> ends;
    ends.setParameter(TrekDweivik::kSteep, 1.0f);
    ends.setParameter(TrekDweivik::kTrim, 1.0f);
    EXPECT_EQ(runMono(typed, x), runMono(ends, x));
}
} // namespace
} // namespace taviromnivar::testing
