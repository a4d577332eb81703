// The sine-stage chain and the box-filtered distortion: the number of stages a rate
// and depth give, the mix, and the first frames through the boxes, worked by hand.
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/Hoamyn.h"
#include "host/effects/saturation/SquareSineCommon.h"
#include "host/effects/saturation/TialtNim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// The first output of a fresh chain of n stages at Drive 1: each stage gives half the
// sine of minus what it is fed, and an odd count is inverted back.
double freshChain(double x, int n)
{
    for (int k = 0; k < n; ++k) x = std::sin(0.0 - x) * 0.5;
    return n % 2 == 1 ? -x : x;
}

struct StageCase
{
    float rate;
    float depth;
    int stages;
};

TEST(Hoamyn, StageCountsFollowDepthAndRate)
{
    const StageCase cases[] = {
        {44100.0f, 1.0f, 33},    {48000.0f, 1.0f, 34},  {88200.0f, 1.0f, 46},  {96000.0f, 1.0f, 48},
        {176400.0f, 1.0f, 65},   {192000.0f, 1.0f, 67}, {384000.0f, 1.0f, 95}, {44100.0f, 0.26f, 3},
        {48000.0f, 0.26f, 3},    {96000.0f, 0.26f, 4},  {192000.0f, 0.26f, 5}, {44100.0f, 0.0f, 1},
        {1000000.0f, 1.0f, 101}, // the chain holds 101 stages and uses no more
        {44100.0f, 3.0f, 101},
    };
    for (const StageCase& c : cases)
    {
        auto fx = fresh<Hoamyn::Hoamyn>(c.rate, {{0, 1.0f}, {1, c.depth}});
        const double out = runMono(fx, {0.5})[0];
        EXPECT_LT(relativeError(out, freshChain(0.5, c.stages)), 1e-12) << c.rate << " " << c.depth;
        EXPECT_GT(relativeError(out, freshChain(0.5, c.stages + 1)), 1e-3) << c.rate << " " << c.depth;
    }
}

