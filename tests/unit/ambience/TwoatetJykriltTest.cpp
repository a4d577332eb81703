/*
 * Checks an echo effect that reads its ring at many fixed distances, kept in one table and split
 * into groups. Sustain chooses how many groups sound and Decay weakens the longer ones. Most tests
 * send in a single impulse, so the output lists the sounding taps by position and weight, while a
 * steady input adds all the taps up and tests the limit of the integer sum.
 */
#include "host/effects/ambience/TwoatetJykrilt.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace taviromnivar::testing
{
namespace
{
using Effect = TwoatetJykrilt::TwoatetJykrilt;

// With the impulse at frame 10, a tap of distance d shows up at frame 10 + d.
std::vector<double> impulseAt10(std::size_t frames)
{
    std::vector<double> x(frames, kQuiet);
    x[10] = 1.0;
    return x;
}

// Group g covers the entries from kGroupStart[g] up to kGroupStart[g + 1], so group 0 has 17 taps
// and the last bound, 657, is one past the final entry. Strictly rising distances keep two taps
// from falling on one frame.
TEST(TwoatetJykrilt, TableHoldsItsGroupsInRisingOrder)
{
    using TwoatetJykrilt::kGroupStart;
    using TwoatetJykrilt::kTapDistances;
    EXPECT_EQ(kGroupStart[1], 17);
    EXPECT_EQ(kGroupStart[33], 657);
    for (int i = 1; i < 657; ++i) EXPECT_GT(kTapDistances[i], kTapDistances[i - 1]) << i;
    EXPECT_EQ(kTapDistances[0], 11);
    EXPECT_EQ(kTapDistances[656], 12679);
}

TEST(TwoatetJykrilt, SustainZeroSoundsGroupZeroAtAQuarterEach)
{
    auto fx = makeAt<Probe<Effect>>(44100.0f, {{0, 1.0f}});
    const std::vector<double> y = runMono(*fx, impulseAt10(600));
    const std::set<int> taps = {11,  19,  41,  47,  73,  109, 121, 143, 151,
                                181, 191, 209, 223, 239, 271, 289, 313};
    for (std::size_t i = 11; i < y.size(); ++i)
        EXPECT_EQ(y[i], taps.count(static_cast<int>(i) - 10) ? 0.25 : 0.0) << i;
}

TEST(TwoatetJykrilt, DecayDividesEachLongerGroup)
{
    // Sustain 1/32 takes groups 0 and 1; at Decay 1 group 1 is divided by 1.5, truncated.
    auto fx = makeAt<Probe<Effect>>(44100.0f, {{0, 1.0f}, {1, 1.0f / 32.0f}, {2, 1.0f}});
    const std::vector<double> y = runMono(*fx, impulseAt10(1000));
    // A tap's weight of a quarter is 0.25 * 33553408 = 8388352; divided by 1.5 that is 5592234.67,
    // cut to 5592234.
    EXPECT_EQ(y[10 + 331], 5592234.0 / 33553408.0);
    EXPECT_EQ(y[10 + 643], 5592234.0 / 33553408.0);
    EXPECT_EQ(y[10 + 313], 0.25);
    EXPECT_EQ(y[10 + 653], 0.0);
}

TEST(TwoatetJykrilt, SustainSetsTheLongestGroup)
{
    struct Case
    {
        float sustain;
        int lastTap; // the distance that still sounds, or 0 for none
        int silentTap;
    };
    // The cases fit 32 times the sustain, cut toward zero, as the last group: 0.99 gives 31, 0.5
    // gives 16, and -0.01 still gives 0. 1.04 gives 33 and -0.04 gives -1, both outside the
    // groups, and nothing sounds.
    const Case cases[] = {{1.0f, 12679, 0},   {0.99f, 12281, 12301}, {0.5f, 6353, 6373},
                          {-0.01f, 313, 331}, {1.04f, 0, 11},        {-0.04f, 0, 11}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sustain);
        auto fx = makeAt<Probe<Effect>>(44100.0f, {{0, 1.0f}, {1, c.sustain}});
        const std::vector<double> y = runMono(*fx, impulseAt10(12720));
        // A tap comes d frames late, or d + 1 where its read lies past the ring's top.
        const auto heard = [&](int d)
        { return y[static_cast<std::size_t>(10 + d)] + y[static_cast<std::size_t>(11 + d)]; };
        if (c.lastTap > 0)
        {
            EXPECT_GT(heard(c.lastTap), 0.0);
        }
        if (c.silentTap > 0)
        {
            EXPECT_EQ(heard(c.silentTap), 0.0);
        }
    }
}

TEST(TwoatetJykrilt, DefaultsPassTheInput)
{
    auto fx = probeAt<Effect>(44100.0f);
    const std::vector<double> x = testSignal(2000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(TwoatetJykrilt, LoudSteadyInputSaturatesRatherThanWrapping)
{
    // All 657 taps of a steady 0.9 exceed 32 bits: the sum holds at its largest value.
    auto fx = makeAt<Probe<Effect>>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    // The run is longer than the longest distance, 12679, so by its last frame every tap reads the
    // steady input. The full sum would be about 657 * 0.9 * 8388352, or 4.96e9, over twice the
    // 32-bit limit.
    const std::vector<double> y = runMono(*fx, constant(13000, 0.9));
    EXPECT_NEAR(y.back(), 2147483647.0 / 33553408.0, 1e-9);
    auto big = makeAt<Probe<Effect>>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    const std::vector<double> loud = runMono(*big, constant(13000, 1e6));
    // The shortest tap is 11 frames and may come one frame late, so from frame 12 on a value of
    // zero or below would mean that the sum had wrapped.
    for (std::size_t i = 12; i < loud.size(); ++i) EXPECT_GT(loud[i], 0.0) << i;
}

TEST(TwoatetJykrilt, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Effect>(testSignal(1000));
    expectSeedsStepOncePerFrameOnHeap<Effect>(100);
}
} // namespace
} // namespace taviromnivar::testing
