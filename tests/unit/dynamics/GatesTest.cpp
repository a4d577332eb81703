/*
 * Drives three gates with constant, square and noise signals and checks their output together with
 * the internal state behind it. Small subclasses expose that state for reading, so a test can tell
 * how far a gate is open and not just what comes out. State carries over between runDouble calls
 * on one object, and several tests rely on this to follow one phase of the signal with another.
 */
#include "host/effects/dynamics/BolVrork.h"
#include "host/effects/dynamics/TiskiandZhaeny.h"
#include "host/effects/dynamics/Vikriand.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
class TiskiandState : public Seeded<TiskiandZhaeny::TiskiandZhaeny>
{
public:
    using Seeded::Seeded;
    double levelL() const { return left.gateLevel; }
};

class BolVrorkState : public Seeded<BolVrork::BolVrork>
{
public:
    using Seeded::Seeded;
    double open() const { return openness; }
};

class VikriandState : public Seeded<Vikriand::Vikriand>
{
public:
    using Seeded::Seeded;
    double treble() const { return trebleOpen; }
    double bass() const { return bassOpen; }
};

TEST(TiskiandZhaeny, SilenceBecomesExactZeros)
{
    TiskiandState fx(44100.0f);
    for (double v : runDouble(fx, constant(100, 0.0)).left) EXPECT_EQ(v, 0.0);
}

TEST(TiskiandZhaeny, LongNegativeHalfWavesHoldTheGateOpen)
{
    TiskiandState fx(44100.0f);
    std::vector<double> in;
    for (int cycle = 0; cycle < 5; ++cycle)
    {
        for (int i = 0; i < 100; ++i) in.push_back(0.5);
        for (int i = 0; i < 100; ++i) in.push_back(-0.5);
    }
    runDouble(fx, in);
    EXPECT_EQ(fx.levelL(), 100.0);
    // The level of 100 lasts through these 15000 quiet frames and runs out within the next 1000,
    // so the two runs bracket the closing point between 15000 and 16000 frames.
    const Stereo<double> out = runDouble(fx, constant(15000, 0.0001));
    EXPECT_DOUBLE_EQ(out.left.back(), 0.0001); // still fully open
    const Stereo<double> later = runDouble(fx, constant(1000, 0.0001));
    EXPECT_EQ(later.left.back(), 0.0); // closed, the residue snapped away

    // The contrast case: with no negative half the level stays at 0, and a steady 0.5 comes out as
    // 1 - cos(0.5), about 0.122.
    TiskiandState positive(44100.0f);
    const Stereo<double> p = runDouble(positive, constant(500, 0.5));
    EXPECT_EQ(positive.levelL(), 0.0);
    EXPECT_DOUBLE_EQ(p.left.back(), 1.0 - std::cos(0.5));
}

TEST(BolVrork, ItPassesTheFirstSamplesAndOpensOnAStep)
{
    BolVrorkState fx(44100.0f);
    const std::vector<double> in = {0.01, 0.011, 0.012};
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out.left[i], in[i]);

    BolVrorkState quiet(44100.0f);
    quiet.setParameter(1, 1.0f); // darken fast
    runDouble(quiet, constant(20000, 0.001));
    EXPECT_LT(quiet.open(), 1.0);
    // The first sample repeats the settled value, so the jump to 0.5 is the change that triggers.
    // The gate then stands at 1.1, above unity.
    runDouble(quiet, {0.001, 0.5});
    EXPECT_EQ(quiet.open(), 1.1);
}

TEST(BolVrork, AtThresholdZeroEveryChangeTriggers)
{
    BolVrorkState fx(44100.0f);
    fx.setParameter(0, 0.0f);
    const std::vector<double> in = noise(500, 141);
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]);
}

TEST(Vikriand, AShutBandLeavesOnlyTheDryShare)
{
    VikriandState fx(44100.0f);
    fx.setParameter(0, 1.0f); // threshold 1: quiet input never triggers
    fx.setParameter(1, 0.0f); // both corners move, until they meet
    fx.setParameter(2, 0.0f);
    // Dry/Wet keeps its default of 1, so the dry share is zero and the output vanishes once the
    // corners meet.
    const Stereo<double> out = runDouble(fx, constant(300000, 0.1));
    EXPECT_LT(fx.treble() - fx.bass(), 1e-12);
    EXPECT_NEAR(out.left.back(), 0.0, 1e-12);

    VikriandState held(44100.0f);
    held.setParameter(0, 1.0f);
    runDouble(held, constant(1000, 0.1));
    EXPECT_EQ(held.treble(), 1.0); // TrebSus 1: the upper corner never sinks
    EXPECT_GT(held.bass(), 0.0);
}

TEST(Vikriand, LoudInputRetriggersWithoutOpening)
{
    VikriandState fx(44100.0f);
    runDouble(fx, constant(10, 3.0));
    EXPECT_EQ(fx.treble(), 1.0);
    EXPECT_EQ(fx.bass(), 0.0);
    fx.setParameter(4, 0.5f);
    for (double v : runDouble(fx, noise(1000, 142)).left) ASSERT_TRUE(std::isfinite(v));
}
} // namespace
} // namespace taviromnivar::testing
