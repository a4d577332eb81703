/*
 * Checks the dual-mono reverb WG and its form for high rates, WG2, first by the stages and
 * feedback gain that the controls choose, then by the sound. Impulses and noise pin the chain's
 * response, its limit and its dry path; later tests compare the two effects at a base rate and
 * follow WG2 where the chain runs only on some frames. Each test builds its own instance, so no
 * state passes between them.
 */
#include "host/effects/ambience/WG.h"
#include "host/effects/ambience/WG2.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
struct OpenedWG : WG::WG
{
    // Read these only after a block has run, as the tests do with one silent frame.
    int32 stages() const { return stageCount; }
    int32 bright() const { return brightCount; }
    double gain() const { return feedbackGain; }
};

TEST(AllpassStack, RegenTakesSixSteps)
{
    // A step's upper edge belongs to it: 0.125 still gives 0.0625, while 0.2 gives 0.125. The
    // gains are exact in binary, so plain equality holds.
    const std::pair<float, double> cases[] = {
        {0.0f, 0.0},  {0.0625f, 0.0}, {0.07f, 0.0625}, {0.125f, 0.0625}, {0.2f, 0.125},
        {0.5f, 0.25}, {0.98f, 0.5},   {0.99f, 1.0},    {1.0f, 1.0},      {-1.0f, 0.0}};
    for (const auto& [regen, gain] : cases)
        EXPECT_EQ(ambience::allpassFeedbackGain(static_cast<double>(regen)), gain) << regen;
}

TEST(AllpassStack, DepthAndBrightChooseTheStages)
{
    struct Case
    {
        float depth;
        float bright;
        int32 stages;
        int32 smoothed;
    };
    // The counts fit Depth times 27 cut to a whole number: 0.97 gives 26.19, so 26. Bright 0.5
    // then smooths 6 of 13.
    const Case cases[] = {
        {0.5f, 0.5f, 13, 6}, {1.0f, 0.0f, 27, 27}, {0.97f, 1.0f, 26, 0}, {0.0f, 0.5f, 0, 0}};
    for (const Case& c : cases)
    {
        auto fx = makeAt<OpenedWG>(44100.0f, {{0, c.depth}, {1, c.bright}});
        runMono(*fx, constant(1, 0.0));
        EXPECT_EQ(fx->stages(), c.stages);
        EXPECT_EQ(fx->bright(), c.smoothed);
    }
    auto fx = makeAt<OpenedWG>(44100.0f);
    runMono(*fx, constant(1, 0.0));
    EXPECT_EQ(fx->gain(), 0.25);
}

TEST(AllpassStack, NoStagesGiveTheInputBack)
{
    auto fx = makeAt<Probe<WG::WG>>(44100.0f, {{0, 0.0f}, {2, 0.0f}});
    const std::vector<double> x = testSignal(500);
    const std::vector<double> y = runMono(*fx, x);
    // The signal still passes through sine and arcsine, hence a tolerance here and exact equality
    // for the dry path.
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-14);
}

TEST(AllpassStack, OneStageIsAnAllpassOfItsLength)
{
    // Depth 0.04 runs stage Z alone (2088 frames); Bright 1 smooths nothing, Regen 0 feeds nothing back.
    auto fx = makeAt<Probe<WG::WG>>(44100.0f, {{0, 0.04f}, {1, 1.0f}, {2, 0.0f}});
    std::vector<double> x(3000, kQuiet);
    x[0] = 0.1;
    const std::vector<double> y = runMono(*fx, x);
    // With a coefficient of 0.5 the impulse leaves at once by 0.5 and after the delay by 1 - 0.25
    // = 0.75.
    EXPECT_NEAR(y[0], std::asin(0.5 * std::sin(0.1)), 1e-12);
    EXPECT_NEAR(y[2088], std::asin(0.75 * std::sin(0.1)), 1e-12);
    for (std::size_t i = 1; i < 2088; ++i) EXPECT_NEAR(y[i], 0.0, 1e-12) << i;
}

TEST(AllpassStack, WetStaysWithinAQuarterTurn)
{
    auto fx = makeAt<Probe<WG::WG>>(44100.0f, {{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {3, 4.0f}});
    std::vector<double> x = noise(30000, 11u);
    for (double& s : x) s *= 3.0;
    // The limit is half of pi, the largest value an arcsine returns.
    for (double s : runMono(*fx, x)) ASSERT_LE(std::fabs(s), 1.5707963267948966);
}

TEST(AllpassStack, DryWetZeroIsTheInput)
{
    auto fx = makeAt<Probe<WG::WG>>(44100.0f, {{4, 0.0f}});
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(AllpassStack, ReducedMemberMatchesAtBaseRates)
{
    auto a = probeAt<WG::WG>(48000.0f);
    auto b = probeAt<WG2::WG2>(48000.0f);
    const Stereo<double> in{noise(20000, 3u), noise(20000, 5u)};
    EXPECT_EQ(runDouble(*a, in).left, runDouble(*b, in).left);
}

TEST(AllpassStack, ReducedMemberStepsBetweenChainOutputsAt192k)
{
    auto fx = probeAt<WG2::WG2>(192000.0f);
    const Stereo<double> out = runDouble(*fx, Stereo<double>{noise(8000, 3u), noise(8000, 5u)});
    // Chain frames are 3, 7, 11, ...; the three frames after each lie a quarter apart.
    for (std::size_t i = 7; i + 4 < out.size(); i += 4)
    {
        const double from = out.right[i];
        const double to = out.right[i + 4];
        EXPECT_NEAR(out.right[i + 2], (from + to) * 0.5, 1e-12);
        EXPECT_NEAR(out.right[i + 1], (from * 3.0 + to) * 0.25, 1e-12);
    }
}

TEST(AllpassStack, RateDropBetweenBlocksComputesTheNextFrame)
{
    // Without stages or feedback the chain gives its input back, so the output shows at
    // once whether a frame ran the chain.
    auto fx = makeAt<Probe<WG2::WG2>>(192000.0f, {{0, 0.0f}, {2, 0.0f}});
    // Five frames stop one past chain frame 3, partway through a group of four.
    runDouble(*fx, Stereo<double>{noise(5, 3u), noise(5, 5u)});
    fx->sampleRate = 44100.0f;
    const std::vector<double> x = {0.3, -0.2, 0.1};
    const std::vector<double> y = runMono(*fx, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-14) << i;
}

TEST(AllpassStack, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<WG::WG>(testSignal(2000));
    expectFloatIsTheDoubleDitheredOnHeap<WG2::WG2>(testSignal(2000), 96000.0f);
    // Seeds must step on frames that skip the chain too.
    expectSeedsStepOncePerFrameOnHeap<WG2::WG2>(300, 132300.0f);
}
} // namespace
} // namespace taviromnivar::testing
