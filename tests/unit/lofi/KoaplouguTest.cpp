/*
 * Checks the effect from outside, by comparing whole output blocks, and from inside, by reading
 * its accumulators and random seeds after a run. State persists in the effect object between run
 * calls, so tests that follow a sequence keep one object, while those that rely on the starting
 * seeds build a fresh one. Parameter 0 sets how much of the processed signal is heard.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/Koaplougu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Grit = Koaplougu::Koaplougu;

class Open : public Seeded<Grit>
{
public:
    using Grit::channelL;
};

TEST(Koaplougu, AtZeroWreckTheInputPasses)
{
    auto fx = makeAt<Grit>(44100.0f);
    const std::vector<double> in = noise(3000, 4u);
    EXPECT_EQ(runMono(*fx, in), in);
}

TEST(Koaplougu, TheFirstSampleWorkedOutFromTheSteps)
{
    // The random gain is the mean of six successive seed values; the sample goes into the
    // second accumulator; the 26 one-poles of the high-pass take a sliver of it; the rest
    // is clipped at half trim.
    Open fx;
    fx.setParameter(0, 1.0f);
    const std::vector<double> out = runMono(fx, {0.5});
    uint32 seed = kSeedL;
    double gain = 0.0;
    // The seed is used before it is stepped, so the starting seed itself is the first of the six
    // values.
    for (int i = 0; i < 6; ++i)
    {
        gain += static_cast<double>(seed) / 4294967295.0;
        seed = stepSeed(seed);
    }
    gain /= 6.0;
    double a = gain * 1.0 * 0.5;
    // With a gain of 0.5, a is 0.25 and the cubic term takes it to 0.24984375.
    a = a - a * a * a * 0.01;
    EXPECT_EQ(fx.channelL.accum[0], 0.0);
    EXPECT_DOUBLE_EQ(fx.channelL.accum[1], a);
    EXPECT_EQ(fx.channelL.accum[2], 0.0);
    double residual = a;
    double lows = 0.0;
    for (int k = 0; k < 26; ++k)
    {
        // This shortcut holds for the first sample only, where each one-pole still starts from
        // zero and yields just its coefficient times its input.
        const double lp = residual * 1.4e-6;
        residual -= lp;
        lows += lp;
    }
    EXPECT_DOUBLE_EQ(out[0], std::sin((a - lows) * 0.5));
    EXPECT_EQ(fx.seedL(), advancedBy(kSeedL, 6));
}

TEST(Koaplougu, TheAccumulatorsTakeTheSamplesInTurn)
{
    Open fx;
    fx.setParameter(0, 1.0f);
    runMono(fx, {0.5, 0.0});
    EXPECT_EQ(fx.channelL.accum[0], 0.0);
    EXPECT_NE(fx.channelL.accum[1], 0.0);
    EXPECT_NE(fx.channelL.accum[2], 0.0);
    const double second = fx.channelL.accum[1];
    // The third sample overall wraps round to slot 0, and slot 1 must keep its value.
    runMono(fx, {0.5});
    EXPECT_NE(fx.channelL.accum[0], 0.0);
    EXPECT_EQ(fx.channelL.accum[1], second);
}

TEST(Koaplougu, FullWreckIsTheClippedSignalAlone)
{
    auto fx = makeAt<Grit>(48000.0f, {{0, 1.0f}});
    std::vector<double> loud = noise(20000, 8u);
    for (double& v : loud) v *= 4.0;
    // A sine never exceeds 1 in magnitude; a NaN would fail this comparison too.
    for (double v : runMono(*fx, loud)) ASSERT_LE(std::fabs(v), 1.0);
}

TEST(Koaplougu, SixSeedStepsPerFrame)
{
    for (const bool single : {false, true})
    {
        SCOPED_TRACE(single);
        Seeded<Grit> fx;
        if (single)
            runFloat(fx, std::vector<float>(50, 0.25f), std::vector<float>(50, 0.25f));
        else
            runDouble(fx, noise(50, 1u));
        // 50 frames times 6 steps is 300, whichever sample width is used.
        EXPECT_EQ(fx.seedL(), advancedBy(kSeedL, 300));
        EXPECT_EQ(fx.seedR(), advancedBy(kSeedR, 300));
    }
    expectNoFramesChangeNothing<Grit>();
    expectInPlaceMatchesSeparate<Grit>(noise(64, 2u));
}
} // namespace
} // namespace taviromnivar::testing
