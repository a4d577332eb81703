/*
 * Checks one ambience effect by reading its tap positions and another by the echoes it returns.
 * Each test builds an effect at a given rate with index and value pairs for its controls, runs a
 * signal through it and compares the output or the tap state left behind. That state carries over
 * between runs on the same object, so the order of runs within a test matters.
 */
#include "host/effects/ambience/Grox.h"
#include "host/effects/ambience/Reibrorv.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
struct OpenedGrox : Grox::Grox
{
    int32 low(int k) const { return tapMin[k]; }
    int32 high(int k) const { return tapMax[k]; }
    int32 offset(int k) const { return tapOffset[k]; }
    int32 selected() const { return tapSelect; }
};

TEST(Grox, DefaultBoundsAndFirstMove)
{
    auto fx = makeAt<OpenedGrox>(44100.0f);
    runMono(*fx, constant(16, 0.0));
    EXPECT_EQ(fx->low(0), 159);
    EXPECT_EQ(fx->high(0), 213);
    EXPECT_EQ(fx->low(29), 9036);
    EXPECT_EQ(fx->high(29), 12048);
    EXPECT_EQ(fx->selected(), 0);
    EXPECT_EQ(fx->offset(1), 1);
    // The 17th frame moves tap 1, which jumps to its lower bound.
    runMono(*fx, constant(1, 0.0));
    EXPECT_EQ(fx->selected(), 1);
    EXPECT_EQ(fx->offset(1), fx->low(1));
    // Frame 17 moved tap 1, so these 16 frames end on frame 33, which moves tap 2: one move per 16
    // frames.
    runMono(*fx, constant(16, 0.0));
    EXPECT_EQ(fx->selected(), 2);
}

TEST(Grox, RangeBeyondOneKeepsTapsInsideTheRing)
{
    auto fx = makeAt<OpenedGrox>(44100.0f, {{0, 1.0f}, {1, 30.0f}});
    // At one move per 16 frames this makes 1250 moves for 30 taps, enough to expose an offset
    // drawn from bounds that were not held to the ring.
    runMono(*fx, testSignal(20000));
    for (int k = 0; k < 30; ++k)
    {
        EXPECT_LE(fx->high(k), 15999);
        EXPECT_LE(fx->offset(k), 15999);
        EXPECT_GE(fx->offset(k), 0);
    }
    auto neg = makeAt<OpenedGrox>(44100.0f, {{0, 3.0f}, {1, -2.0f}});
    for (double s : runMono(*neg, testSignal(20000))) ASSERT_TRUE(std::isfinite(s));
}

TEST(Grox, DryWetZeroIsTheInput)
{
    auto fx = makeAt<Probe<Grox::Grox>>(44100.0f, {{3, 0.0f}});
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(Grox, LeakKeepsTheSumBounded)
{
    auto fx = makeAt<Probe<Grox::Grox>>(44100.0f, {{2, 20.0f}});
    std::vector<double> x = noise(60000, 4u);
    for (double& s : x) s *= 10.0;
    // The limit holds over all 60000 frames, so a sum that kept growing would show here.
    for (double s : runMono(*fx, x)) ASSERT_LT(std::fabs(s), 300.0);
}

TEST(Reibrorv, DefaultClustersAt44k)
{
    auto fx = makeAt<Probe<Reibrorv::Reibrorv>>(44100.0f, {{1, 1.0f}});
    std::vector<double> x(200, kQuiet);
    x[10] = 1.0;
    const std::vector<double> y = runMono(*fx, x);
    EXPECT_NEAR(y[10], 0.25, 1e-12);
    // Seen from the impulse at 10, the first cluster is centred 17 frames later with its sides 1
    // frame away, and the second, inverted, 112 frames later with its sides 7 away. The first
    // centre is 0.25 x 0.274 = 0.0685.
    EXPECT_NEAR(y[26], 0.25 * 0.274 * 0.391, 1e-12);
    EXPECT_NEAR(y[27], 0.25 * 0.274, 1e-12);
    EXPECT_NEAR(y[28], 0.25 * 0.274 * 0.391, 1e-12);
    EXPECT_NEAR(y[115], -0.25 * 0.629 * 0.918, 1e-12);
    EXPECT_NEAR(y[122], -0.25 * 0.629, 1e-12);
    EXPECT_NEAR(y[129], -0.25 * 0.629 * 0.918, 1e-12);
    EXPECT_NEAR(y[25], 0.0, 1e-12);
    EXPECT_NEAR(y[130], 0.0, 1e-12);
}

TEST(Reibrorv, IntensityZeroIsTheInput)
{
    auto fx = makeAt<Probe<Reibrorv::Reibrorv>>(48000.0f, {{1, 0.0f}});
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(Reibrorv, VeryHighRatesAndVoicingsStayInsideTheRing)
{
    for (float rate : {384000.0f, 768000.0f, 22050.0f})
        for (float v : {0.0f, 1.0f, 30.0f, std::numeric_limits<float>::quiet_NaN()})
        {
            auto fx = makeAt<Probe<Reibrorv::Reibrorv>>(rate, {{0, v}});
            for (double s : runMono(*fx, testSignal(8000))) ASSERT_TRUE(std::isfinite(s));
        }
}

TEST(GroxReibrorv, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Grox::Grox>(testSignal(2000));
    expectFloatIsTheDoubleDitheredOnHeap<Reibrorv::Reibrorv>(testSignal(2000), 96000.0f);
    expectSeedsStepOncePerFrameOnHeap<Grox::Grox>(300);
}
} // namespace
} // namespace taviromnivar::testing
