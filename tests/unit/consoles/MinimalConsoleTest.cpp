/*
 * Feeds short runs of samples to six small console effects and compares the results with curves
 * computed here or with stored numbers. Three pairs are covered: plain sine and arcsine, a
 * polynomial pair, and a sine and arcsine pair with a filter stage ahead of the curve. The filter
 * runs only when the sample rate is high enough, so the same classes are tested both as bare
 * curves and as filters with history. Later tests cover near-silent input, a block without frames
 * and non-finite samples. Seeded instances make the values that replace silence predictable.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/consoles/DugiakGriasox2Krizz.h"
#include "host/effects/consoles/DugiakGriasox2Kvoashaeng.h"
#include "host/effects/consoles/DugiakGriasox3Krizz.h"
#include "host/effects/consoles/DugiakGriasox3Kvoashaeng.h"
#include "host/effects/consoles/DugiakGriasoxKrizz.h"
#include "host/effects/consoles/DugiakGriasoxKvoashaeng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;

constexpr double kHalfPi = 1.5707963267948966;

// Builds a new instance for each call, so no filter history passes from one case to the next and
// the first output depends on this input alone.
template <class Effect> double curveOf(double x, float rate = 44100.0f)
{
    Seeded<Effect> fx(rate);
    return runDouble(fx, {x}).left[0];
}

// Expected outputs for one input. A 0.0 in the two polynomial fields means that the row is not
// checked for that pair; it is not an expected output.
struct CurveCase
{
    double input;
    double sine, arcsine, polyChannel, polyBuss, limitedSine;
};

TEST(MinimalConsoles, CurvesOfEverySample)
{
    const double heldSine = std::sin(1.57079633);
    // The last column differs from the plain sine only beyond about 1.5708: an input of 2.0 gives
    // sin(2.0), about 0.909, on the plain channel but 1.0 on the held one. The arcsine column
    // stays at plus or minus half pi from a magnitude of 1 upward.
    const CurveCase cases[] = {
        {0.5, std::sin(0.5), std::asin(0.5), 0.4846172407269478, 0.53570556640625, std::sin(0.5)},
        {-0.25, std::sin(-0.25), std::asin(-0.25), -0.24805448950792197, -0.2540322542190552,
         std::sin(-0.25)},
        {1.0, std::sin(1.0), kHalfPi, 0.0, 0.0, std::sin(1.0)},
        {2.0, std::sin(2.0), kHalfPi, 1.220703125, 32.0, heldSine},
        {-1.5, std::sin(-1.5), -kHalfPi, -1.1334264501929283, -5.56219482421875, std::sin(-1.5)},
        {-3.0, std::sin(-3.0), -kHalfPi, 0.0, 0.0, -heldSine},
    };
    for (const CurveCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_DOUBLE_EQ(curveOf<DugiakGriasoxKvoashaeng::DugiakGriasoxKvoashaeng>(c.input), c.sine);
        EXPECT_EQ(curveOf<DugiakGriasoxKrizz::DugiakGriasoxKrizz>(c.input), c.arcsine);
        if (c.polyChannel != 0.0)
        {
            EXPECT_DOUBLE_EQ(curveOf<DugiakGriasox3Kvoashaeng::DugiakGriasox3Kvoashaeng>(c.input),
                             c.polyChannel);
            EXPECT_DOUBLE_EQ(curveOf<DugiakGriasox3Krizz::DugiakGriasox3Krizz>(c.input), c.polyBuss);
        }
        // At 44.1 and 48 kHz the 30 kHz stage is inactive: the filtered pair follows the
        // plain curves, the channel's sine held beyond 1.57079633.
        for (float rate : {44100.0f, 48000.0f})
        {
            EXPECT_EQ(curveOf<DugiakGriasox2Krizz::DugiakGriasox2Krizz>(c.input, rate), c.arcsine);
            EXPECT_DOUBLE_EQ(curveOf<DugiakGriasox2Kvoashaeng::DugiakGriasox2Kvoashaeng>(c.input, rate),
                             c.limitedSine);
        }
    }
}

TEST(MinimalConsoles, SilenceComesOutAsTheGuardValue)
{
    Seeded<DugiakGriasoxKvoashaeng::DugiakGriasoxKvoashaeng> channel;
    const Stereo<double> a = runDouble(channel, {0.0, -0.0});
    EXPECT_DOUBLE_EQ(a.left[0], std::sin(guardValue(kSeedL)));
    // The second right sample expects the right seed advanced once, so the generator has to step
    // exactly once per frame.
    EXPECT_DOUBLE_EQ(a.right[1], std::sin(guardValue(advancedBy(kSeedR, 1))));
    EXPECT_GT(a.left[1], 0.0);

    Seeded<DugiakGriasox3Krizz::DugiakGriasox3Krizz> buss;
    const Stereo<double> b = runDouble(buss, {0.0});
    EXPECT_GT(b.left[0], 0.0);
    EXPECT_LT(b.left[0], 5.1e-8);

    // A magnitude of exactly 1.18e-23 is not replaced.
    Seeded<DugiakGriasoxKrizz::DugiakGriasoxKrizz> edge;
    // Both signs sit right on the limit, so a comparison that included the limit would replace
    // them and fail here.
    const Stereo<double> c = runDouble(edge, {1.18e-23}, {-1.18e-23});
    EXPECT_EQ(c.left[0], std::asin(1.18e-23));
    EXPECT_EQ(c.right[0], std::asin(-1.18e-23));
}

struct FilteredCase
{
    const char* name;
    double a0, b1, b2;
    double out[4]; // a step of 0.5 at 96 kHz
};

// Checks settings first, then sound. Slot 0 is 30000 / 96000 = 0.3125 and slot 1 is q; slots 2 to
// 6 hold the low-pass coefficients. With K = tan(pi × 0.3125), about 1.4966, and q 0.618, a0 is K²
// / (1 + K/q + K²), about 0.3956. The first channel output is then sin(0.3956 × 0.5), about
// 0.1965, which shows that the filter comes before the curve.
template <class Effect> void checkFilteredAt96k(const FilteredCase& c, double q)
{
    SCOPED_TRACE(c.name);
    Seeded<Effect> fx(96000.0f);
    const Stereo<double> y = runDouble(fx, {0.5, 0.5, 0.5, 0.5});
    EXPECT_EQ(fx.filterStage[0], 0.3125);
    EXPECT_EQ(fx.filterStage[1], q);
    EXPECT_DOUBLE_EQ(fx.filterStage[2], c.a0);
    EXPECT_DOUBLE_EQ(fx.filterStage[3], 2.0 * c.a0);
    EXPECT_DOUBLE_EQ(fx.filterStage[4], c.a0);
    EXPECT_DOUBLE_EQ(fx.filterStage[5], c.b1);
    EXPECT_DOUBLE_EQ(fx.filterStage[6], c.b2);
    // Sample 0 uses a0 alone, while samples 1 and 2 bring in the one-frame and two-frame history,
    // so a wrong feedback sign or a swapped delay shows up here.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(y.left[static_cast<std::size_t>(i)], c.out[i], 1e-13) << i;
        EXPECT_EQ(y.right[static_cast<std::size_t>(i)], y.left[static_cast<std::size_t>(i)]);
    }
}

TEST(MinimalConsoles, FilteredPairRunsItsStageAbove60k)
{
    checkFilteredAt96k<DugiakGriasox2Kvoashaeng::DugiakGriasox2Kvoashaeng>(
        {"channel",
         0.3956324646419808,
         0.43799465873480253,
         0.1445351998331209,
         {0.19652862106910501, 0.48538742871397544, 0.5147320545472317, 0.4628361672500057}},
        0.6180339887498949);
    checkFilteredAt96k<DugiakGriasox2Krizz::DugiakGriasox2Krizz>(
        {"buss",
         0.5378021679033457,
         0.5953871283308938,
         0.5558215432824889,
         {0.2722519100917352, 0.7031228213704982, 0.5718209495578497, 0.404986386135255}},
        1.618033988749895);
}

TEST(MinimalConsoles, FilteredPairGateLiesAt60001Hz)
{
    // 30000 / 60000 = 0.5 leaves the stage out; 30000 / 60002 lies below 0.49999.
    Seeded<DugiakGriasox2Krizz::DugiakGriasox2Krizz> at60k(60000.0f);
    EXPECT_EQ(runDouble(at60k, {0.5}).left[0], std::asin(0.5));
    Seeded<DugiakGriasox2Krizz::DugiakGriasox2Krizz> above(60002.0f);
    // This close to half the sample rate, the first-sample gain is only about 0.00003 below 1, so
    // the test asks for any difference at all.
    EXPECT_NE(runDouble(above, {0.5}).left[0], std::asin(0.5));
}

TEST(MinimalConsoles, ABlockOfNoFramesStillSetsTheFilterUp)
{
    Seeded<DugiakGriasox2Kvoashaeng::DugiakGriasox2Kvoashaeng> fx(96000.0f);
    runDouble(fx, {0.3, -0.2});
    // The eight values after the seven settings are the filter's memory. New settings must leave
    // them bit for bit as they were, or a rate change would disturb the running signal.
    double history[8];
    std::memcpy(history, fx.filterStage + 7, sizeof history);
    fx.sampleRate = 88200.0f;
    runEmpty(fx);
    EXPECT_EQ(fx.filterStage[0], 30000.0 / 88200.0);
    EXPECT_EQ(std::memcmp(history, fx.filterStage + 7, sizeof history), 0);
}

TEST(MinimalConsoles, ANonFiniteSampleDoesNotStayInTheFilter)
{
    Seeded<DugiakGriasox2Kvoashaeng::DugiakGriasox2Kvoashaeng> fx(96000.0f);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> y =
        runDouble(fx, {0.2, nan, 0.2, 0.2}, {0.2, std::numeric_limits<double>::infinity(), 0.2, 0.2});
    // The bad frame itself may come out as NaN, but the feedback must not keep it: one NaN left in
    // the history would spoil every later output.
    EXPECT_TRUE(std::isnan(y.left[1]));
    for (std::size_t i : {2u, 3u})
    {
        EXPECT_TRUE(std::isfinite(y.left[i]));
        EXPECT_TRUE(std::isfinite(y.right[i]));
    }
}
} // namespace
} // namespace taviromnivar
