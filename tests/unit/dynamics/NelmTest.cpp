/*
 * Tests three generations of a compressor through their outputs and through subclasses that expose
 * the detector delay, the gain speeds and the gate level. Some tests look for exact passthrough at
 * neutral settings, others compare internal state with values computed from the parameters, and
 * the rest feed noise and require bounded or finite results. Effects keep their state between
 * runDouble calls, which the delay and gate tests use to inspect it partway through.
 */
#include "host/effects/dynamics/Nelm.h"
#include "host/effects/dynamics/Nelm2.h"
#include "host/effects/dynamics/Nelm3.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace taviromnivar::testing
{
namespace
{
class NelmState : public Seeded<Nelm::Nelm>
{
public:
    using Seeded::Seeded;
    int32 position() const { return delayPosition; }
    double delayedLeft() const { return left.delay[static_cast<std::size_t>(delayPosition)]; }
    double delayMixLeft() const { return left.delayMix; }
};

class Nelm2State : public Seeded<Nelm2::Nelm2>
{
public:
    using Seeded::Seeded;
    // Takes the largest of the four speeds, so a single upper bound covers both sets of both
    // channels.
    double fastestSpeed() const
    {
        return std::max({setAL.gainSpeed, setBL.gainSpeed, setAR.gainSpeed, setBR.gainSpeed});
    }
};

class Nelm3State : public Seeded<Nelm3::Nelm3>
{
public:
    using Seeded::Seeded;
    double gate() const { return gateLevel; }
};

TEST(Nelm, TheDetectorDelayFollowsTheRateUpToItsLongest)
{
    struct DelayCase
    {
        float rate;
        int32 length;
    };
    // The length is 1450 frames at 44100 and scales with the rate, rounded down: 48000 / 44100 *
    // 1450 = 1578.2 gives 1578. At 400000 the same sum would give about 13151, so the limit of
    // 9999 applies.
    for (const DelayCase c :
         {DelayCase{44100.0f, 1450}, DelayCase{48000.0f, 1578}, DelayCase{400000.0f, 9999}})
    {
        SCOPED_TRACE(c.rate);
        auto fx = std::make_unique<NelmState>(c.rate);
        // The ramp is more than twice the delay long, so the buffer is filled and reused before
        // the last check. Its values keep rising, so each one identifies its frame: at 44100 there
        // are 2910 frames, and the entry expected at the end is ramp[2909 - 1450], or ramp[1459].
        std::vector<double> ramp(static_cast<std::size_t>(c.length) * 2 + 10);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = 0.001 * static_cast<double>(i + 1) / ramp.size();
        runDouble(*fx, std::vector<double>(ramp.begin(), ramp.begin() + 1));
        EXPECT_EQ(fx->position(), c.length);
        runDouble(*fx, std::vector<double>(ramp.begin() + 1, ramp.end()));
        // After frame n the entry at the position holds the input of D frames before.
        EXPECT_EQ(fx->delayedLeft(), ramp[ramp.size() - 1 - static_cast<std::size_t>(c.length)]);
    }
}

TEST(Nelm, AtDryWetZeroTheInputPassesWhileTheDetectorRuns)
{
    auto fx = std::make_unique<NelmState>(44100.0f);
    fx->setParameter(2, 0.0f);
    fx->setParameter(0, 1.0f);
    const std::vector<double> in = noise(3000, 4);
    const Stereo<double> out = runDouble(*fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]) << i;
    // The output alone can't show that the detector ran, since it equals the input; this state
    // does.
    EXPECT_EQ(fx->delayMixLeft(), 1.0);
}

TEST(Nelm, LoudInputIsHeldDownAndStaysFinite)
{
    auto fx = std::make_unique<NelmState>(48000.0f);
    fx->setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(*fx, noise(20000, 8));
    double peak = 0.0;
    for (std::size_t i = 10000; i < out.size(); ++i)
    {
        // This has to come before the peak is updated: std::max(peak, NaN) returns peak, so a
        // not-a-number would go unnoticed.
        ASSERT_TRUE(std::isfinite(out.left[i]));
        peak = std::max(peak, std::fabs(out.left[i]));
    }
    EXPECT_LT(peak, 1.5);
}

TEST(Nelm2, AtFullWetTheOutputLagsByOneFrameAndSpeedsStayCapped)
{
    Nelm2State fx(44100.0f);
    fx.setParameter(0, 0.0f); // t = 1, makeup 1
    fx.setParameter(3, 1.0f); // dg = 1
    const Stereo<double> out = runDouble(fx, constant(4, 0.25, -0.25));
    EXPECT_EQ(out.left[0], 0.0);
    EXPECT_EQ(out.right[0], 0.0);
    EXPECT_NEAR(out.left[1], 0.25, 1e-12);
    EXPECT_NEAR(out.right[1], -0.25, 1e-12);

    Nelm2State loud(44100.0f);
    loud.setParameter(0, 1.0f);
    loud.setParameter(2, 0.0f); // g = 20
    runDouble(loud, noise(5000, 6));
    // The cap works out at 80, with a small allowance for rounding.
    EXPECT_LE(loud.fastestSpeed(), 4.0 * 20.0 * 1.0 + 1e-9);
}

TEST(Nelm3, WithBothRatiosAtZeroTheInputPasses)
{
    Nelm3State fx(44100.0f);
    fx.setParameter(1, 0.0f);
    fx.setParameter(5, 0.0f);
    fx.setParameter(0, 0.1f);
    fx.setParameter(4, 0.9f);
    const std::vector<double> in = noise(500, 12);
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]) << i;
}

TEST(Nelm3, TheGateOpensOnLoudFramesAndDecaysByItsReleaseFactor)
{
    Nelm3State open(44100.0f);
    runDouble(open, constant(100, 1e-6));
    EXPECT_EQ(open.gate(), std::pow(1.5, 4) * 1.5707963267948966); // threshold 0: always open

    Nelm3State fx(44100.0f);
    fx.setParameter(4, 0.5f); // gt = 0.0625
    runDouble(fx, constant(1, 0.5));
    const double hold = std::pow(1.5, 4) * 1.5707963267948966;
    EXPECT_EQ(fx.gate(), hold);
    runDouble(fx, constant(10, 0.01));
    // The default release of 0.5 gives 0.03125 * 500000 + 500 = 16125, so each quiet frame takes
    // 1/16125 off the level. Ten frames leave about 99.94 percent of the hold value of roughly
    // 7.95.
    const double gr = 1.0 / ((std::pow(0.5, 5) * 500000.0 + 500.0) * 1.0);
    EXPECT_NEAR(fx.gate(), hold * std::pow(1.0 - gr, 10), 1e-12);
}

TEST(Nelm3, TypedTimesThatWouldZeroACoefficientStayFinite)
{
    Nelm3State fx(44100.0f);
    // This is about -0.464, whose cube is -0.1. Like the two values of -1 below, it lies outside
    // the usual range of 0 to 1.
    fx.setParameter(2, static_cast<float>(-std::cbrt(0.1)));
    fx.setParameter(3, -1.0f);
    fx.setParameter(7, -1.0f);
    for (double v : runDouble(fx, noise(1000, 13)).left) ASSERT_TRUE(std::isfinite(v));
}
} // namespace
} // namespace taviromnivar::testing
