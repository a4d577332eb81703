/*
 * Checks the small parts that amplifier effects are built from, each on its own and against values
 * worked out by hand or by a plain formula. They cover the cycle that runs a cabinet filter once
 * in several frames at high rates, the lowpass bank, the sine curves, a short body delay, the
 * cabinet convolution and the smoothing that fills the frames between its runs. Several parts keep
 * state between calls, so the order of calls within a test matters.
 */
#include "host/effects/amplifiers/AmpBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using namespace amplifiers;

TEST(AmpBlocks, RateDivisorKeepsTheCabinetNearBaseRate)
{
    // The divisor is the whole number of times 44100 goes into the rate, held between 1 and 4:
    // 132300 gives 3, 192000 gives 4 from 4.35, and 384000 stays at 4. Zero, negative and NaN
    // rates give 1.
    const struct
    {
        double rate;
        int32 divisor;
    } cases[] = {{0.0, 1},      {22050.0, 1},  {44100.0, 1},  {48000.0, 1},  {88200.0, 2}, {96000.0, 2},
                 {132300.0, 3}, {176400.0, 4}, {192000.0, 4}, {384000.0, 4}, {-48000.0, 1}};
    for (const auto& c : cases) EXPECT_EQ(divisorForRate(c.rate), c.divisor) << c.rate;
    EXPECT_EQ(divisorForRate(std::nan("")), 1);
}

// A counter left over from a longer cycle lies outside a shorter one: 3 in a cycle of 1 goes back
// to 0, while 1 in a cycle of 4 is kept.
TEST(AmpBlocks, CounterIsPulledIntoAShorterCycle)
{
    int32 counter = 3;
    limitCounter(counter, 1);
    EXPECT_EQ(counter, 0);
    counter = 1;
    limitCounter(counter, 4);
    EXPECT_EQ(counter, 1);
}

TEST(AmpBlocks, BankCornerIsHeldWithinItsRange)
{
    EXPECT_DOUBLE_EQ(LowpassBank::fraction(20000.0, 44100.0), 20000.0 / 44100.0);
    // 25000 / 44100 is 0.567, past half the rate, where the tangent used for the coefficients
    // breaks down; 0.49 keeps below that. A NaN corner also lands on the upper bound.
    EXPECT_EQ(LowpassBank::fraction(25000.0, 44100.0), 0.49);
    EXPECT_EQ(LowpassBank::fraction(1.0, 44100.0), 0.001);
    EXPECT_EQ(LowpassBank::fraction(std::nan(""), 44100.0), 0.49);
}

TEST(AmpBlocks, BankStagesAreUnityGainLowpassesWithTheirOwnQ)
{
    LowpassBank bank;
    bank.setCorner(0.1);
    const double k = std::tan(0.1 * kPi);
    for (int j = 0; j < 6; ++j)
    {
        // A stage's array holds its settings, corner and Q, beside the coefficients worked out
        // from them.
        const auto& s = bank.stage[static_cast<std::size_t>(j)];
        EXPECT_EQ(s[LowpassBank::kFreq], 0.1);
        EXPECT_EQ(s[LowpassBank::kQ], kBankQ[j]);
        const double norm = 1.0 / (1.0 + k / kBankQ[j] + k * k);
        EXPECT_DOUBLE_EQ(s[LowpassBank::kA0], k * k * norm);
        EXPECT_DOUBLE_EQ(s[LowpassBank::kB2], (1.0 - k / kBankQ[j] + k * k) * norm);
        // DC gain a0 + a1 + a2 over 1 + b1 + b2 is one.
        const double dc = (s[LowpassBank::kA0] + s[LowpassBank::kA1] + s[LowpassBank::kA2]) /
                          (1.0 + s[LowpassBank::kB1] + s[LowpassBank::kB2]);
        EXPECT_NEAR(dc, 1.0, 1e-12);
    }
    // A step settles at its own level; the two channels keep separate states.
    double y = 0.0;
    for (int i = 0; i < 4000; ++i) y = bank.apply(4, 0.5, 0);
    EXPECT_NEAR(y, 0.5, 1e-9);
    // Channel 1 has had no input yet, so silence must give exactly zero; state shared with channel
    // 0, now settled at 0.5, would leak through.
    EXPECT_EQ(bank.apply(4, 0.0, 1), 0.0);
}

