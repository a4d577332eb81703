#include "unit/EffectTestSupport.h"
#include "host/effects/tape/HoaRiplasSkypaet2.h"
#include "host/effects/shared/OxideHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using HighRate = HoaRiplasSkypaet2::HoaRiplasSkypaet2;

// The effect with its cycle state and interpolation points open to the test.
class Open : public HighRate
{
public:
    using HighRate::channelL;
    using HighRate::cyclePosition;
    using HighRate::headPosition;
};

double rmsFrom(const std::vector<double>& v, std::size_t from)
{
    double sum = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) sum += v[i] * v[i];
    return std::sqrt(sum / static_cast<double>(v.size() - from));
}

std::vector<double> tone(std::size_t frames, double hz, double rate)
{
    std::vector<double> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = 0.5 * std::sin(6.283185307179586 * hz * static_cast<double>(i) / rate);
    return out;
}

TEST(HoaRiplasSkypaet2, AtTheBaseRatesTheFirstSampleIsTheHeadOfTheHighpassedInput)
{
    // Cycle 1 and no lowpass: the highpass, the saturator, the head (whose slow tap sum
    // is still 0) and the second saturator, in the steps' order, with trims of exactly 1.
    for (const float rate : {44100.0f, 48000.0f})
    {
        SCOPED_TRACE(rate);
        auto fx = makeAt<HighRate>(rate);
        const Stereo<double> out = runDouble(*fx, constant(1, 0.5, -0.25));
        const double amount = tapeIpsUsed(0.56234133f) / 430.0 / overallScale(rate);
        const double hpL = 0.5 - 0.5 * amount;
        const double hpR = -0.25 - (-0.25 * amount);
        EXPECT_DOUBLE_EQ(out.left[0], std::sin(std::sin(hpL)));
        EXPECT_DOUBLE_EQ(out.right[0], -std::sin(std::sin(-hpR)));
    }
}

struct CycleCase
{
    float rate;
    int32 cycleEnd;
};

TEST(HoaRiplasSkypaet2, TheHeadRunsOncePerCycleAndTheOutputStepsTowardsItsNewValue)
{
    const CycleCase cases[] = {{44100.0f, 1},  {48000.0f, 1},  {96000.0f, 2},
                               {132300.0f, 3}, {176400.0f, 4}, {192000.0f, 4}};
    for (const CycleCase& c : cases)
    {
        SCOPED_TRACE(c.rate);
        auto fx = makeAt<Open>(c.rate);
        // The ring position moves once per run of the head, from 0 to -1 on the first.
        std::vector<double> in = constant(static_cast<std::size_t>(c.cycleEnd - 1), 0.5);
        runDouble(*fx, in);
        EXPECT_EQ(fx->headPosition, 0);
        runDouble(*fx, constant(1, 0.5));
        EXPECT_EQ(fx->headPosition, -1);
        EXPECT_EQ(fx->cyclePosition, 0);
        // From rest the points run from the old head value 0 to the new one.
        const double* p = fx->channelL.interpPoints;
        const double head = c.cycleEnd == 1 ? p[0] : p[c.cycleEnd];
        ASSERT_NE(head, 0.0);
        switch (c.cycleEnd)
        {
        case 2:
            EXPECT_DOUBLE_EQ(p[1], head * 0.5);
            break;
        case 3:
            // The first in-between point is two thirds of the way, the second one third.
            EXPECT_DOUBLE_EQ(p[1], (head + head) / 3.0);
            EXPECT_DOUBLE_EQ(p[2], head / 3.0);
            break;
        case 4:
            EXPECT_DOUBLE_EQ(p[1], head * 0.25);
            EXPECT_DOUBLE_EQ(p[2], head * 0.5);
            EXPECT_DOUBLE_EQ(p[3], head * 0.75);
            break;
        default:
            break;
        }
        if (c.cycleEnd > 1)
        {
            EXPECT_EQ(p[0], 0.0);
        }
    }
}

TEST(HoaRiplasSkypaet2, AboveFortyEightKilohertzTheLowpassesTakeTheUltrasonicTop)
{
    const double rate = 96000.0;
    auto low = makeAt<HighRate>(96000.0f);
    auto high = makeAt<HighRate>(96000.0f);
    const double lowLevel = rmsFrom(runDouble(*low, tone(9600, 1000.0, rate)).left, 4800);
    const double highLevel = rmsFrom(runDouble(*high, tone(9600, 42000.0, rate)).left, 4800);
    EXPECT_GT(lowLevel, 0.05);
    EXPECT_LT(highLevel, lowLevel * 0.05);
}

TEST(HoaRiplasSkypaet2, ADroppingRatePullsTheCycleBackSoTheNextFrameCompletesIt)
{
    auto fx = makeAt<Open>(176400.0f);
    runDouble(*fx, constant(6, 0.25)); // one cycle of four and two frames of the next
    EXPECT_EQ(fx->cyclePosition, 2);
    fx->sampleRate = 88200.0f;
    runDouble(*fx, constant(1, 0.25));
    EXPECT_EQ(fx->cyclePosition, 0);
    EXPECT_EQ(fx->headPosition, kHeadSpan - 1);
}

TEST(HoaRiplasSkypaet2, FrameConventions)
{
    expectSeedsStepOncePerFrame<HighRate>(noise(64, 2u));
    expectNoFramesChangeNothing<HighRate>();
    expectInPlaceMatchesSeparate<HighRate>(noise(64, 2u));
    expectFloatIsTheDoubleDithered<HighRate>(noise(64, 5u), Side::right);
}
} // namespace
} // namespace taviromnivar::testing
