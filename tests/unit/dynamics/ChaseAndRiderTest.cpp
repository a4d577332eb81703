// The beat-accenting compressors and the two processors that react only to what changes
// fast: the chase levels and their bounds, the shared rings, the comparison span and the
// factor that freezes.
#include "host/effects/dynamics/Gleiblifoalt.h"
#include "host/effects/dynamics/Prialusk.h"
#include "host/effects/dynamics/PrialuskSveil.h"
#include "host/effects/dynamics/ShyjyzzLeisvyzz.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace taviromnivar::testing
{
namespace
{
using PrialuskFx = Prialusk::Prialusk;
using PrialuskSveilFx = PrialuskSveil::PrialuskSveil;
using ShyjyzzFx = ShyjyzzLeisvyzz::ShyjyzzLeisvyzz;
using GleiblifoaltFx = Gleiblifoalt::Gleiblifoalt;

class PrialuskState : public Seeded<PrialuskFx>
{
public:
    using Seeded::Seeded;
    double last() const { return chase4; }
};

class SveilState : public Seeded<PrialuskSveilFx>
{
public:
    using Seeded::Seeded;
    double level() const { return chase3; }
};

class ShyjyzzState : public Probe<ShyjyzzFx>
{
public:
    int32 position() const { return ringPos; }
    double riding() const { return ridingLevel; }
    double sum() const { return sineSum; }
};

class GleiblifoaltState : public Probe<GleiblifoaltFx>
{
public:
    double factor() const { return comprFactor; }
};

TEST(Prialusk, AtItsDefaultTheDepthIsZeroAndTheInputPasses)
{
    const std::vector<double> in = noise(4000, 51);
    for (const float wet : {1.0f, 0.0f})
    {
        PrialuskState fx(44100.0f);
        fx.setParameter(1, wet);
        EXPECT_EQ(runDouble(fx, in).left, in) << wet;
    }
}

TEST(Prialusk, ASustainedInputDrivesTheLevelToOneAndInvertsThePath)
{
    // Depth 0.7: the scaled peak is 2.8, the level climbs to 1 and the processed path's
    // factor 1 - 8 x 0.49 reaches -2.92.
    PrialuskState fx(44100.0f);
    fx.setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(100000, 0.5));
    EXPECT_EQ(fx.last(), 1.0);
    EXPECT_NEAR(out.left.back(), 0.5 * -2.92, 1e-12);
    // The first stages rise by at most the down step a sample, so the climb is slow.
    EXPECT_GT(out.left[5000], 0.0);
}

TEST(Prialusk, OnlyPrialuskSveilKeepsItsLevelFromCallToCall)
{
    const std::vector<double> in = noise(6000, 52);
    const auto inBlocks = [&](TavirOmnivarBase& fx, std::vector<int32> sizes)
    {
        Stereo<double> buffers{in, in};
        processInBlocks(fx, buffers, sizes);
        return buffers.left;
    };
    SveilState whole(44100.0f);
    SveilState pieces(44100.0f);
    EXPECT_EQ(inBlocks(whole, {6000}), inBlocks(pieces, {1, 7, 64}));

    // Prialusk compares against a level of 0 at the start of every call: after a loud
    // passage, a quiet one lets the level fall in one long call, while calls of one
    // sample each keep pushing it up.
    std::vector<double> loudThenQuiet(40000, 0.5);
    std::fill(loudThenQuiet.begin() + 20000, loudThenQuiet.end(), 0.05);
    PrialuskState once(44100.0f);
    PrialuskState often(44100.0f);
    once.setParameter(0, 1.0f);
    often.setParameter(0, 1.0f);
    Stereo<double> a{loudThenQuiet, loudThenQuiet};
    Stereo<double> b = a;
    processInBlocks(once, a, {40000});
    processInBlocks(often, b, {1});
    EXPECT_EQ(a.left[19999], b.left[19999]);
    EXPECT_GT(once.last(), 0.0);
    EXPECT_LT(once.last(), often.last());
}

TEST(PrialuskSveil, AtItsDefaultsTheFactorIsOneLessTwiceTheLevel)
{
    SveilState fx(44100.0f);
    for (int i = 0; i < 30000; ++i)
    {
        const double x = 0.5;
        const double y = runDouble(fx, constant(1, x)).left[0];
        ASSERT_DOUBLE_EQ(y, x * (1.0 - 2.0 * fx.level())) << i;
    }
    EXPECT_GT(fx.level(), 0.4);
    EXPECT_LE(fx.level(), 1.0);

    SveilState dry(44100.0f);
    dry.setParameter(2, 0.0f);
    const std::vector<double> in = noise(2000, 53);
    EXPECT_EQ(runDouble(dry, in).left, in);
}

TEST(ShyjyzzLeisvyzz, WithItsDefaultsOrAZeroThresholdItPassesTheDrySignal)
{
    const std::vector<double> in = noise(3000, 54);
    auto fresh = makeAt<ShyjyzzState>(44100.0f);
    EXPECT_EQ(runDouble(*fresh, in).left, in);

    auto halfWet = makeAt<ShyjyzzState>(44100.0f, {{1, 0.7f}});
    const Stereo<double> out = runDouble(*halfWet, in);
    EXPECT_EQ(halfWet->riding(), 0.0);
    const double dry = 1.0 - static_cast<double>(0.7f);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], dry * in[i]);
}

