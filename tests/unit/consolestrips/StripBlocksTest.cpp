// The blocks the strips share, checked against values worked out from their definitions.
#include "StripsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::strips;

TEST(StripBlocks, AverageDepthFollowsTheRate)
{
    const std::pair<float, int> cases[] = {{44100.0f, 2},  {48000.0f, 2},   {88200.0f, 4},   {96000.0f, 4},
                                           {192000.0f, 8}, {384000.0f, 17}, {705600.0f, 32}, {8000.0f, 2}};
    for (const auto& [rate, depth] : cases) EXPECT_EQ(averageDepth(overallScale(rate)), depth) << rate;
}

TEST(StripBlocks, InputGainSteps)
{
    const struct
    {
        double trim, more, gain;
    } cases[] = {{0.0, 0.0, 0.5}, {0.2499, 0.0, 0.5}, {0.25, 0.0, 1.0}, {0.5, 0.0, 2.0}, {0.75, 0.0, 4.0},
                 {1.0, 0.0, 8.0}, {1.0, 1.0, 24.0},   {1.5, 0.0, 1.0},  {-0.5, 0.0, 1.0}};
    for (const auto& c : cases) EXPECT_EQ(stripInputGain(c.trim, c.more), c.gain) << c.trim << " " << c.more;
}

TEST(StripBlocks, TheSineClipAndTheBussSoftClip)
{
    EXPECT_NEAR(sineClip(1.0), 0.8474352, 1e-7);
    EXPECT_NEAR(sineClip(kSineClipLimit), 1.0774515, 1e-6);
    double peak = 0.0;
    for (double y = 0.0; y <= kSineClipLimit; y += 0.001) peak = std::max(peak, sineClip(y));
    EXPECT_NEAR(peak, 1.0821009, 1e-6);
    EXPECT_NEAR(bussSoftClip(1.0), 0.8826, 1e-4);
    EXPECT_NEAR(bussSoftClip(100.0), 1.22114, 1e-5);
    EXPECT_EQ(bussSoftClip(100.0), bussSoftClip(kBussClipLimit));
    EXPECT_EQ(bussSoftClip(-100.0), -bussSoftClip(100.0));
}

TEST(StripBlocks, TheFourBandCrossoversAtTheirCentres)
{
    FourBandEq eq;
    eq.blockStart(1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 44100.0);
    ASSERT_TRUE(eq.active);
    EXPECT_DOUBLE_EQ(eq.highCross[0].v[0], 8437.5 / 44100.0);
    EXPECT_DOUBLE_EQ(eq.midCross[1].v[0], 2500.0 / 44100.0);
    EXPECT_DOUBLE_EQ(eq.lowCross[2].v[0], 312.5 / 44100.0);
    EXPECT_DOUBLE_EQ(eq.highCross[0].v[1], 2.2469796);
    EXPECT_DOUBLE_EQ(eq.highGain, 2.0);
    // The low crossover at 0 Hz: its sections sit at the lowest frequency, its pole holds.
    eq.blockStart(1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.0, 44100.0);
    EXPECT_DOUBLE_EQ(eq.lowCross[0].v[0], 0.00025);
    EXPECT_EQ(eq.lowPoleCoef, 1.0);
    // Unity gains leave the equaliser out, with its coefficients as they were.
    eq.blockStart(0.5, 0.5, 0.5, 0.5, 0.9, 0.9, 0.9, 0.9, 44100.0);
    EXPECT_FALSE(eq.active);
    EXPECT_DOUBLE_EQ(eq.lowCross[0].v[0], 0.00025);
    EXPECT_EQ(eq.run(0, 0.3), 0.3);
}

TEST(StripBlocks, UnityGainsReturnTheInputThroughEveryPass)
{
    // Gains of exactly 1 except one a hair away: the recombination still rebuilds the input.
    FourBandEq eq;
    eq.blockStart(0.5, 0.5, 0.5, 0.501, 0.3, 0.6, 0.4, 0.7, 48000.0);
    ASSERT_TRUE(eq.active);
    for (int i = 0; i < 200; ++i)
    {
        const double x = std::sin(0.05 * i);
        EXPECT_NEAR(eq.run(0, x), x, 1e-7);
    }
}

TEST(StripBlocks, CrushQuantisesToTheStepOfItsBits)
{
    CrushBand band;
    band.blockStart(kCrushBands[0], 0.5, 1.0, 0.0, 44100.0);
    EXPECT_EQ(band.crush, -1.0);
    EXPECT_NEAR(band.gain, kPhi, 1e-15);
    // Crush -1: half a bit, steps of 2^-0.5, with the half-step bias; the second filter
    // then sees only multiples of that step.
    const double step = 1.0 / std::pow(2.0, 0.5);
    band.run(0, 0.9);
    const double firstOut = band.a0A * (std::fabs(band.gain) * 0.9);
    const double quantised = std::floor(0.5 / std::pow(2.0, 0.5) + std::pow(2.0, 0.5) * firstOut) * step;
    EXPECT_NEAR(band.out[0], band.a0B * quantised * band.gain, 1e-15);
}

TEST(StripBlocks, TheElementHighpassRemovesASteadyLevel)
{
    ElementCascade<23> cascade;
    double y = 0.0;
    for (int i = 0; i < 20000; ++i) y = cascade.highpass(0, 1.0, 0.01, 21);
    EXPECT_NEAR(y, 0.0, 1e-6);
    ElementCascade<15> low;
    for (int i = 0; i < 20000; ++i) y = low.lowpass(0, 1.0, 0.5, 13);
    EXPECT_NEAR(y, 1.0, 1e-9);
    low.clearOnce();
    EXPECT_EQ(low.a[0][0], 0.0);
    EXPECT_TRUE(low.cleared);
}

TEST(StripBlocks, TheRampedPassFilterStartsAtItsFirstCoefficients)
{
    SixPolePair pair;
    pair.retarget(0.01, 0.2);
    for (int i = 0; i < 24; ++i) EXPECT_EQ((&pair.from[0][0][0])[i], (&pair.to[0][0][0])[i]);
    const double first = pair.to[0][0][0];
    pair.retarget(0.05, 0.2);
    EXPECT_EQ(pair.from[0][0][0], first);
    EXPECT_NE(pair.to[0][0][0], first);
    pair.blend(0, 10); // the last frame of a block uses the targets exactly
    EXPECT_EQ(pair.now[0][0][0], pair.to[0][0][0]);
}
} // namespace
} // namespace taviromnivar
