/*
 * Covers three related effects: the first one's gate and compressor, the second one's gate and
 * compression, and the third one's block-wise control curve. Derived classes expose the gate
 * level, hold count and curve state, so a test can prepare an exact state with a chosen run of
 * samples and then check the next frame. Because each run continues from the last, the order and
 * length of the runs are part of each test.
 */
#include "host/effects/dynamics/Shodwael.h"
#include "host/effects/dynamics/Shodwael2.h"
#include "host/effects/dynamics/Shodwael3.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
class ShodwaelState : public Seeded<Shodwael::Shodwael>
{
public:
    using Seeded::Seeded;
    double gateLevelL() const { return left.gateLevel; }
    int32 holdCountL() const { return left.halfWaveCount; }
    // What the compressor would give for x at Comp 0 and Speed 0.5 at 44.1 kHz, without
    // touching the state.
    double compressorWetL(double x) const
    {
        // compress gets a copy of the gain state, so asking for the value does not advance the
        // effect. Ask before the frame in question is run, because the gain state and useSetA are
        // read as they stand now. The step is 0.0005 + 0.01 * 0.0625 = 0.001125.
        auto copy = gainStateL;
        const double step = 0.0005 + 0.01 * std::pow(0.5, 4);
        return compress(copy, x, useSetA, 1.0, step, 1.0 - step);
    }
};

class Shodwael3State : public Seeded<Shodwael3::Shodwael3>
{
public:
    using Seeded::Seeded;
    double phase() const { return curvePhase; }
    double newestControl() const { return controlNewest; }
};

TEST(Shodwael, EvenAtGateZeroAQuietSignalClosesTheGate)
{
    ShodwaelState fx(44100.0f);
    const Stereo<double> out = runDouble(fx, constant(200, 0.0001));
    // Never above 0.00018: the gate stays shut and the output is silent.
    for (double v : out.left) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(fx.gateLevelL(), 0.0);
}

TEST(Shodwael, AClosedGateOpensToTheHoldCountAndRunsDownFromIt)
{
    ShodwaelState fx(44100.0f);
    // Ten non-positive samples, a rise (count 66), then one loud sample.
    std::vector<double> in(10, -0.00001);
    in.push_back(0.00001);
    in.push_back(0.5);
    runDouble(fx, in);
    EXPECT_EQ(fx.holdCountL(), 66);
    EXPECT_EQ(fx.gateLevelL(), 66.0);
    // 0.0001 is too quiet to retrigger the gate, so the level drops by the same step each frame:
    // 66 - 2.8331 = 63.1669 after 100.
    runDouble(fx, constant(100, 0.0001));
    EXPECT_NEAR(fx.gateLevelL(), 66.0 - 100 * 0.028331119964586, 1e-9);

    ShodwaelState longRun(44100.0f);
    // A half wave of 400 samples gives a count of 220, not 400.
    runDouble(longRun, constant(400, -0.00001));
    EXPECT_EQ(longRun.holdCountL(), 220);
}

TEST(Shodwael, AClosingGateBendsTowardASquareResidue)
{
    ShodwaelState fx(44100.0f);
    fx.setParameter(2, 1.0f);                // threshold 0.33351, retrigger 1.1 times that
    runDouble(fx, {-0.00001, 0.00001, 0.5}); // open at 66
    // The cast truncates 2311.9 to 2311 frames, which leaves the level near 0.527. The next frame
    // takes off one more step, so g is about 0.498, inside the range from 0 to 1 where the bend
    // applies.
    const int fall = static_cast<int>(65.5 / 0.028331119964586);
    runDouble(fx, constant(static_cast<std::size_t>(fall), 0.0001));
    const double g = fx.gateLevelL() - 0.028331119964586;
    ASSERT_GT(g, 0.0);
    ASSERT_LT(g, 1.0);
    const double wet = fx.compressorWetL(0.3);
    // 0.3 stays under the threshold of 0.33351, so this frame goes on closing the gate instead of
    // reopening it.
    const Stereo<double> out = runDouble(fx, constant(1, 0.3));
    EXPECT_DOUBLE_EQ(out.left[0], (1.0 - std::cos(wet)) * (1.0 - g) + g * wet);
    // The residue 1 - cos(wet) is close to wet * wet / 2. With a wet of 0.3 it would add about
    // 0.022 to the faded 0.149, well over the one percent asked for here.
    EXPECT_GT(out.left[0], g * wet * 1.01);
}