TEST(AmpBlocks, SineClipHoldsAtAQuarterTurnAndSignsZeroNegative)
{
    // The result for zero is minus zero. The comparison below cannot tell it from plus zero, so
    // the sign bit is tested separately.
    EXPECT_TRUE(std::signbit(sineClip(0.0)));
    EXPECT_EQ(sineClip(0.0), 0.0);
    EXPECT_EQ(sineClip(3.0), std::sin(1.57079633));
    EXPECT_EQ(sineClip(-3.0), -std::sin(1.57079633));
    EXPECT_EQ(sineClip(0.5), std::sin(0.5));
    // Magnitude from one value, sign from another.
    EXPECT_EQ(sineClip(-0.5, 2.0), std::sin(0.5));
}

// With no bias the four shapes reduce to closed forms that can be written out here. Each takes
// kQuarterLess times the input off a scaled sine; the nested one passes through the sine twice.
TEST(AmpBlocks, BiasedCurvesWithoutBiasAreScaledSinesLessTheLinearPart)
{
    const double x = 0.4;
    EXPECT_DOUBLE_EQ(biasSineShape(x, 0.0), (std::sin(x) * kQuarterTurn) * kQuarterTurn - kQuarterLess * x);
    EXPECT_DOUBLE_EQ(fixedSineShape(-x, 0.0),
                     -(std::sin(x) * kQuarterTurn * kQuarterTurn) + kQuarterLess * x);
    EXPECT_DOUBLE_EQ(singleSineShape(x, 0.0), biasSineShape(x, 0.0));
    EXPECT_DOUBLE_EQ(nestedSineShape(x, 0.0),
                     std::sin(std::sin(x) * kQuarterTurn) * kQuarterTurn * kQuarterTurn - kQuarterLess * x);
    // Zero takes the minus branch.
    EXPECT_LT(singleSineShape(0.0, 0.2), 0.0);
}

TEST(AmpBlocks, BodyTapsFollowTheRateAndStayInsideTheBuffers)
{
    // The taps grow with the rate until the long one reaches 127. Doubling the rate from 96000
    // would take 82 to 164, but at 192000 it is held, and the other two stop at 89 and 108. A
    // negative rate gives zero taps.
    const struct
    {
        double rate;
        int32 longTap, shortTap, midTap;
    } cases[] = {{22050.0, 18, 12, 15}, {44100.0, 37, 26, 31},   {48000.0, 41, 28, 34},
                 {96000.0, 82, 57, 69}, {132300.0, 113, 79, 96}, {192000.0, 127, 89, 108},
                 {-44100.0, 0, 0, 0}};
    for (const auto& c : cases)
    {
        const BodyTaps t = bodyTapsFor(c.rate);
        EXPECT_EQ(t.longTap, c.longTap) << c.rate;
        EXPECT_EQ(t.shortTap, c.shortTap) << c.rate;
        EXPECT_EQ(t.midTap, c.midTap) << c.rate;
    }
}

// A frame claims a position, writes there and then steps. The position runs down through 129
// places: 0, then 128 down to 0, and again 128.
TEST(AmpBlocks, BodyPositionRunsDownAndWrapsTo128)
{
    BodyDelay body;
    std::vector<int32> seen;
    for (int i = 0; i < 132; ++i)
    {
        const int32 p = body.claim();
        seen.push_back(p);
        body.write(0, p, 1.0);
        body.step(p);
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 128);
    EXPECT_EQ(seen[2], 127);
    EXPECT_EQ(seen[129], 0);
    EXPECT_EQ(seen[130], 128);
    body.position = 4000; // outside the cycle: brought back before use
    EXPECT_EQ(body.claim(), 128);
}

