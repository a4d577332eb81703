/*
 * Checks two delay effects, one through its table of twelve line lengths and both through their
 * output. The depth control sets the lengths, and an impulse then shows when a line answers and
 * how its echo is shared between the channels. The later tests cover steady and very loud input,
 * and a rate at which every second output is interpolated.
 */
#include "host/effects/ambience/LoagrirvZheibiazz.h"
#include "host/effects/ambience/LoagrirvZhoavoum.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
using Chorus = LoagrirvZhoavoum::LoagrirvZhoavoum;
using Hyper = LoagrirvZheibiazz::LoagrirvZheibiazz;

struct OpenedHyper : Hyper
{
    int32 lengthOf(int x) const { return length[x]; }
};

TEST(LoagrirvZheibiazz, DepthScalesTheLines)
{
    // All twelve lines scale together: against depth 0.5, depth 0 gives about 0.798 times the
    // length and depth 1 about 1.202 times.
    const std::pair<float, std::vector<int32>> cases[] = {
        {0.0f, {4937, 4965, 3814, 3786, 3188, 3208, 2051, 2032, 1453, 1460, 875, 871}},
        {0.5f, {6184, 6219, 4777, 4742, 3993, 4018, 2570, 2545, 1821, 1829, 1096, 1092}},
        {1.0f, {7431, 7472, 5740, 5698, 4798, 4828, 3088, 3058, 2188, 2198, 1318, 1312}},
    };
    for (const auto& [depth, lengths] : cases)
    {
        auto fx = makeAt<OpenedHyper>(44100.0f, {{0, depth}});
        // A run without frames is enough for the lengths to take up the depth.
        runEmpty(*fx);
        for (int x = 0; x < 12; ++x) EXPECT_EQ(fx->lengthOf(x), lengths[static_cast<std::size_t>(x)]) << x;
    }
    auto beyond = makeAt<OpenedHyper>(44100.0f, {{0, 5.0f}});
    runEmpty(*beyond);
    // The first line grows by 2494 frames per unit of depth, so depth 5 would ask for 17407. It is
    // held at 7490, a little above the 7431 of depth 1, so the limit is on the length and not on
    // the control.
    EXPECT_EQ(beyond->lengthOf(0), 7490);
    auto below = makeAt<OpenedHyper>(44100.0f, {{0, -5.0f}});
    runEmpty(*below);
    EXPECT_EQ(below->lengthOf(0), 0);
    for (double s : runMono(*below, testSignal(100))) EXPECT_TRUE(std::isfinite(s));
}

TEST(LoagrirvZheibiazz, LeftInputReachesBothOutputs)
{
    auto fx = makeAt<Probe<Hyper>>(44100.0f);
    Stereo<double> in = constant(7000, kQuiet, kQuiet);
    in.left[0] = 1.0;
    const Stereo<double> out = runDouble(*fx, in);
    EXPECT_NEAR(out.left[0], 0.35, 1e-12);
    EXPECT_NEAR(out.right[0], 0.0, 1e-12);
    // 6184 and 1096 are the first and eleventh lengths at depth 0.5. The first line answers mostly
    // on the input's own side, the eleventh more strongly on the other.
    EXPECT_NEAR(out.left[6184], 0.75, 1e-12);
    EXPECT_NEAR(out.right[6184], 0.15, 1e-12);
    EXPECT_NEAR(out.left[1096], 0.32, 1e-12);
    EXPECT_NEAR(out.right[1096], 0.48, 1e-12);
}

TEST(LoagrirvZheibiazz, FxLevelZeroIsTheInput)
{
    auto fx = makeAt<Probe<Hyper>>(48000.0f, {{1, 0.0f}});
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(LoagrirvZhoavoum, SteadyInputComesBackAtItsLevel)
{
    auto fx = makeAt<Probe<Chorus>>(44100.0f, {{0, 0.5f}, {1, 0.5f}});
    const std::vector<double> y = runMono(*fx, constant(60000, 0.4));
    EXPECT_NEAR(y.back(), 0.4, 1e-3);
}

TEST(LoagrirvZhoavoum, LoudInputAndWideDepthStayBounded)
{
    auto fx = makeAt<Probe<Chorus>>(44100.0f, {{0, -3.0f}, {1, 50.0f}});
    std::vector<double> x = noise(40000, 2u);
    for (double& s : x) s *= 1000.0;
    for (double s : runMono(*fx, x)) ASSERT_TRUE(std::isfinite(s));
}

TEST(ReducedRateDelays, InBetweenOutputsAreMidpointsAt96k)
{
    auto fx = probeAt<Hyper>(96000.0f);
    // With i = 2, frame 2 must be the mean of frames 1 and 3: outputs are worked out on odd frames
    // and filled in on even ones.
    const Stereo<double> out = runDouble(*fx, Stereo<double>{noise(4000, 3u), noise(4000, 5u)});
    for (std::size_t i = 2; i + 1 < out.size(); i += 2)
        EXPECT_NEAR(out.right[i], (out.right[i - 1] + out.right[i + 1]) * 0.5, 1e-12) << i;
}

TEST(ReducedRateDelays, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Chorus>(testSignal(2000));
    expectFloatIsTheDoubleDitheredOnHeap<Hyper>(testSignal(2000), 176400.0f);
    // The rate is three times 44.1 kHz, and the seeds must still step on each host frame.
    expectSeedsStepOncePerFrameOnHeap<Chorus>(300, 132300.0f);
}
} // namespace
} // namespace taviromnivar::testing
