#include "unit/EffectTestSupport.h"

#include "host/effects/stereobass/BBTulFeiskial.h"
#include "host/effects/stereobass/Gaesvour.h"
#include "host/effects/stereobass/GeshongDweizz.h"
#include "host/effects/stereobass/Grypiax.h"
#include "host/effects/stereobass/KvaelLudrerk4.h"
#include "host/effects/stereobass/LoagrirvNW.h"
#include "host/effects/stereobass/Lykrialt.h"
#include "host/effects/stereobass/Lykrialt2.h"
#include "host/effects/stereobass/Lykrialt3.h"
#include "host/effects/stereobass/LylKroam.h"
#include "host/effects/stereobass/NTTulFeiskial.h"
#include "host/effects/stereobass/TrervSveing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// A stereo test signal with a clear side: different tones in the two channels.
Stereo<double> stereoSignal(int n)
{
    Stereo<double> s{testSignal(n), std::vector<double>(static_cast<std::size_t>(n))};
    for (int i = 0; i < n; ++i) s.right[static_cast<std::size_t>(i)] = 0.5 * std::sin(0.11 * i + 1.0);
    return s;
}

void expectNear(const Stereo<double>& out, const Stereo<double>& expected, double tolerance)
{
    ASSERT_EQ(out.left.size(), expected.left.size());
    for (std::size_t i = 0; i < out.left.size(); ++i)
    {
        ASSERT_NEAR(out.left[i], expected.left[i], tolerance) << i;
        ASSERT_NEAR(out.right[i], expected.right[i], tolerance) << i;
    }
}

// ---- KvaelLudrerk4 --------------------------------------------------------------------

class KvaelProbe : public Probe<KvaelLudrerk4::KvaelLudrerk4>
{
public:
    // Mid's taps are held in the first lane, side's in the second.
    std::vector<double> midTaps() const { return lane(0); }
    std::vector<double> sideTaps() const { return lane(1); }

private:
    std::vector<double> lane(int which) const
    {
        std::vector<double> taps;
        for (const StereoPair& tap : state.bands.wearTaps) taps.push_back(tap[which]);
        return taps;
    }
};