// A run averages its input with the one before, convolves that with the older averages and
// averages the sum with the previous sum. In a kernel row the first number is a plain weight and
// the second is scaled by the older value's magnitude.
TEST(AmpBlocks, CabinetAveragesItsInputsAndItsSums)
{
    static constexpr KernelRow kernel[2] = {{0.5, 0.25}, {-0.125, 1.0}};
    Cabinet<2> cab;
    // First run: h = 0.3 / 3; sum = h (no older values); average with the zero sum.
    double avg = cab.run(0.3, kernel);
    const double h0 = 0.3 / 3.0;
    EXPECT_DOUBLE_EQ(avg, h0 / 3.0 * 0.25);
    // Second run: h = (0.6 + 0.3) / 3, the first h one place older.
    avg = cab.run(0.6, kernel);
    const double h1 = (0.6 + 0.3) / 3.0;
    // In numbers: h0 = 0.1 and h1 = 0.3, so the sum is 0.3 + 0.1 * (0.5 + 0.025) = 0.3525, and the
    // average (0.3525 + 0.1) / 12 = 0.0377.
    const double sum = h1 + h0 * (0.5 + 0.25 * h0);
    EXPECT_DOUBLE_EQ(avg, (sum + h0) / 3.0 * 0.25);
    // Third: the oldest term uses the level coefficient on its magnitude.
    const double h2 = (-0.9 + 0.6) / 3.0;
    const double sum3 = h2 + h1 * (0.5 + 0.25 * h1) + h0 * (-0.125 + 1.0 * h0);
    EXPECT_DOUBLE_EQ(cab.run(-0.9, kernel), (sum3 + sum) / 3.0 * 0.25);
    // The blend weighs in the average its previous call kept, and the dry input.
    EXPECT_DOUBLE_EQ(cab.blend(0.2, 0.1, 0.75, 0.4, 0.5),
                     ((0.9 * 0.2 + 0.1 * 0.0) * 0.75 + 0.25 * 0.4) * 0.5);
    // The kept value is the average as passed in, before mixing and gain, so the next call weighs
    // in 0.2 and gives (-0.3 + 0.1) * 2 = -0.4.
    EXPECT_EQ(cab.low, 0.2);
    EXPECT_DOUBLE_EQ(cab.blend(-0.6, 0.5, 1.0, 0.4, 2.0), (0.5 * -0.6 + 0.5 * 0.2) * 2.0);
}

// The runs of a chunk taken together give, run by run, what Cabinet::run gives one
// after another: for run counts that fill the groups of four and that do not, and
// across chunks, on a kernel long enough for the history to carry over; in pairs, and
// in wide registers where the processor has them.
TEST(AmpBlocks, CabinetRunsTogetherGiveWhatEachRunGives)
{
    KernelRow kernel[9];
    // The plain weights fall from 0.9 to -0.78 and the level weights go through -0.37, 0 and 0.37,
    // so both signs and zero take part.
    for (int k = 0; k < 9; ++k) kernel[k] = {0.9 - 0.21 * k, (k % 3 - 1) * 0.37};
    const bool wideBefore = wideLanesSwitchedOn;
    for (const bool wide : {false, true})
        for (const int32 runs : {0, 1, 3, 4, 5, 8, 13, kFrameChunk})
        {
            wideLanesSwitchedOn = wide;
            SCOPED_TRACE(::testing::Message() << (wide ? "wide, " : "pairs, ") << runs);
            // The first two cabinets take one run at a time and serve as the reference. The
            // cabinet named alone gets the right channel's input, so it is compared with oneR.
            Cabinet<9> oneL, oneR, pairedL, pairedR, alone;
            for (int chunk = 0; chunk < 3; ++chunk)
            {
                double aL[kFrameChunk], aR[kFrameChunk];
                for (int32 j = 0; j < runs; ++j)
                {
                    aL[j] = 0.8 * std::sin(0.37 * (j + 64 * chunk));
                    // The jump of 3 at run 2 sets the right channel apart and makes the level
                    // weights count.
                    aR[j] = -0.6 * std::cos(0.23 * (j + 64 * chunk)) + (j == 2 ? 3.0 : 0.0);
                }
                double avgL[kFrameChunk], avgR[kFrameChunk], avgAlone[kFrameChunk];
                cabinetRuns(pairedL, pairedR, aL, aR, runs, kernel, avgL, avgR);
                cabinetRuns(alone, aR, runs, kernel, avgAlone);
                for (int32 j = 0; j < runs; ++j)
                {
                    const double expectedL = oneL.run(aL[j], kernel);
                    const double expectedR = oneR.run(aR[j], kernel);
                    // Equality is exact, without a tolerance: grouping the runs may not change
                    // even the rounding.
                    ASSERT_EQ(avgL[j], expectedL) << "chunk " << chunk << " run " << j;
                    ASSERT_EQ(avgR[j], expectedR) << "chunk " << chunk << " run " << j;
                    ASSERT_EQ(avgAlone[j], expectedR) << "chunk " << chunk << " run " << j;
                }
            }
            // Equal averages alone would not show a wrong state after the last run, so the
            // histories and the kept inputs and sums are compared too.
            EXPECT_EQ(pairedL.history, oneL.history);
            EXPECT_EQ(pairedR.history, oneR.history);
            EXPECT_EQ(alone.history, oneR.history);
            EXPECT_EQ(pairedL.inPrev, oneL.inPrev);
            EXPECT_EQ(pairedR.sumPrev, oneR.sumPrev);
            EXPECT_EQ(alone.sumPrev, oneR.sumPrev);
        }
    // The switch is shared beyond this test, so its earlier value is put back.
    wideLanesSwitchedOn = wideBefore;
}

