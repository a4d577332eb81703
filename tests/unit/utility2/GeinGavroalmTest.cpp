/*
 * Tests GeinGavroalm and GeinGavroalm2, which share a stereo chain with separate mid and side
 * handling; the second adds a front end with treble and bass controls. Probe classes expose the
 * chain's state and the filter corners, so tests can check internals as well as output. Reference
 * numbers come from hand-worked samples, from running the shared chain directly with known
 * constants, or from comparing two settings of one effect. Filter and slew states persist between
 * blocks, so a test that needs a fresh start builds a new effect.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/utility/GeinGavroalm.h"
#include "host/effects/utility/GeinGavroalm2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
template <class Effect> class ChainProbe : public Seeded<Effect>
{
public:
    using Seeded<Effect>::Seeded;
    const GeinGavroalmCommon::Chain& chainState() const { return this->chain; }
};

class Gein2Probe : public ChainProbe<GeinGavroalm2::GeinGavroalm2>
{
public:
    using ChainProbe::ChainProbe;
    // The full path from the global scope is needed: inside this class the plain name
    // GeinGavroalm2 finds the inherited class name before the namespace that holds kCorner.
    double trebleCorner() const { return biquadTreble[::taviromnivar::GeinGavroalm2::kCorner]; }
    double bassCorner() const { return biquadBass[::taviromnivar::GeinGavroalm2::kCorner]; }
};

TEST(GeinGavroalm, FirstSamplesWorkedByHand)
{
    // 44.1 kHz: side coefficient 0.0287496, mid 0.020123, slew limits 0.15 and 0.127,
    // output 0.586 of the second state and 0.414 of the second stage's input.
    ChainProbe<GeinGavroalm::GeinGavroalm> fx;
    // The repeated first frame shows the states building up under a steady input. The third moves
    // the channels in opposite directions, which brings in a large side signal.
    const Stereo<double> out = runDouble(fx, Stereo<double>{{0.5, 0.5, -0.3}, {0.25, 0.25, 0.6}});
    const double left[] = {0.2065490789635983, 0.31035964887284617, 0.04213636426640612};
    const double right[] = {0.15652094388406185, 0.23977008199628555, 0.4138249408640269};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(out.left[i], left[i], 1e-14);
        EXPECT_NEAR(out.right[i], right[i], 1e-14);
    }
    EXPECT_FALSE(fx.chainState().flip); // toggled once per sample from true
}

TEST(GeinGavroalm, MonoInputHasNoSide)
{
    ChainProbe<GeinGavroalm::GeinGavroalm> fx;
    ChainProbe<GeinGavroalm2::GeinGavroalm2> fx2;
    Stereo<double> in = constant(4000, 0.0, 0.0);
    for (std::size_t i = 0; i < in.left.size(); ++i)
        in.left[i] = in.right[i] = 0.1 + 0.7 * std::sin(0.013 * static_cast<double>(i));
    // The casts give both pointers one type, which the braced list needs for the loop variable to
    // be deduced.
    for (auto* effect : {static_cast<TavirOmnivarBase*>(&fx), static_cast<TavirOmnivarBase*>(&fx2)})
    {
        const Stereo<double> out = runDouble(*effect, in);
        EXPECT_EQ(out.left, out.right);
    }
    // Exact zeros are expected: equal channels have a difference of exactly 0, so nothing ever
    // enters the side states.
    EXPECT_EQ(fx.chainState().iirSideA, 0.0);
    EXPECT_EQ(fx.chainState().iirSideB, 0.0);
    EXPECT_EQ(fx.chainState().iirSideBand, 0.0);
}

TEST(GeinGavroalm, SlewStatesMoveByTheirLimitAndStayInRange)
{
    ChainProbe<GeinGavroalm::GeinGavroalm> fx;
    Stereo<double> in = constant(3000, 0.0, 0.0);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        // Holding for 7 and 11 samples makes the channels jump at different times, so both mid and
        // side see large steps.
        in.left[i] = (i / 7) % 2 == 0 ? 5.0 : -5.0;
        in.right[i] = (i / 11) % 2 == 0 ? -3.0 : 4.0;
    }
    double s1 = 0.0;
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        // One frame per block, so that the state can be read after each sample.
        runDouble(fx, Stereo<double>{{in.left[i]}, {in.right[i]}});
        const auto& chain = fx.chainState();
        // The permitted step depends on the state before the sample: 0.15 at s1 = 0, but cos(1) *
        // 0.15 = 0.081 at s1 = 1. Hence s1 is updated after this check.
        ASSERT_LE(std::fabs(chain.slewL1 - s1), std::cos(s1 * s1) * 0.15 + 1e-15);
        s1 = chain.slewL1;
        for (double s : {chain.slewL1, chain.slewR1, chain.slewL2, chain.slewR2})
            ASSERT_LE(std::fabs(s), 1.0);
    }
}

TEST(GeinGavroalm2, DefaultFrontEndIsTransparent)
{
    // Input gain 1, equal corners and unity band gains: the front end gives back each
    // sample, so the effect is the chain alone with this effect's constants.
    ChainProbe<GeinGavroalm2::GeinGavroalm2> fx;
    Stereo<double> in = constant(3000, 0.0, 0.0);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        in.left[i] = 0.05 + 0.9 * std::sin(0.021 * static_cast<double>(i));
        in.right[i] = -0.05 + 0.8 * std::sin(0.034 * static_cast<double>(i));
    }
    in.left[100] = 1.6; // beyond asin 0.99999: held there
    const Stereo<double> out = runDouble(fx, in);

    GeinGavroalmCommon::Chain chain;
    const GeinGavroalmCommon::ChainConstants k = {0.01862, 0.01102, 0.1442, 0.0274, 0.5, 0.5};
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        // The chain must get the held value, about 1.5663 instead of 1.6. Its states carry on, so
        // the full 1.6 would also disturb the frames after this one.
        double l = i == 100 ? std::asin(0.99999) : in.left[i];
        double r = in.right[i];
        chain.run(l, r, k);
        ASSERT_NEAR(out.left[i], l, 1e-12) << "frame " << i;
        ASSERT_NEAR(out.right[i], r, 1e-12) << "frame " << i;
    }
}

struct CornerCase
{
    float rate;
    float treble;
    float bass;
    double trebleCorner;
    double bassCorner;
};

TEST(GeinGavroalm2, CornersFollowTrebleAndBass)
{
    // Corners are fractions of the sample rate. The treble cases fit 200 + 8000 * v^2 Hz, so 0.5
    // gives 2200; bass runs the other way and has its highest corner at 0. At 16 kHz, 8200 / 16000
    // = 0.5125 is held at 0.45, below half the rate.
    const CornerCase cases[] = {
        {44100.0f, 0.5f, 0.5f, 2200.0 / 44100.0, 2200.0 / 44100.0},
        {44100.0f, 0.0f, 1.0f, 200.0 / 44100.0, 200.0 / 44100.0},
        {44100.0f, 1.0f, 0.0f, 8200.0 / 44100.0, 8200.0 / 44100.0},
        {16000.0f, 1.0f, 0.0f, 0.45, 0.45},
    };
    for (const CornerCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.treble) + " " + std::to_string(c.bass));
        Gein2Probe fx(c.rate, 1u << 31, 1u << 30);
        fx.setParameter(GeinGavroalm2::kTreble, c.treble);
        fx.setParameter(GeinGavroalm2::kBass, c.bass);
        // An empty block is enough to work out the corners from the parameters.
        runDouble(fx, constant(0, 0.0, 0.0));
        EXPECT_NEAR(fx.trebleCorner(), c.trebleCorner, 1e-15);
        EXPECT_NEAR(fx.bassCorner(), c.bassCorner, 1e-15);
    }
}

TEST(GeinGavroalm2, BandGainsRemoveTheirBand)
{
    // A constant lives in the low band: with Bass 0 it is gone from the front end's
    // output, with Treble 0 it alone remains.
    const Stereo<double> dc = constant(20000, 0.3, 0.3);
    ChainProbe<GeinGavroalm2::GeinGavroalm2> noBass;
    noBass.setParameter(GeinGavroalm2::kBass, 0.0f);
    ChainProbe<GeinGavroalm2::GeinGavroalm2> noTreble;
    noTreble.setParameter(GeinGavroalm2::kTreble, 0.0f);
    ChainProbe<GeinGavroalm2::GeinGavroalm2> plain;
    const Stereo<double> a = runDouble(noBass, dc);
    const Stereo<double> b = runDouble(noTreble, dc);
    const Stereo<double> c = runDouble(plain, dc);
    EXPECT_LT(std::fabs(a.left.back()), 1e-3);
    EXPECT_NEAR(b.left.back(), c.left.back(), 1e-9);
    // Shows that the constant does get through at default settings, without which the near-zero
    // result for Bass 0 would prove nothing.
    EXPECT_GT(std::fabs(c.left.back()), 0.01);
}

TEST(GeinGavroalm, SilenceGivesATinyOutputAndFloatCarriesDither)
{
    ChainProbe<GeinGavroalm::GeinGavroalm> d;
    ChainProbe<GeinGavroalm::GeinGavroalm> f;
    const Stereo<double> a = runDouble(d, constant(64, 0.0, 0.0));
    const Stereo<double> b = runFloat(f, constant(64, 0.0, 0.0));
    int dithered = 0;
    for (std::size_t i = 0; i < 64; ++i)
    {
        EXPECT_NE(a.left[i], 0.0);
        EXPECT_LT(std::fabs(a.left[i]), 1e-6);
        EXPECT_NEAR(b.left[i], a.left[i], 1e-7);
        // Without dither, both paths would round to the same float. A difference after the cast
        // therefore marks a frame where dither changed the value; one such frame is enough.
        if (static_cast<float>(b.left[i]) != static_cast<float>(a.left[i])) ++dithered;
    }
    EXPECT_GT(dithered, 0);
    EXPECT_EQ(d.seedL(), f.seedL());
}
} // namespace
} // namespace taviromnivar::testing