TEST(KvaelLudrerk4, WearTapsAverageOverTheSetLength)
{
    KvaelProbe fx;
    fx.setParameter(3, 0.0f);
    runEmpty(fx);
    EXPECT_EQ(fx.midTaps(), (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fx.sideTaps(), (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    fx.setParameter(3, 1.0f);
    runEmpty(fx);
    for (double tap : fx.midTaps()) EXPECT_DOUBLE_EQ(tap, 0.1);
    const std::vector<double> side = fx.sideTaps();
    for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(side[k], 1.0 / 5.5);
    EXPECT_DOUBLE_EQ(side[5], 0.5 / 5.5);
    for (int k = 6; k < 10; ++k) EXPECT_EQ(side[k], 0.0);
}

TEST(KvaelLudrerk4, ConstantInputIsRemovedFromMidAndSide)
{
    for (const float corner : {0.0f, 0.203419f, 1.0f})
    {
        SCOPED_TRACE(corner);
        Seeded<KvaelLudrerk4::KvaelLudrerk4> fx;
        fx.setParameter(0, corner);
        fx.setParameter(1, corner);
        const Stereo<double> out = runDouble(fx, constant(400000, 0.5, 0.1));
        EXPECT_NEAR(out.left.back(), 0.0, 1e-3);
        EXPECT_NEAR(out.right.back(), 0.0, 1e-3);
    }
}

TEST(KvaelLudrerk4, IdenticalChannelsStayIdentical)
{
    Seeded<KvaelLudrerk4::KvaelLudrerk4> fx;
    fx.setParameter(3, 1.0f);
    fx.setParameter(2, 1.0f);
    const Stereo<double> out = runDouble(fx, testSignal(3000));
    EXPECT_EQ(out.left, out.right);
}

// The bend limiter acts on steep changes of slope: a click comes out softer with it.
TEST(KvaelLudrerk4, BendLimiterSoftensAClick)
{
    double peaks[2] = {};
    for (int on = 0; on < 2; ++on)
    {
        Seeded<KvaelLudrerk4::KvaelLudrerk4> fx;
        fx.setParameter(2, on == 0 ? 0.0f : 1.0f);
        fx.setParameter(3, 0.0f);
        const Stereo<double> out = runDouble(fx, impulse(64, 0.8, -0.3));
        for (double v : out.left) peaks[on] = std::max(peaks[on], std::fabs(v));
    }
    EXPECT_GT(peaks[0], 0.7);
    EXPECT_LT(peaks[1], 0.5 * peaks[0]);
}

// ---- Lykrialt family ------------------------------------------------------------------

TEST(Lykrialt, DefaultsAddNothing)
{
    Seeded<Lykrialt::Lykrialt> fx;
    const Stereo<double> in = stereoSignal(2000);
    expectNear(runDouble(fx, in), in, 1e-12);
}

TEST(Lykrialt, FirstTwoNeverExceedAQuarterTurn)
{
    for (const char* name : {"Lykrialt", "Lykrialt2"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        fx->setParameter(0, 1.0f);
        fx->setParameter(1, 1.0f);
        Stereo<double> in = stereoSignal(3000);
        for (double& v : in.left) v *= 8.0;
        const Stereo<double> out = runDouble(*fx, in);
        for (std::size_t i = 0; i < out.left.size(); ++i)
        {
            ASSERT_LE(std::fabs(out.left[i]), 1.5707963267948966) << i;
            ASSERT_LE(std::fabs(out.right[i]), 1.5707963267948966) << i;
        }
    }
}

// With "Space" at 0 the third version keeps only the mid and its bands: a constant in
// both channels settles to the mid at full size, with no bound.
TEST(Lykrialt, ThirdHasNoBound)
{
    Seeded<Lykrialt3::Lykrialt3> fx;
    fx.setParameter(1, 0.0f);
    const Stereo<double> out = runDouble(fx, constant(20000, 3.0, 3.0));
    EXPECT_NEAR(out.left.back(), 3.0, 1e-6);
    EXPECT_NEAR(out.right.back(), 3.0, 1e-6);
}

TEST(Lykrialt, CentreAndSpaceAtZeroSilenceTheLaterVersions)
{
    // Their own mid and side balance replaces the plain channels, and both are 0 here.
    for (const char* name : {"Lykrialt2", "Lykrialt3"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        fx->setParameter(0, 0.0f);
        fx->setParameter(1, 0.0f);
        const Stereo<double> out = runDouble(*fx, stereoSignal(500));
        for (std::size_t i = 0; i < out.left.size(); ++i)
        {
            ASSERT_EQ(out.left[i], 0.0) << i;
            ASSERT_EQ(out.right[i], 0.0) << i;
        }
    }
}

// The third version steps its bands four at a time where the processor has the wide
// lanes and two at a time otherwise: both give the same samples to the bit, through a
// non-number and an infinity that clear the bands, at every setting that takes another
// branch, in both operations and over blocks of several sizes.
TEST(Lykrialt, ThirdGivesTheSameInWideLanesAndInPairs)
{
    Stereo<double> in = stereoSignal(3000);
    in.left[700] = std::numeric_limits<double>::quiet_NaN();
    in.right[1900] = std::numeric_limits<double>::infinity();
    const auto bits = [](const std::vector<double>& v)
    {
        std::vector<std::uint64_t> b(v.size());
        std::memcpy(b.data(), v.data(), v.size() * sizeof(double));
        return b;
    };
    const bool wideBefore = wideLanesSwitchedOn;
    const std::vector<std::pair<int32, float>> settings[] = {
        {}, {{4, 1.0f}, {2, 0.7f}, {5, 0.4f}}, {{0, 0.9f}, {1, 0.8f}, {3, 1.0f}, {4, 0.0f}}};
    for (const auto& setting : settings)
        for (const bool inFloat : {false, true})
        {
            Stereo<double> outs[2];
            for (const bool wide : {false, true})
            {
                wideLanesSwitchedOn = wide;
                Seeded<Lykrialt3::Lykrialt3> fx;
                for (const auto& [index, value] : setting) fx.setParameter(index, value);
                Stereo<double> out = in;
                if (inFloat)
                {
                    Stereo<float> f{std::vector<float>(in.left.begin(), in.left.end()),
                                    std::vector<float>(in.right.begin(), in.right.end())};
                    processInBlocks(fx, f, {512, 37, 1});
                    out = {std::vector<double>(f.left.begin(), f.left.end()),
                           std::vector<double>(f.right.begin(), f.right.end())};
                }
                else
                    processInBlocks(fx, out, {512, 37, 1});
                outs[wide ? 1 : 0] = out;
            }
            EXPECT_EQ(bits(outs[0].left), bits(outs[1].left))
                << setting.size() << (inFloat ? " float" : " double");
            EXPECT_EQ(bits(outs[0].right), bits(outs[1].right))
                << setting.size() << (inFloat ? " float" : " double");
        }
    wideLanesSwitchedOn = wideBefore;
}

TEST(Lykrialt, IdenticalChannelsStayIdentical)
{
    for (const char* name : {"Lykrialt", "Lykrialt2", "Lykrialt3"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        fx->setParameter(0, 0.8f);
        fx->setParameter(1, 0.9f);
        const Stereo<double> out = runDouble(*fx, testSignal(2000));
        EXPECT_EQ(out.left, out.right);
    }
}

// With no side and "Space" at 0, the revisit's mid balance (2 × "Center", capped at 1)
// gives back the plain channel that the first version adds: the two agree.
TEST(Lykrialt, RevisitMatchesTheFirstWithoutSide)
{
    Seeded<Lykrialt::Lykrialt> first;
    Seeded<Lykrialt2::Lykrialt2> revisit;
    for (TavirOmnivarBase* fx :
         {static_cast<TavirOmnivarBase*>(&first), static_cast<TavirOmnivarBase*>(&revisit)})
    {
        fx->setParameter(0, 1.0f);
        fx->setParameter(1, 0.0f);
    }
    const std::vector<double> signal = testSignal(2000);
    const Stereo<double> a = runDouble(first, signal);
    const Stereo<double> b = runDouble(revisit, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_NEAR(a.left[i], b.left[i], 1e-12) << i;
}

// "Nonlin" 0 gives the plain band-passes: the mid bands of the third version, with
// "Space" at 0, match a plain set of band-passes run beside it.
TEST(Lykrialt, NonlinZeroIsThePlainBandPass)
{
    const double center = 0.7;
    const double q = 0.5;
    Seeded<Lykrialt3::Lykrialt3> fx;
    fx.setParameter(0, static_cast<float>(center));
    fx.setParameter(1, 0.0f);
    fx.setParameter(4, 0.0f);
    const std::vector<double> signal = testSignal(1500);
    const Stereo<double> out = runDouble(fx, signal);

    const double c = static_cast<double>(static_cast<float>(center));
    const double qq = static_cast<double>(static_cast<float>(q)) + 0.25;
    stereobass::BiquadStage b2;
    stereobass::BiquadStage b7;
    stereobass::BiquadStage b10;
    b2.setBandPass(2000.0 / 44100.0, (15.0 - 10.0 * c) * 0.25 * qq);
    b7.setBandPass(7000.0 / 44100.0, (15.0 - 10.0 * c) * qq);
    b10.setBandPass(10000.0 / 44100.0, (15.0 - 10.0 * c) * qq);
    const double centerGain = 2.0 * c * c;
    const double midGain = std::min(1.0, 2.0 * c);
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        const double mid = signal[i] + signal[i];
        const double midAdd =
            (-2.0 * b7.passLeft(mid) + b2.passLeft(mid) - 2.0 * b10.passLeft(mid)) * centerGain;
        ASSERT_NEAR(out.left[i], midAdd * 0.5 + mid * midGain * 0.5, 1e-12) << i;
    }
    // And a larger "Nonlin" changes the result.
    Seeded<Lykrialt3::Lykrialt3> bent;
    bent.setParameter(0, static_cast<float>(center));
    bent.setParameter(1, 0.0f);
    bent.setParameter(4, 1.0f);
    EXPECT_NE(runDouble(bent, signal).left, out.left);
}

TEST(Lykrialt, LowRatesKeepTheBandsBelowNyquist)
{
    for (const char* name : {"Lykrialt", "Lykrialt2", "Lykrialt3"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        fx->sampleRate = 11000.0f;
        fx->setParameter(0, 1.0f);
        fx->setParameter(1, 1.0f);
        const Stereo<double> out = runDouble(*fx, stereoSignal(5000));
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
        EXPECT_LT(std::fabs(out.left.back()), 100.0);
    }
}

// ---- Grypiax --------------------------------------------------------------------------

TEST(Grypiax, DefaultsAndDryPassTheInput)
{
    Seeded<Grypiax::Grypiax> fx;
    const Stereo<double> in = stereoSignal(1000);
    expectNear(runDouble(fx, in), in, 1e-15);
    Seeded<Grypiax::Grypiax> dry;
    dry.setParameter(0, 1.0f);
    dry.setParameter(2, 0.0f);
    EXPECT_EQ(runDouble(dry, in).left, in.left);
}

// One control at 1 and the other at 0 give the longest time offset: the side of an
// impulse arrives about ten frames late, split between the two frames around it.
TEST(Grypiax, WidthAgainstCentreDelaysTheSide)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        Seeded<Grypiax::Grypiax> fx(rate);
        fx.setParameter(0, 1.0f);
        fx.setParameter(1, 0.0f);
        const Stereo<double> out = runDouble(fx, impulse(64, 1.0, -1.0));
        const double offset = std::pow(std::sin(1.0), 4.0) * 20.0 * rate * kRateReference;
        const int whole = static_cast<int>(offset);
        const double frac = offset - whole;
        // The side of 2 bends to 1 through the full sine law; the mid is silent.
        EXPECT_NEAR(out.left[whole], (1.0 - frac) * 0.5, 1e-6);
        EXPECT_NEAR(out.left[whole + 1], frac * 0.5, 1e-6);
        EXPECT_NEAR(out.right[whole], -(1.0 - frac) * 0.5, 1e-6);
        EXPECT_NEAR(out.left[0], 0.0, 1e-6);
        EXPECT_NEAR(out.left[whole + 3], 0.0, 1e-6);
    }
}

TEST(Grypiax, EqualControlsBendWithoutOffset)
{
    Seeded<Grypiax::Grypiax> fx;
    fx.setParameter(0, 0.9f);
    fx.setParameter(1, 0.9f);
    const Stereo<double> out = runDouble(fx, impulse(16, 0.3, 0.1));
    // The sine law at |k| = 0.8 on the side 0.2 and the mid 0.4, decoded at once.
    const double k = static_cast<double>(0.9f) * 2.0 - 1.0;
    const auto bendF = [k](double x) { return std::sin(x * 1.57079633) * k + (1.0 - k) * x; };
    EXPECT_NEAR(out.left[0], (bendF(0.2) + bendF(0.4)) * 0.5, 1e-12);
    EXPECT_NEAR(out.right[0], (bendF(0.4) - bendF(0.2)) * 0.5, 1e-12);
}

// At a rate far beyond any host's the offset would pass the line's length; it is held
// at the longest delay the line can give.
TEST(Grypiax, OffsetIsHeldWithinTheLine)
{
    auto fx = makeAt<Grypiax::Grypiax>(10000000.0f, {{0, 1.0f}, {1, 0.0f}});
    const Stereo<double> out = runDouble(*fx, impulse(2100, 1.0, -1.0));
    EXPECT_NEAR(out.left[2047], 0.5, 1e-6);
    EXPECT_NEAR(out.left[2046], 0.0, 1e-6);
}

// ---- GeshongDweizz --------------------------------------------------------------------

TEST(GeshongDweizz, CentreOfUnWidePassesTheInput)
{
    for (const float soar : {0.0f, 0.4f, 1.0f})
    {
        Seeded<GeshongDweizz::GeshongDweizz> fx;
        fx.setParameter(0, soar);
        const Stereo<double> in = stereoSignal(500);
        const Stereo<double> out = runDouble(fx, in);
        EXPECT_EQ(out.left, in.left);
        EXPECT_EQ(out.right, in.right);
    }
}

TEST(GeshongDweizz, CommonValueFollowsTheGeometricMean)
{
    struct Case
    {
        float soar;
        float unWide;
        double inL, inR, outL, outR;
    };
    const Case cases[] = {
        // Soar 1: the common value is √(|L|·|R|) = 0.4 with each channel's sign.
        {1.0f, 1.0f, 0.25, 0.64, 1.5 * 0.25 - 0.5 * 0.4, 1.5 * 0.64 - 0.5 * 0.4},
        {1.0f, 0.0f, 0.25, -0.64, 0.5 * 0.25 + 0.5 * 0.4, 0.5 * -0.64 - 0.5 * 0.4},
        // Soar 0: below 0.21 in both channels no common value, only the scaling.
        {0.0f, 1.0f, 0.2, 0.2, 1.5 * 0.2, 1.5 * 0.2},
        {0.0f, 0.0f, -0.2, 0.2, 0.5 * -0.2, 0.5 * 0.2},
        // Above it: (0.5 + 0.09) − 0.3.
        {0.0f, 1.0f, 0.5, 0.5, 1.5 * 0.5 - 0.5 * 0.29, 1.5 * 0.5 - 0.5 * 0.29},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inL);
        Seeded<GeshongDweizz::GeshongDweizz> fx;
        fx.setParameter(0, c.soar);
        fx.setParameter(1, c.unWide);
        const Stereo<double> out = runDouble(fx, constant(1, c.inL, c.inR));
        EXPECT_NEAR(out.left[0], c.outL, 1e-7);
        EXPECT_NEAR(out.right[0], c.outR, 1e-7);
    }
}

// ---- TrervSveing ----------------------------------------------------------------------

class TrervProbe : public Probe<TrervSveing::TrervSveing>
{
public:
    double angle() const { return rotation; }
    double factor() const { return speedFactor; }
};

TEST(TrervSveing, FirstSweepEndsWithinNineFrames)
{
    TrervProbe fx;
    fx.sampleRate = 44100.0f;
    int wrapFrame = -1;
    for (int i = 0; i < 20 && wrapFrame < 0; ++i)
    {
        runDouble(fx, constant(1, 0.5));
        if (fx.angle() == 0.0) wrapFrame = i;
    }
    EXPECT_GE(wrapFrame, 0);
    EXPECT_LT(wrapFrame, 9);
    EXPECT_GE(fx.factor(), 0.4294967295);
    EXPECT_LE(fx.factor(), 0.6949);
}

TEST(TrervSveing, FrozenModulatorScalesEachChannel)
{
    Seeded<TrervSveing::TrervSveing> fx;
    fx.setParameter(0, 0.0f);
    const Stereo<double> in = stereoSignal(100);
    const Stereo<double> out = runDouble(fx, in);
    const double phaseOffset = static_cast<double>(0.5f) * 6.283185307179586 + 3.141592653589793;
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_NEAR(out.left[i], (std::sin(3.0) + 1.0) * 0.5 * in.left[i], 1e-15);
        ASSERT_NEAR(out.right[i], (std::sin(3.0 + phaseOffset) + 1.0) * 0.5 * in.right[i], 1e-15);
    }
}

TEST(TrervSveing, WideRemovesTheMidAndDryPasses)
{
    Seeded<TrervSveing::TrervSveing> fx;
    fx.setParameter(0, 0.6f);
    fx.setParameter(2, 1.0f);
    const Stereo<double> out = runDouble(fx, stereoSignal(1000));
    for (std::size_t i = 0; i < out.left.size(); ++i) ASSERT_DOUBLE_EQ(out.left[i], -out.right[i]);
    Seeded<TrervSveing::TrervSveing> dry;
    dry.setParameter(3, 0.0f);
    const Stereo<double> in = stereoSignal(300);
    EXPECT_EQ(runDouble(dry, in).left, in.left);
}

// ---- LoagrirvNW -----------------------------------------------------------------------

// With their weights at +0 (the defaults) the partial stage, the bump and the squish leave
// their library calls out: each gives the full term's result to the bit for every kind of
// sample, non-numbers and signed zeros included.
TEST(LoagrirvNW, TermsWeightedByPlusZeroAreTheFullOnesToTheBit)
{
    const std::vector<double> values = edgeAndRandomDoubles(0x1b2c3d4u, 20000);
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const double x : values)
    {
        ASSERT_TRUE(same(LoagrirvNW::partialStage(x, 0.0), LoagrirvNW::partialStage(x, 0.0, false)))
            << std::hexfloat << x;
        ASSERT_TRUE(same(LoagrirvNW::thickBump(x, 0.0), LoagrirvNW::thickBump(x, 0.0, false)))
            << std::hexfloat << x;
        ASSERT_TRUE(same(LoagrirvNW::squishTerm(x, 0.0), LoagrirvNW::squishTerm(x, 0.0, false)))
            << std::hexfloat << x;
    }
    // The weights at the defaults are +0, so the defaults take the short terms.
    const double widen = 0.0 * 2.4;
    EXPECT_FALSE(drivenAt(widen));
    EXPECT_FALSE(drivenAt(1.0 - 1.0 / (widen / 7.0 + 1.0)));
}

TEST(LoagrirvNW, DefaultsPassAndMonoIgnoresWidth)
{
    Seeded<LoagrirvNW::LoagrirvNW> fx;
    const Stereo<double> in = stereoSignal(800);
    expectNear(runDouble(fx, in), in, 1e-15);
    Seeded<LoagrirvNW::LoagrirvNW> wide;
    wide.setParameter(0, 1.0f);
    wide.setParameter(1, 1.0f);
    const std::vector<double> mono = testSignal(800);
    const Stereo<double> out = runDouble(wide, mono);
    for (std::size_t i = 0; i < mono.size(); ++i) ASSERT_NEAR(out.left[i], mono[i], 1e-15) << i;
}

TEST(LoagrirvNW, SquishSaturatesTheMid)
{
    Seeded<LoagrirvNW::LoagrirvNW> fx;
    fx.setParameter(2, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(3, 1.5, 1.5));
    EXPECT_NEAR(out.left[0], 1.273239544735162 * 0.5, 1e-9);
    EXPECT_NEAR(out.right[2], 1.273239544735162 * 0.5, 1e-9);
}

TEST(LoagrirvNW, MonoBassRemovesAConstantSide)
{
    Seeded<LoagrirvNW::LoagrirvNW> fx;
    fx.setParameter(1, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(20000, 0.3, -0.3));
    EXPECT_NEAR(out.left.back(), 0.0, 1e-9);
    EXPECT_NEAR(out.right.back(), 0.0, 1e-9);
}

TEST(LoagrirvNW, WidestSettingWidensTheSide)
{
    Seeded<LoagrirvNW::LoagrirvNW> fx;
    fx.setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(1, 0.25, 0.05));
    // Side 0.2 through two whole sine stages and 0.4 of a third, then the thickening.
    auto stage = [](double s) { return std::sin(std::min(1.57079633, s * 1.57079633)); };
    double side = stage(stage(0.2));
    side = 0.6 * side + 0.4 * stage(side);
    const double thick = 1.0 - 1.0 / (static_cast<double>(1.0f) * 2.4 / 7.0 + 1.0);
    side = (1.0 - thick) * side + (1.0 - std::cos(side * 1.57079633)) * 3.141592653589793 * thick;
    EXPECT_NEAR(out.left[0], (side + 0.3) * 0.5, 1e-12);
    EXPECT_NEAR(out.right[0], (0.3 - side) * 0.5, 1e-12);
}

// Below 44.1 kHz the side filter's coefficient could pass 2 and grow without bound; it
// is held at 1.
TEST(LoagrirvNW, SideFilterStaysBoundedAtLowRates)
{
    Seeded<LoagrirvNW::LoagrirvNW> fx(11025.0f);
    fx.setParameter(0, 1.0f);
    fx.setParameter(1, 1.0f);
    Stereo<double> in = stereoSignal(20000);
    for (double& v : in.left) v *= 4.0;
    const Stereo<double> out = runDouble(fx, in);
    for (double v : out.left) ASSERT_LT(std::fabs(v), 10.0);
}

// ---- LylKroam and Gaesvour ------------------------------------------------------------

TEST(SideOnePole, EndsOfTheCutoffRange)
{
    const Stereo<double> in = stereoSignal(500);
    Stereo<double> mono = in;
    for (std::size_t i = 0; i < in.left.size(); ++i)
        mono.left[i] = mono.right[i] = (in.left[i] + in.right[i]) * 0.5;
    Seeded<LylKroam::LylKroam> lowAtZero;
    expectNear(runDouble(lowAtZero, in), mono, 1e-15);
    Seeded<Gaesvour::Gaesvour> highAtZero;
    expectNear(runDouble(highAtZero, in), in, 1e-15);
    for (const float rate : {44100.0f, 22050.0f, 16000.0f})
    {
        SCOPED_TRACE(rate);
        // At 44.1 kHz full cutoff follows the side exactly; below it, it is held there
        // instead of running away.
        Seeded<LylKroam::LylKroam> low(rate);
        low.setParameter(0, 1.0f);
        expectNear(runDouble(low, in), in, 1e-15);
        Seeded<Gaesvour::Gaesvour> high(rate);
        high.setParameter(0, 1.0f);
        expectNear(runDouble(high, in), mono, 1e-15);
    }
}

TEST(SideOnePole, ConstantSideStaysInOneAndLeavesTheOther)
{
    Seeded<LylKroam::LylKroam> low;
    low.setParameter(0, 0.3f);
    Seeded<Gaesvour::Gaesvour> high;
    high.setParameter(0, 0.3f);
    const Stereo<double> in = constant(40000, 0.6, 0.2);
    const Stereo<double> kept = runDouble(low, in);
    const Stereo<double> removed = runDouble(high, in);
    EXPECT_NEAR(kept.left.back(), 0.6, 1e-9);
    EXPECT_NEAR(kept.right.back(), 0.2, 1e-9);
    EXPECT_NEAR(removed.left.back(), 0.4, 1e-9);
    EXPECT_NEAR(removed.right.back(), 0.4, 1e-9);
}

// ---- NTTulFeiskial and BBTulFeiskial --------------------------------------------------

// At 100 Hz one minute is 6000 frames and the fade 10 frames: the whole cycle is short.
TEST(TimedSwap, CycleOfPlainFadeAndSwap)
{
    Seeded<NTTulFeiskial::NTTulFeiskial> swap(100.0f);
    Seeded<BBTulFeiskial::BBTulFeiskial> mono(100.0f);
    const std::size_t frames = 12010;
    const Stereo<double> a = runDouble(swap, constant(frames, 1.0, 0.0));
    const Stereo<double> b = runDouble(mono, constant(frames, 1.0, 0.0));
    struct Point
    {
        std::size_t frame; // counting the first as 1
        double swapL, swapR, monoL, monoR;
    };
    const Point points[] = {
        {1, 0.1, 0.9, 0.55, 0.45},     // the first fade, from the alternative state
        {5, 0.5, 0.5, 0.75, 0.25},     //
        {10, 1.0, 0.0, 1.0, 0.0},      // plain
        {5999, 1.0, 0.0, 1.0, 0.0},    //
        {6000, 1.0, 0.0, 1.0, 0.0},    // the fade into the alternative starts at x = 0
        {6005, 0.5, 0.5, 0.75, 0.25},  //
        {6010, 0.0, 1.0, 0.5, 0.5},    // swapped, or mono
        {12000, 0.0, 1.0, 0.5, 0.5},   //
        {12001, 0.0, 1.0, 0.5, 0.5},   // the wrap: counter 0, the fade back at x = 0
        {12006, 0.5, 0.5, 0.75, 0.25}, //
        {12010, 0.9, 0.1, 0.95, 0.05}, //
    };
    for (const Point& p : points)
    {
        SCOPED_TRACE(p.frame);
        EXPECT_NEAR(a.left[p.frame - 1], p.swapL, 1e-12);
        EXPECT_NEAR(a.right[p.frame - 1], p.swapR, 1e-12);
        EXPECT_NEAR(b.left[p.frame - 1], p.monoL, 1e-12);
        EXPECT_NEAR(b.right[p.frame - 1], p.monoR, 1e-12);
    }
}

TEST(TimedSwap, BlockSizesDoNotMatter)
{
    const Stereo<double> in = stereoSignal(13000);
    Seeded<NTTulFeiskial::NTTulFeiskial> whole(100.0f);
    const Stereo<double> expected = runDouble(whole, in);
    Seeded<NTTulFeiskial::NTTulFeiskial> inBlocks(100.0f);
    Stereo<double> buffers = in;
    processInBlocks(inBlocks, buffers, {1, 7, 512, 3, 4096});
    EXPECT_EQ(buffers.left, expected.left);
    EXPECT_EQ(buffers.right, expected.right);
}

TEST(TimedSwap, MonoInputPassesUnchanged)
{
    for (const char* name : {"NTTulFeiskial", "BBTulFeiskial"})
    {
        SCOPED_TRACE(name);
        auto fx = makeEffect(name);
        fx->sampleRate = 100.0f;
        const std::vector<double> signal = testSignal(13000);
        const Stereo<double> out = runDouble(*fx, signal);
        for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_NEAR(out.left[i], signal[i], 1e-15) << i;
    }
}
} // namespace
} // namespace taviromnivar::testing
