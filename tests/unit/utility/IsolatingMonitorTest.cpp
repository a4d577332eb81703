/*
 * Checks three monitoring effects, partly against the shared stages in the monitor namespace and
 * partly against numbers worked out by hand. DwovisTus is compared with a separately driven
 * peakChain, KwelmTus with scaled sample-to-sample differences, and GraemTus with the gain and
 * coefficient of its pole cascade. Seeds matter even for silent input, because a tiny value
 * derived from them replaces it.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/utility/DwovisTus.h"
#include "host/effects/utility/GraemTus.h"
#include "host/effects/utility/KwelmTus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
struct PoleProbe : Probe<GraemTus::GraemTus>
{
    double pole0() const { return poleL[0]; }
};

// The phase of 0.5 keeps the first sample away from zero (0.8 * sin(0.5) is about 0.38), so the
// guard value does not enter a comparison with a hand-driven chain.
std::vector<double> wave(std::size_t n, double amplitude, double speed)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = amplitude * std::sin(speed * static_cast<double>(i) + 0.5);
    return v;
}
} // namespace

TEST(DwovisTus, RunsThePeakChainOnItsOwnState)
{
    auto fx = makeEffect("DwovisTus");
    fx->sampleRate = 44100.0f;
    const auto in = wave(3000, 0.8, 0.07);
    const auto out = runInPlace<double>(*fx, in, in);
    auto bank = std::make_unique<monitor::AllpassBank>();
    // A scale of 1.0 matches the 44100 Hz set on the effect; another rate would need other delays.
    // Because the chain carries state, both sides must start fresh and see the same samples in the
    // same order.
    bank->setDelays(1.0);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        double L = in[i];
        double R = in[i];
        monitor::peakChain(*bank, L, R);
        ASSERT_EQ(out.left[i], L) << i;
    }
}

TEST(DwovisTus, FloatOutputIsDitheredWithTheAdvancedSeeds)
{
    Probe<DwovisTus::DwovisTus> floatFx;
    Probe<DwovisTus::DwovisTus> doubleFx;
    floatFx.setSeeds(3000000000u, 123456u);
    doubleFx.setSeeds(3000000000u, 123456u);
    std::vector<float> in;
    for (double v : wave(16, 0.5, 0.4)) in.push_back(static_cast<float>(v));
    // The double run gets the already narrowed samples, not the original sine values, so that both
    // instances compute the same result before dither.
    const std::vector<double> wide(in.begin(), in.end());
    const auto outF = runInPlace<float>(floatFx, in, in);
    const auto outD = runInPlace<double>(doubleFx, wide, wide);
    uint32 l = 3000000000u;
    uint32 r = 123456u;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // The seeds advance before the dither uses them. The double run moves its seeds too, as
        // the final comparison shows, so the two instances stay in step.
        advanceSeeds(l, r);
        EXPECT_EQ(outF.left[i], ditherToFloatKeepingSeed(outD.left[i], l)) << i;
        EXPECT_EQ(outF.right[i], ditherToFloatKeepingSeed(outD.right[i], r)) << i;
    }
    EXPECT_EQ(floatFx.seedL(), doubleFx.seedL());
}

TEST(DwovisTus, SilenceGivesTinyGuardDerivedOutput)
{
    auto fx = makeEffect("DwovisTus");
    const auto out = runConstant<double>(*fx, 4, 0.0, 0.0);
    EXPECT_GT(out.left[0], 0.0);
    // A 32-bit seed times 1.18e-17 is at most about 5.1e-8, which keeps the bound valid for
    // whatever seed the effect starts with.
    EXPECT_LT(out.left[0], 1e-7);
}

TEST(KwelmTus, PlaysOnlyTheChange)
{
    Probe<KwelmTus::KwelmTus> fx;
    fx.setSeeds(1000u, 2000u);
    // Each output is the step from the previous input times 2.302585, limited to 1 either way,
    // with the previous input starting at 0. The right channel's drop from 0.4 to -0.1 would give
    // -1.15 and so reads -1.
    const auto out = runInPlace<double>(fx, {0.3, 0.3, 0.3, 0.7, 0.7, 1.2}, {0.0, 0.0, 0.4, 0.4, -0.1, -0.1});
    EXPECT_DOUBLE_EQ(out.left[0], 0.3 * 2.302585092994046);
    EXPECT_EQ(out.left[1], 0.0);
    EXPECT_DOUBLE_EQ(out.left[3], 0.4 * 2.302585092994046); // about 0.921
    EXPECT_NEAR(out.left[3], 0.921, 1e-3);
    EXPECT_EQ(out.left[5], 1.0); // a step above 0.4343 clips
    // A silent input holds the constant guard value: nothing after the first sample.
    EXPECT_DOUBLE_EQ(out.right[0], 2000.0 * 1.18e-17 * 2.302585092994046);
    EXPECT_EQ(out.right[1], 0.0);
    EXPECT_EQ(out.right[4], -1.0);
    EXPECT_EQ(fx.seedL(), 1000u); // the seeds never advance
}

TEST(KwelmTus, FloatOutputIsNotDithered)
{
    auto fx = makeEffect("KwelmTus");
    const auto out = runInPlace<float>(*fx, {0.25f, 0.25f, 0.25f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(out.left[1], 0.0f);
    EXPECT_EQ(out.right[2], 0.0f);
}

TEST(GraemTus, ConstantsSettleAtTheCascadeGainOrClip)
{
    struct Case
    {
        double in;
        double settled;
    };
    // The cascade's gain for a constant is about 4.533, so 0.1 settles at 0.4533 and -0.2 at
    // -0.9066, while 0.3 would reach 1.36 and clips.
    const Case cases[] = {{0.1, 0.45330037}, {-0.2, -0.90660074}, {0.3, 1.0}, {-0.5, -1.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        auto fx = makeEffect("GraemTus");
        fx->sampleRate = 44100.0f;
        const auto out = runConstant<double>(*fx, 30000, c.in, c.in);
        EXPECT_NEAR(out.left.back(), c.settled, 1e-6);
    }
}

TEST(GraemTus, ThePoleCoefficientFollowsTheRate)
{
    struct Case
    {
        float rate;
        double k;
    };
    // The coefficient equals 2250 / 44100 and halves when the rate doubles. One sample is enough
    // to read it, because the pole starts at 0 and then holds just input * 1.42 * k, about 0.0362
    // at 44100 Hz.
    const Case cases[] = {{44100.0f, 0.05102040816326531}, {88200.0f, 0.05102040816326531 / 2.0}};
    for (const Case& c : cases)
    {
        PoleProbe fx;
        fx.sampleRate = c.rate;
        runConstant<double>(fx, 1, 0.5, 0.5);
        EXPECT_DOUBLE_EQ(fx.pole0(), (0.5 * 1.42) * c.k) << c.rate;
    }
}

TEST(GraemTus, SilenceGivesTinyOutputAndNoDither)
{
    auto fx = makeEffect("GraemTus");
    fx->sampleRate = 44100.0f;
    const auto out = runConstant<float>(*fx, 8, 0.0f, 0.0f);
    EXPECT_GT(out.left[7], 0.0f);
    EXPECT_LT(out.left[7], 1e-7f);
}
} // namespace taviromnivar::testing