TEST(ShyjyzzLeisvyzz, TheFirstFrameWorkedOutFromTheDetectorSteps)
{
    auto fx = makeAt<ShyjyzzState>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    const double x = 0.5;
    const double y = runDouble(*fx, constant(1, x)).left[0];
    // Driven by 16: 8, high-passed twice to 2, a slew of 2 over 2 x 2 + 0.2.
    const double r = 2.0 / 4.2;
    const double r3 = std::fabs(r / 2.0 - r / 4.0);
    const double v = std::sin(r3);
    // The left step writes at 0, the right one at 40000: both enter the sum once.
    const double sum1 = v / 13501.0;
    const double sum2 = sum1 + v / 13501.0;
    const double riding = (sum1 * sum1 * 16.0) / 16701.0 + (sum2 * sum2 * 16.0) / 16701.0;
    EXPECT_DOUBLE_EQ(y, riding * x * 16.0);
    EXPECT_EQ(fx->position(), 39999);
}

TEST(ShyjyzzLeisvyzz, ThePositionsFallAndWrapAndTheGainStaysBelowItsCap)
{
    auto fx = makeAt<ShyjyzzState>(44100.0f, {{0, 1.0f}, {1, 0.5f}});
    std::vector<double> in = noise(20001, 55);
    const Stereo<double> out = runDouble(*fx, in);
    EXPECT_EQ(fx->position(), -1); // 40,002 channel steps: 0, then 40000 down to 0
    runDouble(*fx, constant(1, 0.1));
    EXPECT_EQ(fx->position(), 39998);

    // The riding level is capped at 8 x "Dry/Wet", so the wet gain is at most 32 here.
    auto loud = makeAt<ShyjyzzState>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    for (int block = 0; block < 10; ++block)
    {
        const Stereo<double> o = runDouble(*loud, noise(20000, static_cast<uint32>(60 + block)));
        EXPECT_LE(loud->riding(), 8.0);
        for (double v : o.left) ASSERT_TRUE(std::isfinite(v));
    }
    EXPECT_GT(loud->riding(), 0.0);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_LE(std::fabs(out.left[i]), 33.0 * std::fabs(in[i]));
}

