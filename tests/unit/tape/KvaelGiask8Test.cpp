/*
 * Tests a nine-control tape effect together with HeldClip, the clip stage taken from the shared
 * tape code. HeldClip is stepped by hand with known values, while the effect is run as a whole on
 * noise. The two meet in the output test, which holds the effect to the same threshold that the
 * clip approaches.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/KvaelGiask8.h"
#include "host/effects/tape/TapeMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Tape8 = KvaelGiask8::KvaelGiask8;

// Parameter indices for makeAt; Input must stay 0, HeadFrq 7 and Output 8 to agree with the table
// below.
enum
{
    kInput,
    kTilt,
    kShape,
    kFlutter,
    kFlutSpd,
    kBias,
    kHeadBmp,
    kHeadFrq,
    kOutput
};

// The range is half open and cut off at the end of v. NaN values do not raise the peak, so
// finiteness needs its own check.
double peakOf(const std::vector<double>& v, std::size_t from, std::size_t to)
{
    double m = 0.0;
    for (std::size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

TEST(KvaelGiask8, RecordAndParameters)
{
    const RecordCase record[] = {
        {"KvaelGiask8",
         "Tape",
         419,
         true,
         9,
         "2024-09-22",
         {},
         "KvaelGiask8 is Tavirro tape emulation with gain staging, bias and optimized Flukalm!"}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {
        {"KvaelGiask8", 0, "Input", "", 0.5f, "  0.5000", true},
        {"KvaelGiask8", 7, "HeadFrq", "hz", 0.5f, " 68.7500", true},
        {"KvaelGiask8", 8, "Output", "", 0.5f, "  0.5000", true},
    };
    expectParameters(params);
}

TEST(HeldClip, AConstantTwoSettlesBelowTheThreshold)
{
    tape::HeldClip clip;
    // A loud input is eased in: the gaps to the threshold are 0.1842, 0.0355 and 0.0068, each
    // about 0.19 of the one before. The leading 0 is the empty state, as output runs one step
    // behind input.
    const double expected[] = {0.0, 0.770833, 0.919479, 0.948144};
    for (const double e : expected) EXPECT_NEAR(clip.step(2.0), e, 1e-6);
    double last = 0.0;
    for (int i = 0; i < 200; ++i)
    {
        last = clip.step(2.0);
        // Checked on every step, because the approach must come from below without overshooting
        // once.
        ASSERT_LT(last, 0.9549925859);
    }
    EXPECT_NEAR(last, 0.954992, 1e-6);
    // Quiet samples pass one sample late.
    tape::HeldClip fresh;
    // A new clip is needed, since the first still holds a loud value. Each call returns what the
    // previous one was given, and the exact comparison shows that quiet values are not altered.
    EXPECT_EQ(fresh.step(0.5), 0.0);
    EXPECT_EQ(fresh.step(-0.25), 0.5);
    EXPECT_EQ(fresh.step(0.0), -0.25);
}

TEST(KvaelGiask8, OutputStaysUnderTheClip)
{
    auto fx = makeAt<Tape8>(96000.0f, {{kInput, 1.0f}, {kOutput, 1.0f}});
    std::vector<double> hot = noise(5000, 21u);
    // Four times the noise, with Input and Output at full, drives the clip as hard as the
    // controls' normal range allows.
    for (double& v : hot) v *= 4.0;
    const Stereo<double> out = runDouble(*fx, hot);
    EXPECT_LT(peakOf(out.left, 0, out.size()), 0.9549925859);
}

TEST(KvaelGiask8, FullOverbiasFadesToSilence)
{
    auto fx = makeAt<Tape8>(44100.0f, {{kBias, 1.0f}, {kHeadBmp, 0.0f}, {kFlutter, 0.0f}});
    const Stereo<double> out = runDouble(*fx, noise(3000, 11u));
    // Only the last 1000 frames count, which gives the overbias 2000 frames to close.
    EXPECT_LT(peakOf(out.left, 2000, 3000), 1e-3);
}

TEST(KvaelGiask8, ANonNumberInputDoesNotStickInTheState)
{
    auto fx = makeAt<Tape8>(44100.0f);
    std::vector<double> in = noise(3000, 17u);
    in[1] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(*fx, in);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    // Guards against a recovery that leaves the effect silent, which the finite check would
    // accept.
    EXPECT_GT(peakOf(out.left, 2000, 3000), 0.01);
}

TEST(KvaelGiask8, FrameConventions)
{
    expectNoFramesChangeNothing<Tape8>();
    expectInPlaceMatchesSeparate<Tape8>(noise(64, 3u));
    expectFloatIsTheDoubleDithered<Tape8>(noise(64, 3u), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