TEST(Hoamyn, DriveAndMix)
{
    const std::vector<double> in = {0.3, -0.8, 0.05, 1.2};
    // No drive: every stage gives 0, and the default mix is all processed signal.
    auto silent = fresh<Hoamyn::Hoamyn>(44100.0f, {{0, 0.0f}});
    EXPECT_EQ(runMono(silent, in), std::vector<double>(in.size(), 0.0));
    // The middle of Inv/Wet is the input alone, whatever the chain does.
    auto dry = fresh<Hoamyn::Hoamyn>(44100.0f, {{0, 0.9f}, {1, 0.7f}, {2, 0.5f}});
    EXPECT_EQ(runMono(dry, in), in);
    // At 0 the processed signal is taken from the input.
    auto inverted = fresh<Hoamyn::Hoamyn>(44100.0f, {{0, 1.0f}, {2, 0.0f}});
    auto wet = fresh<Hoamyn::Hoamyn>(44100.0f, {{0, 1.0f}});
    const auto a = runMono(inverted, in);
    const auto b = runMono(wet, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(a[i], in[i] - b[i]);
}

TEST(Hoamyn, ASmallSteadyInputSettlesTheFirstStageNearMinusTwice)
{
    // One stage (Depth 0) at full drive: m = x/2 settles where m = (m + sin(m − x)/2)/2.
    auto fx = fresh<Hoamyn::Hoamyn>(44100.0f, {{0, 1.0f}, {1, 0.0f}});
    const auto out = runMono(fx, std::vector<double>(200, 0.001));
    EXPECT_NEAR(-out.back(), -0.002, 1e-8); // inverted back once: the count is odd
}

// The first frame of the box-filtered distortion on a fresh instance, by hand.
struct BoxCase
{
    float control;
    double c;          // the box length
    double shortFirst; // the first short-box tap
    double wideFirst;  // the first wide-box tap
};

// With Drive and Depth near the top each stage lifts a constant (twice at Drive 1), and
// the chain lifted the guard's stand-in for a silent input, always above zero, to an
// offset near full scale that stayed for ever once the input stopped, at every rate.
// The output now settles to silence after full-scale noise.
TEST(Hoamyn, AtTheTopOfDriveAndDepthSilenceAfterTheInputSettlesToSilence)
{
    struct Case
    {
        HostSetting setting;
        float rate;
    };
    const Case cases[] = {
        {{1.0f}, 22050.0f},
        {{1.0f}, 44100.0f},
        {{1.0f}, 96000.0f},
        {{1.0f}, 192000.0f},
        {{1.0f, {{0, 0.6f}}}, 44100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(describeSetting(c.setting) + " at " + std::to_string(c.rate));
        const NoiseThenSilence out = noiseThenSilence("Hoamyn", c.rate, c.setting, 0.2, 1.0);
        EXPECT_TRUE(out.finite);
        EXPECT_LT(out.endOffset, 1e-9);
        EXPECT_LT(decibels(out.endRms), -180.0);
    }
}

// A chain that lifts the stand-in little still takes it as it is: a quiet constant
// still reaches every stage, and silence comes out at the stand-in's own faint level.
TEST(Hoamyn, AChainThatLiftsLittleTakesTheGuardsStandInAsItIs)
{
    auto fx = fresh<Hoamyn::Hoamyn>(44100.0f, {{0, 1.0f}, {1, 0.3f}});
    const std::vector<double> out = runMono(fx, constant(4000, 0.0));
    // Three stages at Drive 1 lift a constant eightfold: the stand-in, about 2.5e-8 on
    // average, comes out near -2e-7 after the odd count's inversion.
    double mean = 0.0;
    for (std::size_t i = 3000; i < out.size(); ++i) mean += out[i];
    mean /= 1000.0;
    EXPECT_GT(std::fabs(mean), 5e-8);
    EXPECT_LT(std::fabs(mean), 1e-6);
}

TEST(TialtNim, FirstFrameThroughTheBoxes)
{
    const BoxCase cases[] = {
        {0.0f, 1.0, 1.0, 0.5},
        {1.0f, 4.0, 0.25, 0.125},
        {0.5f, 2.25, 1.0 / 2.25, 1.0 / 4.5},
    };
    for (const BoxCase& c : cases)
        for (const double x : {0.5, -0.9, 0.01})
        {
            auto fx = fresh<TialtNim::TialtNim>(44100.0f, {{1, c.control}});
            const double u = c.shortFirst * x;
            const double v = c.c * (c.shortFirst * u);
            const double s = saturation::limitedSquareSine(v) / c.c;
            double r = c.wideFirst * (x - s);
            const double w = c.c * 0.00052;
            const double lowA = w * r;
            r = r - lowA;
            const double lowB = w * r;
            r = r - lowB;
            EXPECT_NEAR(runMono(fx, {x})[0], x - r, 1e-16) << c.control << " on " << x;
        }
}

TEST(TialtNim, GainsAroundTheGuard)
{
    // Input 0 zeroes the sample before the guard, which then puts its tiny value in.
    auto muted = fresh<TialtNim::TialtNim>(44100.0f, {{0, 0.0f}});
    muted.setSeeds(4000000000u, 4000000000u);
    const auto in = runMono(muted, {0.7, -0.7, 0.7});
    EXPECT_GT(in[0], 0.0);
    for (const double v : in) EXPECT_LT(std::fabs(v), 1e-7);

    auto silent = fresh<TialtNim::TialtNim>(44100.0f, {{2, 0.0f}});
    EXPECT_EQ(runMono(silent, {0.7, -0.2}), (std::vector<double>{0.0, 0.0}));

    // A loud smoothed copy saturates at the curve's top over the box length.
    auto loud = fresh<TialtNim::TialtNim>(44100.0f, {{0, 1.0f}});
    const double x = 3.0;
    const double s = std::sin(3.141592653589793 / 2) / saturation::kSquareSineLimit;
    EXPECT_NEAR(s, 0.79788, 5e-6);
    double r = 0.5 * (x - s);
    r = r - 0.00052 * r;
    r = r - 0.00052 * r;
    EXPECT_NEAR(runMono(loud, {1.5})[0], x - r, 1e-9);
}
} // namespace
} // namespace taviromnivar::testing