TEST(ShyjyzzLeisvyzz, ItsRunningSumsReturnToZeroOnceTheWindowsHavePassed)
{
    // Every value leaves the sums one window after it entered and as it entered: after
    // dense material and then a steady level (which the detector reads as no roughness
    // at all) for longer than both windows, nothing is left over. Values taken back one
    // step too old across the wrap, one of them twice, or by a smaller divisor, would
    // have left both sums below zero, and they would sink further every cycle.
    auto fx = makeAt<ShyjyzzState>(44100.0f, {{0, 1.0f}, {1, 1.0f}});
    for (uint32 block = 0; block < 20; ++block) runDouble(*fx, noise(10000, 70 + block));
    EXPECT_GT(fx->sum(), 0.01);
    EXPECT_GT(fx->riding(), 0.0);
    runDouble(*fx, constant(40000, 0.25));
    EXPECT_LT(std::fabs(fx->sum()), 1e-9);
    EXPECT_LT(std::fabs(fx->riding()), 1e-9);
}

// How many frames after a step the shared factor moves: one for each sample the
// comparison still reaches back across the step.
int framesMovedAfterAStep(float rate, float sharp)
{
    auto fx = makeAt<GleiblifoaltState>(rate, {{0, 0.5f}, {1, sharp}});
    runDouble(*fx, constant(400, 0.1));
    int moved = 0;
    double before = fx->factor();
    for (int i = 0; i < 400; ++i)
    {
        runDouble(*fx, constant(1, 0.1005));
        if (fx->factor() != before) ++moved;
        before = fx->factor();
    }
    return moved;
}

TEST(Gleiblifoalt, TheComparisonSpanFollowsSharpAndTheRate)
{
    EXPECT_EQ(framesMovedAfterAStep(44100.0f, 0.0f), 1);  // span 1: the previous sample
    EXPECT_EQ(framesMovedAfterAStep(44100.0f, 1.0f), 17); // 16 x 1 + 1
    EXPECT_EQ(framesMovedAfterAStep(88200.0f, 1.0f), 33);
    // Above about 355 kHz the span would reach past the 129 slots of the ring: it is
    // held at the oldest sample the ring keeps, and so is a typed "Sharp" beyond 1.
    EXPECT_EQ(framesMovedAfterAStep(384000.0f, 1.0f), 128);
    EXPECT_EQ(framesMovedAfterAStep(44100.0f, 3.0f), 128);
    // A typed "Sharp" below 0 compares with the previous sample.
    EXPECT_EQ(framesMovedAfterAStep(44100.0f, -1.0f), 1);
}

TEST(Gleiblifoalt, AtNoCompressionTheFactorFreezesWhereItWas)
{
    const std::vector<double> in = noise(3000, 56);
    auto fresh = makeAt<GleiblifoaltState>(44100.0f);
    EXPECT_EQ(runDouble(*fresh, in).left, in);

    auto squeezed = makeAt<GleiblifoaltState>(44100.0f, {{0, 1.0f}});
    runDouble(*squeezed, in);
    const double frozen = squeezed->factor();
    EXPECT_LT(frozen, 1.0);
    squeezed->setParameter(0, 0.0f);
    const Stereo<double> out = runDouble(*squeezed, in);
    EXPECT_EQ(squeezed->factor(), frozen);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i] * frozen);

    // A constant input gives no differences: the factor stays where it was.
    auto steady = makeAt<GleiblifoaltState>(44100.0f, {{0, 1.0f}});
    runDouble(*steady, constant(200, 0.2));
    const double held = steady->factor();
    runDouble(*steady, constant(500, 0.2));
    EXPECT_EQ(steady->factor(), held);
}

TEST(ChaseAndRiders, TheFloatOperationIsTheDoubleOneDithered)
{
    const std::vector<double> signal = testSignal(300);
    expectFloatIsTheDoubleDithered<PrialuskFx>(signal, Side::left);
    expectFloatIsTheDoubleDithered<PrialuskSveilFx>(signal, Side::right);
    expectFloatIsTheDoubleDithered<GleiblifoaltFx>(signal, Side::left);
    expectSeedsStepOncePerFrame<PrialuskSveilFx>(signal);
    expectNoFramesChangeNothing<GleiblifoaltFx>();
}
} // namespace
} // namespace taviromnivar::testing
