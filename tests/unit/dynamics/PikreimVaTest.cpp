#include "host/effects/dynamics/PikreimVa.h"
#include "host/effects/dynamics/NoiseFloor.h"
#include "host/effects/dynamics/PikreimVa2.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::testing
{
namespace
{
// The paired cell gives each lane, to the bit, what the single cell gives its channel,
// whichever side each lane's sample is on: zeros of both signs, both sides at once, a
// sample past the clamps, an infinity and a not-a-number included.
TEST(HalfWaveCell, ThePairedCellIsEachChannelsCell)
{
    const double samples[] = {0.3,    -0.3,     0.0,       -0.0,         2.5, -2.5,
                              1e-300, HUGE_VAL, -HUGE_VAL, std::nan(""), 0.7};
    const double k = 0.013;
    const double divisor = 1.7;
    dynamics::HalfGains gainsL{0.9, 1.1};
    dynamics::HalfGains gainsR{1.2, 0.8};
    dynamics::HalfTargets targetsL{2.0, 3.0};
    dynamics::HalfTargets targetsR{0.5, 4.0};
    StereoPair gainPos = pairOf(gainsL.pos, gainsR.pos);
    StereoPair gainNeg = pairOf(gainsL.neg, gainsR.neg);
    StereoPair targetPos = pairOf(targetsL.pos, targetsR.pos);
    StereoPair targetNeg = pairOf(targetsL.neg, targetsR.neg);
    for (const double a : samples)
        for (const double b : samples)
        {
            const double expectedL = dynamics::halfWaveCell(a, k, gainsL, targetsL, divisor);
            const double expectedR = dynamics::halfWaveCell(b, k, gainsR, targetsR, divisor);
            const StereoPair y =
                dynamics::halfWaveCellPair(pairOf(a, b), k, gainPos, gainNeg, targetPos, targetNeg, divisor);
            ASSERT_TRUE(sameBits(y[0], expectedL)) << a << " " << b;
            ASSERT_TRUE(sameBits(y[1], expectedR)) << a << " " << b;
            ASSERT_TRUE(sameBits(gainPos[0], gainsL.pos) && sameBits(gainNeg[0], gainsL.neg));
            ASSERT_TRUE(sameBits(gainPos[1], gainsR.pos) && sameBits(gainNeg[1], gainsR.neg));
            ASSERT_TRUE(sameBits(targetPos[0], targetsL.pos) && sameBits(targetNeg[0], targetsL.neg));
            ASSERT_TRUE(sameBits(targetPos[1], targetsR.pos) && sameBits(targetNeg[1], targetsR.neg));
            // A non-number would stay in the states for good: the next case starts afresh.
            if (!std::isfinite(expectedL) || !std::isfinite(expectedR))
            {
                gainsL = {0.9, 1.1};
                gainsR = {1.2, 0.8};
                targetsL = {2.0, 3.0};
                targetsR = {0.5, 4.0};
                gainPos = pairOf(gainsL.pos, gainsR.pos);
                gainNeg = pairOf(gainsL.neg, gainsR.neg);
                targetPos = pairOf(targetsL.pos, targetsR.pos);
                targetNeg = pairOf(targetsL.neg, targetsR.neg);
            }
        }
}

// Where steadyHalfWaveCells holds, the resting cell gives the whole cell's bits at a rate
// of +0 and the whole cell leaves every target and gain as it was, for finite samples of
// both signs, past the clamps and very large; gains and targets at the edges of the range
// it admits included. Where it does not hold (a target too small, a gain of 0 or not a
// number) it says so.
TEST(HalfWaveCell, TheRestingCellIsTheWholeCellAtARateOfZero)
{
    const double samples[] = {0.3, -0.3, 0.0, -0.0, 2.5, -2.5, 1e-300, 1e39, -1e39, 1.0, -1.0};
    struct State
    {
        double gainPos, gainNeg, targetPos, targetNeg;
    };
    const State steady[] = {{1.0, 1.0, 1.0, 1.0}, {0.9, 1.1, 0.25, 4.0}, {1e-300, 1e300, 1.1e-150, 1e300}};
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const double divisor = 1.7;
    for (const State& state : steady)
    {
        const StereoPair gainPos = pairOf(state.gainPos, state.gainNeg);
        const StereoPair gainNeg = pairOf(state.gainNeg, state.gainPos);
        const StereoPair targetPos = pairOf(state.targetPos, state.targetNeg);
        const StereoPair targetNeg = pairOf(state.targetNeg, state.targetPos);
        ASSERT_TRUE(dynamics::steadyHalfWaveCells({gainPos, gainNeg}, {targetPos, targetNeg}));
        for (const double left : samples)
            for (const double right : samples)
            {
                StereoPair movedGainPos = gainPos, movedGainNeg = gainNeg;
                StereoPair movedTargetPos = targetPos, movedTargetNeg = targetNeg;
                const StereoPair w = pairOf(left, right);
                const StereoPair whole =
                    dynamics::halfWaveCellPair(w, splat<StereoPair>(0.0), movedGainPos, movedGainNeg,
                                               movedTargetPos, movedTargetNeg, divisor);
                const StereoPair resting = dynamics::restingHalfWaveCellPair(w, gainPos, gainNeg, divisor);
                for (int lane = 0; lane < 2; ++lane)
                {
                    EXPECT_EQ(bits(resting[lane]), bits(whole[lane])) << left << " " << right;
                    EXPECT_EQ(bits(movedGainPos[lane]), bits(gainPos[lane]));
                    EXPECT_EQ(bits(movedGainNeg[lane]), bits(gainNeg[lane]));
                    EXPECT_EQ(bits(movedTargetPos[lane]), bits(targetPos[lane]));
                    EXPECT_EQ(bits(movedTargetNeg[lane]), bits(targetNeg[lane]));
                }
            }
    }
    const StereoPair one = splat<StereoPair>(1.0);
    EXPECT_FALSE(dynamics::steadyHalfWaveCells({one}, {pairOf(1.0, 1e-151)}));
    EXPECT_FALSE(dynamics::steadyHalfWaveCells({pairOf(0.0, 1.0)}, {one}));
    EXPECT_FALSE(dynamics::steadyHalfWaveCells({pairOf(1.0, std::nan(""))}, {one}));
    EXPECT_FALSE(dynamics::steadyHalfWaveCells({one}, {pairOf(HUGE_VAL, 1.0)}));
}

TEST(HalfWaveCell, OnlyTheGainOfTheSamplesSideMoves)
{
    dynamics::HalfGains gains;
    dynamics::HalfTargets targets{4.0, 4.0};
    // Exactly 0 counts as the negative side.
    dynamics::halfWaveCell(0.0, 0.5, gains, targets, 1.0);
    EXPECT_EQ(gains.pos, 1.0);
    EXPECT_NE(gains.neg, 1.0);
    const double neg = gains.neg;
    const double r = dynamics::halfWaveCell(0.5, 0.5, gains, targets, 2.0);
    EXPECT_EQ(gains.neg, neg);
    EXPECT_NE(gains.pos, 1.0);
    // p = 1.5, n = 0.5: razodas 0.75 and 0.25.
    EXPECT_DOUBLE_EQ(r, (gains.neg * 0.25 + gains.pos * 0.75) * 0.5 / 2.0);
}

TEST(PikreimVa, AtCompressZeroTheInputPassesEvenBeyondUnity)
{
    Seeded<PikreimVa::PikreimVa> fx(44100.0f);
    std::vector<double> in = noise(500, 101);
    for (double& v : in) v *= 3.0;
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_DOUBLE_EQ(out.left[i], in[i]) << i;

    Seeded<PikreimVa2::PikreimVa2> second(44100.0f);
    const Stereo<double> out2 = runDouble(second, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out2.left[i], in[i], 2e-15) << i;
}

TEST(PikreimVa, FullCompressionBringsLoudPassagesDown)
{
    Seeded<PikreimVa::PikreimVa> fx(44100.0f);
    fx.setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(200000, 0.8));
    // compressGain 10^0.7 over the divisor 3.6746: about 1.364 before the gains settle.
    EXPECT_LT(out.left.back(), 0.8 * std::pow(10.0, 0.7) / ((std::pow(10.0, 0.7) - 1.0) / 1.5 + 1.0));
    EXPECT_GT(out.left.back(), 0.0);
}

TEST(PikreimVa2, OutputShowsTwiceItsValueAndTypedNumbersAreHalved)
{
    const DisplayCase displays[] = {{"PikreimVa2", 1, 0.5f, "  1.0000"}, {"PikreimVa2", 1, 1.0f, "  2.0000"}};
    expectDisplays(displays);
    const TypedCase typed[] = {{"PikreimVa2", 1, "1", true, 0.5f}, {"PikreimVa2", 1, "3", true, 1.5f}};
    expectTypedTexts(typed, 0.0f);
    Seeded<PikreimVa2::PikreimVa2> fx(44100.0f);
    fx.setParameter(1, 0.25f);
    const Stereo<double> out = runDouble(fx, constant(10, 0.4));
    EXPECT_NEAR(out.left.back(), 0.2, 1e-14);
}

// A block's counters held in registers must give the noise sample by sample, counter
// by counter, as the shared counters do, and leave the counters where those would be,
// also across the counter's wrap.
TEST(NoiseFloor, ABlocksCountersGiveWhatTheSharedCountersGive)
{
    dynamics::NoiseCounters shared;
    dynamics::NoiseCounters blockwise;
    for (dynamics::NoiseCounters* c : {&shared, &blockwise})
    {
        c->left.store(1700015);
        c->right.store(-3);
    }
    const double inputs[] = {0.25, -1e-39, 0.0, 1e-39, -0.5, 3.0, -2e-38, 1.0, 0.0, -0.0};
    {
        dynamics::BlockNoise noise(blockwise);
        for (const double x : inputs)
        {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(noise.onLeft(x)),
                      std::bit_cast<std::uint64_t>(dynamics::withNoise(x, shared.left)))
                << x;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(noise.onRight(-x)),
                      std::bit_cast<std::uint64_t>(dynamics::withNoise(-x, shared.right)))
                << x;
        }
    }
    EXPECT_EQ(blockwise.left.load(), shared.left.load());
    EXPECT_EQ(blockwise.right.load(), shared.right.load());
    EXPECT_EQ(shared.left.load(), 4); // wrapped at 1700021
}

TEST(PikreimVa2, ItsNoiseCountersAdvanceOncePerSampleOfTheirOperation)
{
    const int32 doubleBefore = PikreimVa2::PikreimVa2::doubleCounters.left.load();
    const int32 floatBefore = PikreimVa2::PikreimVa2::floatCounters.right.load();
    Seeded<PikreimVa2::PikreimVa2> fx(44100.0f);
    const Stereo<double> out = runDouble(fx, constant(25, 0.0));
    for (double v : out.left)
    {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.6000001e-15);
    }
    EXPECT_EQ(PikreimVa2::PikreimVa2::doubleCounters.left.load(), doubleBefore + 25);
    EXPECT_EQ(PikreimVa2::PikreimVa2::floatCounters.right.load(), floatBefore);
}
} // namespace
} // namespace taviromnivar::testing
