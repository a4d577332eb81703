#include "host/effects/shared/ReverbFrame.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace taviromnivar
{
namespace
{
struct RateCase
{
    double sampleRate;
    int32 cycleLength;
};

TEST(ReverbFrame, CycleLengthFollowsTheSampleRate)
{
    const RateCase cases[] = {
        {22050.0, 1},
        {44100.0, 1},
        {48000.0, 1},
        {88200.0, 2},
        {96000.0, 2},
        {132300.0, 3},
        {176400.0, 4},
        {192000.0, 4},
        {384000.0, 4},
        // A rate the host never sets still runs the network every frame.
        {0.0, 1},
        {-48000.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const RateCase& c : cases)
        EXPECT_EQ(cycleLengthFor(overallScale(static_cast<float>(c.sampleRate))), c.cycleLength)
            << c.sampleRate;
}

// A network that hands out fixed values run after run and records what it was given.
struct ScriptedNetwork
{
    std::vector<double> outputs;
    std::vector<double> seen;
    void operator()(double& l, double& r)
    {
        seen.push_back(l);
        const double n = outputs[seen.size() - 1];
        EXPECT_EQ(r, -l);
        l = n;
        r = -n;
    }
};

struct RampCase
{
    double sampleRate;
    std::vector<double> carried; // what frames 1, 2, ... carry on with runs giving 12, then 24
};

TEST(ReverbFrame, FramesCarryTheRampFromThePreviousRunTowardsTheNewOne)
{
    const RampCase cases[] = {
        {44100.0, {12, 24}},
        {88200.0, {0, 0, 6, 12, 18}},
        {132300.0, {0, 0, 0, 4, 8, 12, 16, 20}},
        {176400.0, {0, 0, 0, 0, 3, 6, 9, 12, 15, 18, 21}},
    };
    for (const RampCase& c : cases)
    {
        UndersamplingCycle<7> cycle;
        cycle.beginBlock(overallScale(static_cast<float>(c.sampleRate)));
        ScriptedNetwork network{{12.0, 24.0, 48.0}, {}};
        for (std::size_t frame = 0; frame < c.carried.size(); ++frame)
        {
            double l = static_cast<double>(frame + 1);
            double r = -l;
            cycle.step(l, r, network);
            EXPECT_EQ(l, c.carried[frame]) << c.sampleRate << " frame " << frame + 1;
            EXPECT_EQ(r, -c.carried[frame]) << c.sampleRate << " frame " << frame + 1;
        }
        // The network saw every cycleLength-th frame itself, nothing of the others.
        const double length = static_cast<double>(cycle.cycleLength);
        ASSERT_EQ(network.seen.size(), 2u) << c.sampleRate;
        EXPECT_EQ(network.seen[0], length);
        EXPECT_EQ(network.seen[1], 2.0 * length);
    }
}

TEST(ReverbFrame, AShorterCycleClampsTheStepAndStartsFromWhatTheRampHolds)
{
    UndersamplingCycle<7> cycle;
    ScriptedNetwork network{{12.0, 24.0, 48.0, 96.0}, {}};
    cycle.beginBlock(4.0);
    for (int frame = 1; frame <= 6; ++frame)
    {
        double l = frame, r = -frame;
        cycle.step(l, r, network);
    }
    EXPECT_EQ(cycle.cycleStep, 2);
    // After one run of 12 the ramp is 0, 3, 6, 9, 12; at cycle length 2 the old value
    // is entry 2, so the next run ramps from 6, and the frame before it carries entry 1.
    cycle.beginBlock(2.0);
    EXPECT_EQ(cycle.cycleStep, 1);
    const double expected[] = {6.0, 15.0, 24.0};
    for (double e : expected)
    {
        double l = 0.0, r = 0.0;
        cycle.step(l, r, network);
        EXPECT_EQ(l, e);
    }
    cycle.beginBlock(1.0);
    EXPECT_EQ(cycle.cycleStep, 0);
    double l = 0.0, r = 0.0;
    cycle.step(l, r, network);
    EXPECT_EQ(l, 96.0);
}

struct LengthCase
{
    double runs;
    int32 length;
};

TEST(ReverbFrame, DelayLengthsAreTruncatedAndKeptInsideTheStorage)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const LengthCase cases[] = {
        {0.0, 0},
        {0.99, 0},
        {3.7, 3},
        {99.0, 99},
        {99.5, 99},
        {100.0, 99},
        {1e12, 99},
        {inf, 99},
        {-5.0, 0},
        {-inf, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    DelayLinePair<100> line;
    for (const LengthCase& c : cases)
    {
        line.setLength(c.runs);
        EXPECT_EQ(line.length, c.length) << c.runs;
    }
}

TEST(ReverbFrame, ALineGivesBackWhatWasWrittenLengthAccessesEarlier)
{
    for (int32 length : {0, 1, 5, 63})
    {
        DelayLinePair<64> line;
        line.setLength(length);
        std::vector<double> outL, outR;
        for (int access = 1; access <= length + 60; ++access)
        {
            double l = 0.0, r = 0.0;
            line.access(access, -access, l, r);
            outL.push_back(l);
            outR.push_back(r);
        }
        for (int access = 1; access <= length + 60; ++access)
        {
            // A line of length 0 gives back the value just written once its position is 0.
            const double expected = access <= length || (length == 0 && access == 1) ? 0.0 : access - length;
            EXPECT_EQ(outL[access - 1], expected) << "length " << length << " access " << access;
            EXPECT_EQ(outR[access - 1], -expected) << "length " << length << " access " << access;
        }
    }
}

TEST(ReverbFrame, APositionBeyondAShortenedLineWrapsAtItsNextAdvance)
{
    DelayLinePair<64> line;
    line.setLength(40);
    double l = 0.0, r = 0.0;
    for (int access = 1; access <= 45; ++access) line.access(access, access, l, r);
    ASSERT_EQ(line.position, 5);
    line.setLength(3);
    line.access(-1.0, -1.0, l, r);
    EXPECT_EQ(line.left[5], -1.0);
    EXPECT_EQ(line.position, 0);
    EXPECT_EQ(l, 41.0); // slot 0 still holds what the longer line left there
}

TEST(ReverbFrame, TheMixingMatrixIsTwiceAnOrthogonalOne)
{
    const double unit[4] = {1.0, 0.0, 0.0, 0.0};
    double out[4];
    subtractOthers(unit, out);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], -1.0);
    EXPECT_EQ(out[2], -1.0);
    EXPECT_EQ(out[3], -1.0);

    const double in[4] = {0.75, -2.0, 0.125, 3.5};
    double once[4], twice[4];
    subtractOthers(in, once);
    subtractOthers(once, twice);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(twice[k], 4.0 * in[k]) << k;
}
// The paired step and cascade give each lane what the single ones give its channel, at
// every cycle length and across a change of length between blocks.
TEST(ReverbFrame, PairedStepsGiveEachChannelItsOwnSteps)
{
    const double scales[] = {1.0, 2.0, 3.0, 4.0, 2.0, 4.0, 1.0, 3.0};
    UndersamplingCycle<8> single;
    UndersamplingCycle<8> paired;
    // A network with a memory, so that a run out of turn shows.
    double memoryL = 0.1, memoryR = -0.3;
    StereoPair memory = {0.1, -0.3};
    int frame = 0;
    for (const double scale : scales)
    {
        single.beginBlock(scale);
        paired.beginBlock(scale);
        for (int i = 0; i < 11; ++i, ++frame)
        {
            const double inL = std::sin(0.7 * frame) / 3.0;
            const double inR = std::cos(1.3 * frame) * 0.7;
            double l = inL, r = inR;
            single.step(l, r,
                        [&](double& runL, double& runR)
                        {
                            memoryL = memoryL * 0.6 + runL / 7.0;
                            memoryR = memoryR * 0.6 + runR / 7.0;
                            runL = memoryL;
                            runR = memoryR;
                        });
            single.averagingCascade(single.cycleRampL, l);
            single.averagingCascade(single.cycleRampR, r);
            StereoPair v = {inL, inR};
            paired.stepPair(v,
                            [&](StereoPair& run)
                            {
                                memory = memory * 0.6 + run / 7.0;
                                run = memory;
                            });
            paired.averagingCascadePair(v);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(v[0]), std::bit_cast<std::uint64_t>(l)) << frame;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(v[1]), std::bit_cast<std::uint64_t>(r)) << frame;
        }
    }
}
} // namespace
} // namespace taviromnivar
