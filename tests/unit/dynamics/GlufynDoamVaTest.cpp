/*
 * Tests two dynamics effects, one that raises its gain during loud phases and one that works in
 * blocks paced by a phase counter. The subclasses expose the gain, the loud flag and the phase, so
 * single steps can be compared with hand-computed values. The order of the runs on one object
 * matters, because each continues from the state the previous one left.
 */
#include "host/effects/dynamics/DoamVa.h"
#include "host/effects/dynamics/Glufyn.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
class GlufynState : public Seeded<Glufyn::Glufyn>
{
public:
    using Seeded::Seeded;
    double gainL() const { return attackGainL; }
    bool loudL() const { return aboveL; }
};

class DoamVaState : public Seeded<DoamVa::DoamVa>
{
public:
    using Seeded::Seeded;
    double phase() const { return curvePhase; }
};

TEST(Glufyn, ALoudPhaseStartsAboveTheUpperAndEndsBelowTheLowerThreshold)
{
    GlufynState fx(44100.0f);
    runDouble(fx, constant(10, 0.4));
    EXPECT_FALSE(fx.loudL()); // 0.405 not reached
    EXPECT_EQ(fx.gainL(), 0.0);
    const Stereo<double> out = runDouble(fx, constant(1, 0.41));
    EXPECT_TRUE(fx.loudL());
    // The gain moves before it is applied, so the first loud sample is already scaled by the new
    // 0.00025.
    EXPECT_DOUBLE_EQ(fx.gainL(), 0.00025);
    EXPECT_DOUBLE_EQ(out.left[0], 0.41 * 0.00025);
    runDouble(fx, constant(100, 0.21)); // between the thresholds: still climbing
    EXPECT_TRUE(fx.loudL());
    const double before = fx.gainL();
    runDouble(fx, constant(1, 0.2));
    EXPECT_FALSE(fx.loudL());
    // The sine is taken in single precision and then widened. A double sine would differ by far
    // more than the four units in the last place that EXPECT_DOUBLE_EQ allows.
    const double fall = static_cast<double>(std::sin(0.5f)) * 0.01;
    EXPECT_DOUBLE_EQ(fx.gainL(), before * (1.0 - fall));
    EXPECT_NEAR(fall, 0.004794, 1e-6);
}

TEST(Glufyn, EdgeSettingsOfTheControls)
{
    GlufynState still(44100.0f);
    still.setParameter(1, 0.0f);
    for (double v : runDouble(still, noise(300, 91)).left) EXPECT_EQ(v, 0.0);

    GlufynState always(44100.0f);
    always.setParameter(0, 0.0f);
    // At threshold 0 even digital silence counts as loud, so the gain climbs close to 1.
    runDouble(always, constant(100000, 0.0));
    EXPECT_GT(always.gainL(), 0.99);

    GlufynState dry(44100.0f);
    dry.setParameter(2, 0.0f);
    const std::vector<double> in = noise(300, 92);
    const Stereo<double> out = runDouble(dry, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]);
}

TEST(DoamVa, AnImpulseBelowTheClipComesOutOneSampleLate)
{
    DoamVaState fx(44100.0f);
    fx.setParameter(0, 0.0f);
    fx.setParameter(2, 1.0f);
    std::vector<double> in(8, 0.0);
    in[2] = 0.5;
    const Stereo<double> out = runDouble(fx, in);
    EXPECT_EQ(out.left[0], 0.0);
    EXPECT_EQ(out.left[3], 0.5);
    EXPECT_LT(std::fabs(out.left[2]), 1e-6);
}

TEST(DoamVa, SpeedOneCompletesABlockEverySample)
{
    DoamVaState fx(44100.0f);
    fx.setParameter(1, 1.0f);
    runDouble(fx, noise(20, 93));
    EXPECT_EQ(fx.phase(), 1.0);
    DoamVaState slower(88200.0f);
    // Twice the 44100 rate halves the step: (0.015625 + 0.0001) / 2 = 0.0078625.
    runDouble(slower, constant(1, 0.1));
    EXPECT_NEAR(slower.phase(), (std::pow(0.5, 6) + 0.0001) / 2.0, 1e-12); // 1.0 + step, less 1
}

TEST(DoamVa, HeavyCompressionSilencesButNeverInverts)
{
    DoamVaState fx(44100.0f);
    fx.setParameter(0, 1.0f);
    fx.setParameter(2, 1.0f);
    // The input is constant and positive, so a negative output could only come from a gain that
    // had passed below zero.
    const Stereo<double> out = runDouble(fx, constant(5000, 0.5));
    for (double v : out.left)
    {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
    EXPECT_EQ(out.left.back(), 0.0);
}
} // namespace
} // namespace taviromnivar::testing
