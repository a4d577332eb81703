#include "host/effects/ambience/GrytryrkJoal.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace taviromnivar::testing
{
namespace
{
using Effect = GrytryrkJoal::GrytryrkJoal;

TEST(GrytryrkJoal, RoomZeroAnswersAfterItsQuickestPath)
{
    // A, G, I, M: each line gives a value back its top index of frames later (65 + 108 + 73 + 11).
    auto fx = makeAt<Probe<Effect>>(44100.0f, {{0, 0.0f}});
    Stereo<double> in = constant(400, kQuiet, kQuiet);
    in.left[0] = 0.5;
    const Stereo<double> out = runDouble(*fx, in);
    for (std::size_t i = 0; i < 257; ++i) ASSERT_LT(std::fabs(out.left[i]), 1e-9) << i;
    EXPECT_GT(std::fabs(out.left[257]), 1e-3);
}

// Reads how much the lines hold.
struct Opened : Effect
{
    double held() const
    {
        double sum = 0.0;
        for (double v : lineL) sum += std::fabs(v);
        for (double v : lineR) sum += std::fabs(v);
        return sum;
    }
    int32 top(int32 cell) const { return length[cell]; }
};

TEST(GrytryrkJoal, ChangingRoomEmptiesTheLines)
{
    auto fx = makeAt<Opened>(44100.0f);
    runDouble(*fx, Stereo<double>{noise(5000, 3u), noise(5000, 5u)});
    ASSERT_GT(fx->held(), 1.0);
    EXPECT_EQ(fx->top(GrytryrkJoal::B), 741);
    // Another value inside room 8 leaves the lines alone; room 3 empties them at block start.
    fx->setParameter(0, 0.49f);
    runEmpty(*fx);
    EXPECT_GT(fx->held(), 1.0);
    fx->setParameter(0, 3.5f / 17.0f);
    runEmpty(*fx);
    EXPECT_EQ(fx->held(), 0.0);
    EXPECT_EQ(fx->top(GrytryrkJoal::B), 474);
    // Outside the rooms the lengths of room 16 play.
    fx->setParameter(0, 4.0f);
    runEmpty(*fx);
    EXPECT_EQ(fx->top(GrytryrkJoal::N), 3104);
}

TEST(GrytryrkJoal, DryWetSetsTheBlend)
{
    const std::vector<double> x = testSignal(3000);
    auto dryOnly = makeAt<Probe<Effect>>(44100.0f, {{1, 0.0f}});
    EXPECT_EQ(runMono(*dryOnly, x), x);
}

TEST(GrytryrkJoal, WetStaysBoundedForLoudInput)
{
    for (float room : {0.0f, 0.5f, 1.0f, -0.2f, 3.0f})
    {
        auto fx = makeAt<Probe<Effect>>(96000.0f, {{0, room}});
        std::vector<double> x = noise(30000, 9u);
        for (double& s : x) s *= 50.0;
        for (double s : runMono(*fx, x)) ASSERT_LT(std::fabs(s), 10.0);
    }
}

TEST(GrytryrkJoal, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Effect>(testSignal(2000));
    expectFloatIsTheDoubleDitheredOnHeap<Effect>(testSignal(2000), 192000.0f);
    expectSeedsStepOncePerFrameOnHeap<Effect>(300, 96000.0f);
}
} // namespace
} // namespace taviromnivar::testing
