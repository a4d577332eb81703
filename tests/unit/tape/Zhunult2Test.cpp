/*
 * Checks the Zhunult2 effect: its catalogue data, then its delay at settings where the result is
 * known exactly. Flutter at 0 must give no delay, Speed at 0 must hold the delay still, and
 * Dry/Wet at 0 must return the input. Each sound test starts from a new instance, since the delay
 * line and its phase carry on between samples.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/tape/Zhunult2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
TEST(Zhunult2, RecordAndParameters)
{
    const RecordCase record[] = {{"Zhunult2",
                                  "Lo-Fi",
                                  299,
                                  true,
                                  3,
                                  "2024-07-21",
                                  {"Recommended", "Latest"},
                                  "Zhunult2 is the flutter from KvaelGiask7, standalone."}};
    expectRecords(record);
    expectDocumentation(record[0].name, record[0].description);
    const ParamCase params[] = {{"Zhunult2", 0, "Flutter", "", 0.5f, "  0.5000", true},
                                {"Zhunult2", 1, "Speed", "", 0.5f, "  0.5000", true},
                                {"Zhunult2", 2, "Dry/Wet", "", 1.0f, "  1.0000", true}};
    expectParameters(params);
}

TEST(Zhunult2, NoDepthMeansNoDelay)
{
    // Speed and Dry/Wet stay at their defaults of 0.5 and 1, so the output comes from the delay
    // path while the phase moves. Exact equality therefore also demands that a read without delay
    // returns the sample unaltered.
    auto fx = makeAt<Zhunult2::Zhunult2>(44100.0f, {{0, 0.0f}});
    const std::vector<double> in = noise(2000, 6u);
    EXPECT_EQ(runDouble(*fx, in).left, in);
}

TEST(Zhunult2, WithoutSpeedTheDelayHoldsAtTheDepth)
{
    // Full depth at 44.1 kHz is 90 samples; with the phase at rest the delay stays there.
    auto fx = makeAt<Zhunult2::Zhunult2>(44100.0f, {{0, 1.0f}, {1, 0.0f}});
    // The impulse sits at 10, so a delay of 90 samples brings it out at 100. Almost nothing may
    // appear at 99: the delay is a whole number there and the read must not spread the impulse
    // over its neighbours.
    std::vector<double> in(300, 0.0);
    in[10] = 1.0;
    const Stereo<double> out = runDouble(*fx, in);
    EXPECT_NEAR(out.left[100], 1.0, 1e-6);
    EXPECT_NEAR(out.right[100], 1.0, 1e-6);
    EXPECT_LT(std::fabs(out.left[99]), 1e-6);
}

TEST(Zhunult2, DryOutputsTheInputWhileTheDelayRuns)
{
    // Flutter is at full, so a trace of the delayed signal would break the exact comparison.
    auto fx = makeAt<Zhunult2::Zhunult2>(192000.0f, {{0, 1.0f}, {2, 0.0f}});
    const std::vector<double> in = noise(3000, 9u);
    EXPECT_EQ(runDouble(*fx, in).left, in);
}

TEST(Zhunult2, FrameConventions)
{
    expectSeedsStepOncePerFrame<Zhunult2::Zhunult2>(noise(64, 2u));
    expectNoFramesChangeNothing<Zhunult2::Zhunult2>();
    expectInPlaceMatchesSeparate<Zhunult2::Zhunult2>(noise(64, 2u));
}
} // namespace
} // namespace taviromnivar::testing
