/*
 * Exercises a ten-control tape effect by switching most stages off and watching what the remaining
 * ones do to a constant, an impulse or noise. The local peakOf helper measures a chosen stretch of
 * the output, so a test can skip a fade or find when a delayed impulse arrives. The record test
 * reads the catalogue without running any sound.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/KvaelGiask7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Tape7 = KvaelGiask7::KvaelGiask7;

// Passed to makeAt as parameter indices. The ten entries run from 0 to 9 and must agree with the
// effect's own numbering.
enum
{
    kEncAmt,
    kEncFreq,
    kTapeDrv,
    kFlutter,
    kFlutSpd,
    kBias,
    kHeadBmp,
    kHeadFrq,
    kDecAmt,
    kDecFreq
};

// Looks at from up to but not including to, and stops early at the end of v. An empty stretch
// gives 0. A NaN is passed over, since std::max keeps m, so tests that care about one check
// isfinite separately.
double peakOf(const std::vector<double>& v, std::size_t from, std::size_t to)
{
    double m = 0.0;
    for (std::size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

TEST(KvaelGiask7, RecordAndParameters)
{
    const RecordCase record[] = {{"KvaelGiask7",
                                  "Tape",
                                  420,
                                  false,
                                  10,
                                  "2024-08-18",
                                  {},
                                  "KvaelGiask7 is Tavirro tape emulation with bias and Flukalm."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    // Four of the ten parameters are sampled here. HeadFrq at 0.5 shows 68.75, which fits 25 + 175
    // * 0.5^2.
    const ParamCase params[] = {
        {"KvaelGiask7", 0, "EncAmt", "", 0.5f, "  0.5000", true},
        {"KvaelGiask7", 2, "TapeDrv", "", 0.5f, "  0.5000", true},
        {"KvaelGiask7", 7, "HeadFrq", "hz", 0.5f, " 68.7500", true},
        {"KvaelGiask7", 9, "DecFreq", "", 0.5f, "  0.5000", true},
    };
    expectParameters(params);
    // 25 hz is the bottom of the range and gives 0.0. Index 10 is one past the last parameter.
    const TypedCase typed[] = {{"KvaelGiask7", 7, "25", true, 0.0f}, {"KvaelGiask7", 10, "1", false, 0.0f}};
    expectTypedTexts(typed, 0.3f);
}

TEST(KvaelGiask7, TheClipHoldsASampleAndEasesLoudOnesIn)
{
    // Everything but the clip stage switched off: quiet samples pass one sample late,
    // a loud steady value rises towards the threshold and stays below it.
    auto quiet =
        makeAt<Tape7>(44100.0f, {{kEncAmt, 0.0f}, {kFlutter, 0.0f}, {kHeadBmp, 0.0f}, {kDecAmt, 0.0f}});
    std::vector<double> in(400, 3.0);
    const Stereo<double> out = runDouble(*quiet, in);
    // The held sample is still 0 on the first frame, so nothing of the input may show yet.
    EXPECT_EQ(out.left[0], 0.0);
    EXPECT_LT(peakOf(out.left, 0, out.size()), 0.9549925859);
    // After 400 frames the output must be within about 0.005 of the threshold.
    EXPECT_GT(out.left[399], 0.95);
}

TEST(KvaelGiask7, FullOverbiasFadesToSilence)
{
    auto fx = makeAt<Tape7>(44100.0f, {{kBias, 1.0f}, {kHeadBmp, 0.0f}, {kFlutter, 0.0f}});
    const Stereo<double> out = runDouble(*fx, noise(3000, 11u));
    // The first 2000 frames are left for the fade; after that the peak must lie 60 dB below full
    // scale.
    EXPECT_LT(peakOf(out.left, 2000, 3000), 1e-3);
}

TEST(KvaelGiask7, FlutterAtFullDepthDelaysByUpToAHundredSamples)
{
    auto fx = makeAt<Tape7>(44100.0f, {{kFlutter, 1.0f}, {kFlutSpd, 0.0f}, {kHeadBmp, 0.0f}});
    std::vector<double> in(200, 0.0);
    in[0] = 0.5;
    const Stereo<double> out = runDouble(*fx, in);
    EXPECT_LT(peakOf(out.left, 0, 45), 1e-4);
    // The impulse from frame 0 has to arrive in samples 45 to 59, with next to nothing before.
    EXPECT_GT(peakOf(out.left, 45, 60), 0.05);
}

TEST(KvaelGiask7, ANonNumberInputDoesNotStickInTheState)
{
    auto fx = makeAt<Tape7>(48000.0f);
    std::vector<double> in = noise(3000, 13u);
    in[1] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    // Finite output alone could also be silence, so the signal must still be coming through long
    // after the bad sample.
    EXPECT_GT(peakOf(out.left, 2000, 3000), 0.01);
}

TEST(KvaelGiask7, FrameConventions)
{
    expectNoFramesChangeNothing<Tape7>();
    expectInPlaceMatchesSeparate<Tape7>(noise(64, 3u));
    expectFloatIsTheDoubleDithered<Tape7>(noise(64, 3u), Side::right);
}
} // namespace
} // namespace taviromnivar::testing