// Slot 0 holds the previous newest value and slot n the new one, with equal steps between: from 0
// to 3 in a cycle of 3 gives 0, 1, 2, 3. In a cycle of 1 there is nothing to walk through, and
// slot 0 takes the new value at once.
TEST(AmpBlocks, SlotsWalkFromThePreviousOutputToTheNewest)
{
    RateTail t3;
    t3.fill(3, 0.0);
    t3.fill(3, 3.0);
    EXPECT_EQ(t3.slots[0], 0.0);
    EXPECT_EQ(t3.slots[1], 1.0);
    EXPECT_EQ(t3.slots[2], 2.0);
    EXPECT_EQ(t3.slots[3], 3.0);

    RateTail t4;
    t4.fill(4, 4.0);
    EXPECT_EQ(t4.slots[0], 0.0);
    EXPECT_EQ(t4.slots[1], 1.0);
    EXPECT_EQ(t4.slots[2], 2.0);
    EXPECT_EQ(t4.slots[3], 3.0);
    EXPECT_EQ(t4.slots[4], 4.0);

    RateTail t2;
    t2.fill(2, 2.0);
    EXPECT_EQ(t2.slots[1], 1.0);
    EXPECT_EQ(t2.slots[2], 2.0);

    RateTail t1;
    t1.fill(1, 5.0);
    EXPECT_EQ(t1.slots[0], 5.0);
}

TEST(AmpBlocks, AveragersChainOnePerExtraFrameOfTheCycle)
{
    RateTail none;
    EXPECT_EQ(none.average(1, 8.0), 8.0);
    RateTail one;
    // An averager gives the mean of its input and the input before it: first (8 + 0) / 2 = 4, then
    // (8 + 8) / 2 = 8. A cycle of 1 uses none.
    EXPECT_EQ(one.average(2, 8.0), 4.0);
    EXPECT_EQ(one.average(2, 8.0), 8.0);
    RateTail three;
    // Averager 3 halves 8 to 4, averager 2 to 2, averager 1 to 1.
    EXPECT_EQ(three.average(4, 8.0), 1.0);
    // Each mean entry keeps the input its averager just received, not its result, for use in the
    // next call.
    EXPECT_EQ(three.mean[2], 8.0);
    EXPECT_EQ(three.mean[1], 4.0);
    EXPECT_EQ(three.mean[0], 2.0);
}

// NaN and infinity are replaced by a tiny value made from the seed, here 1.18e-14, so they cannot
// enter the filters' state; an ordinary sample passes unchanged.
TEST(AmpBlocks, ANonNumberInputIsTakenAsSilence)
{
    EXPECT_EQ(readInput(std::nan(""), 1000u), 1000.0 * 1.18e-17);
    EXPECT_EQ(readInput(INFINITY, 1000u), 1000.0 * 1.18e-17);
    EXPECT_EQ(readInput(0.25f, 1000u), 0.25);
}
} // namespace
} // namespace taviromnivar::testing