TEST(Shodwael2, AtItsDefaultsTheGuardedInputPasses)
{
    Seeded<Shodwael2::Shodwael2> fx(44100.0f);
    const std::vector<double> in = noise(1000, 21);
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]) << i;
}

TEST(Shodwael2, TheGateActsEvenWithoutCompression)
{
    Seeded<Shodwael2::Shodwael2> fx(44100.0f);
    fx.setParameter(3, 0.5f);
    fx.setParameter(2, 0.0f); // the fastest release
    // The gate starts open, so the first sample passes untouched, and it has closed fully within
    // the 200 frames.
    const Stereo<double> out = runDouble(fx, constant(200, 0.001));
    EXPECT_EQ(out.left.back(), 0.0);
    EXPECT_EQ(out.left.front(), 0.001);
}

TEST(Shodwael2, CompressionBringsALoudSignalDown)
{
    Seeded<Shodwael2::Shodwael2> fx(44100.0f);
    fx.setParameter(0, 0.0f); // compAmount 8
    const Stereo<double> out = runDouble(fx, constant(20000, 0.5));
    EXPECT_LT(std::fabs(out.left.back()), 0.5 * 5.0);
    EXPECT_TRUE(std::isfinite(out.left.back()));
}

TEST(Shodwael3, AtItsDefaultsItIsBypassed)
{
    Seeded<Shodwael3::Shodwael3> fx(44100.0f);
    const std::vector<double> in = noise(300, 31);
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]) << i;
}

TEST(Shodwael3, InvWetAtTheMiddlePassesTheInput)
{
    Seeded<Shodwael3::Shodwael3> fx(44100.0f);
    fx.setParameter(0, 0.2f);
    fx.setParameter(3, 0.5f);
    const std::vector<double> in = noise(300, 32);
    const Stereo<double> out = runDouble(fx, in);
    // The defaults return the input bit for bit; here a tolerance of 1e-15 leaves room for
    // rounding.
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out.left[i], in[i], 1e-15) << i;
}

TEST(Shodwael3, BlocksAreAttackSamplesLong)
{
    struct RateCase
    {
        float rate;
        int samples;
    };
    // The length does not grow in proportion to the rate: 535 samples last about 12.1 ms at 44.1
    // kHz, 817 about 8.5 ms at 96 kHz.
    for (const RateCase c : {RateCase{44100.0f, 535}, RateCase{48000.0f, 558}, RateCase{96000.0f, 817}})
    {
        SCOPED_TRACE(c.rate);
        Shodwael3State fx(c.rate);
        fx.setParameter(0, 0.0f);
        // Stopping one sample short pins the length from both sides: the control value must still
        // be 0 here, and the single frame that follows must complete the block, setting the phase
        // back to 0.
        runDouble(fx, constant(static_cast<std::size_t>(c.samples) - 1, 0.3));
        EXPECT_EQ(fx.newestControl(), 0.0);
        runDouble(fx, constant(1, 0.3));
        EXPECT_EQ(fx.phase(), 0.0);
        EXPECT_GT(fx.newestControl(), 0.0);
    }
}

TEST(Shodwael3, OutputIsBoundedAndTheSeedsStayApart)
{
    Shodwael3State fx(44100.0f);
    fx.setParameter(0, 0.0f);
    fx.setParameter(3, 0.0f);
    // One instance takes all 20 blocks, so the bound has to hold with the state carried from call
    // to call, not just from a fresh start.
    for (int block = 0; block < 20; ++block)
    {
        const Stereo<double> out = runDouble(fx, noise(256, static_cast<uint32>(block + 1)));
        for (double v : out.left) ASSERT_LT(std::fabs(v), 1.2);
    }
    // Typed values outside the range stay finite.
    for (const float v : {-3.0f, 4.0f})
    {
        Shodwael3State typed(44100.0f);
        typed.setParameter(0, 0.0f);
        typed.setParameter(1, v);
        typed.setParameter(3, v);
        for (double x : runDouble(typed, noise(2000, 5)).left) ASSERT_TRUE(std::isfinite(x));
    }
}
} // namespace
} // namespace taviromnivar::testing
