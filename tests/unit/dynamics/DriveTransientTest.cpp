// The three-band drive, the transient designer and the golden-ratio compressor: first
// samples worked out from their steps, the levels they settle at, their bounds, and
// typed settings beyond the controls' ranges.
#include "host/effects/dynamics/Floglygund.h"
#include "host/effects/dynamics/PengBroand.h"
#include "host/effects/dynamics/Robryng.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace taviromnivar::testing
{
namespace
{
using PengBroandFx = PengBroand::PengBroand;
using RobryngFx = Robryng::Robryng;
using FloglygundFx = Floglygund::Floglygund;

class FloglygundState : public Seeded<FloglygundFx>
{
public:
    using Seeded::Seeded;
    double envelope() const { return compEnvelope; }
};

float typed(TavirOmnivarBase& fx, int32 index, const char* text)
{
    float value = -9.0f;
    EXPECT_TRUE(fx.parameterTextToValue(index, text, &value)) << text;
    return value;
}

TEST(PengBroand, TheFirstSampleFollowsTheBandSplitAndTheThreeCurves)
{
    Seeded<PengBroandFx> fx(44100.0f);
    const double x = 0.5;
    const Stereo<double> out = runDouble(fx, constant(1, x));

    // Drive 0 gives a drive gain of 1; both low-pass pairs start from rest.
    const double low = (0.5 * 0.0819) * 0.0819;
    const double upper = (0.5 * 0.377933067) * 0.377933067;
    const double high = x - upper;
    const double mid = upper - low;
    const double lowOut = low - (0.448 * low) * low * (0.448 * low);
    const double highOut = high - (0.599 * high) * high * (0.599 * high);
    const double bend = std::sin(mid) * 3.1415926 * mid * 1.557079633;
    const double m1 = std::sin(std::min(mid + bend, 1.57079633));
    const double midOut = std::sin(std::min(m1 + bend, 1.57079633));
    EXPECT_NEAR(out.left[0], midOut + lowOut + highOut, 1e-15);
    EXPECT_EQ(out.left[0], out.right[0]);
}

TEST(PengBroand, ASteadyInputSettlesInTheLowBand)
{
    Seeded<PengBroandFx> fx(44100.0f);
    const Stereo<double> out = runDouble(fx, constant(40000, 0.5));
    EXPECT_NEAR(out.left.back(), 0.5 - 0.448 * 0.448 * 0.125, 1e-9); // about 0.4749
    EXPECT_NEAR(out.right.back(), 0.474912, 1e-6);
}

TEST(PengBroand, TheOuterBandsAreClampedHoweverHardTheDrive)
{
    // The low band adds at most 0.799296, the high band at most about 0.6426 and the
    // middle at most 1 / drive gain.
    Seeded<PengBroandFx> fx(44100.0f);
    fx.setParameter(0, 1.0f);
    std::vector<double> loud = noise(20000, 41);
    for (double& v : loud) v *= 20.0;
    for (double v : runDouble(fx, loud).left) ASSERT_LE(std::fabs(v), 0.799296 + 0.6426 + 0.25);
}

TEST(PengBroand, OutputAndDryWetAtTheirEnds)
{
    const std::vector<double> in = noise(500, 42);
    Seeded<PengBroandFx> silent(44100.0f);
    silent.setParameter(1, 0.0f);
    for (double v : runDouble(silent, in).left) ASSERT_EQ(v, 0.0);
    Seeded<PengBroandFx> dry(44100.0f);
    dry.setParameter(2, 0.0f);
    EXPECT_EQ(runDouble(dry, in).left, in);
}

TEST(PengBroand, ATypedDriveBelowTheRangeActsAsTheLeastDrive)
{
    // "0" typed into Drive stores -1/3: the drive gain would be nearly zero, and the sum
    // of the bands, divided by it, would run to tens of millions.
    Seeded<PengBroandFx> typedLow(44100.0f);
    typedLow.setParameter(0, typed(typedLow, 0, "0"));
    Seeded<PengBroandFx> least(44100.0f);
    const std::vector<double> in = noise(2000, 43);
    const Stereo<double> a = runDouble(typedLow, in);
    EXPECT_EQ(a.left, runDouble(least, in).left);
    for (double v : a.left) ASSERT_LT(std::fabs(v), 2.0);
}

// A fresh transient designer at 44.1 kHz with its balance set; the first output of a step.
double firstRatio(float robryng)
{
    Seeded<RobryngFx> fx(44100.0f);
    fx.setParameter(1, robryng);
    return runDouble(fx, constant(1, 0.25)).left[0] / 0.25;
}

TEST(Robryng, TheFirstSampleOfAStepIsScaledByTheRatioOfTheFollowers)
{
    const double fastRate = 1.0 / std::pow(0.7, 7.0); // "Reaction Speed" 0.5
    struct Case
    {
        float robryng;
        double slowRate;
    };
    const Case cases[] = {
        {0.5f, 1.001 * fastRate},                 // p = 0: within 0.1 % of 1
        {1.0f, fastRate / (1.001 - 1.0)},         // p = 1: some 59 dB up
        {0.0f, (1.001 - 0.75 * 0.75) * fastRate}, // p = -1: the attack lowered
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.robryng);
        EXPECT_NEAR(firstRatio(c.robryng), (1.0 + c.slowRate) / (1.0 + fastRate), 1e-9);
    }
    EXPECT_GT(20.0 * std::log10(firstRatio(1.0f)), 59.0);
    EXPECT_LT(firstRatio(0.0f), 0.5);
}

TEST(Robryng, SteadyMaterialSettlesAtTheTrimGain)
{
    struct Case
    {
        float trim;
        double gain;
    };
    for (const Case& c : {Case{0.5f, 1.0}, Case{0.0f, std::pow(10.0, -0.6)}, Case{1.0f, std::pow(10.0, 0.6)}})
    {
        SCOPED_TRACE(c.trim);
        Seeded<RobryngFx> fx(44100.0f);
        fx.setParameter(0, c.trim);
        fx.setParameter(1, 1.0f); // the slowest settling of all
        const Stereo<double> out = runDouble(fx, constant(400000, 0.3));
        EXPECT_NEAR(out.left.back(), 0.3 * c.gain, 1e-6);
        EXPECT_NEAR(out.right.back(), 0.3 * c.gain, 1e-6);
    }
}

TEST(Robryng, TypedSettingsBeyondTheRangesHoldAtTheirEnds)
{
    // A balance far above 1 or a speed far below 0 would make a follower's divisor zero
    // or negative, leaving a non-number in the followers for good.
    const std::vector<double> in = noise(30000, 44);
    struct Case
    {
        int32 index;
        float typedValue;
        float end;
    };
    for (const Case& c : {Case{1, 3.0f, 1.0f}, Case{1, -2.0f, 0.0f}, Case{2, -1.2f, 0.0f}})
    {
        SCOPED_TRACE(c.typedValue);
        Seeded<RobryngFx> beyond(44100.0f);
        beyond.setParameter(c.index, c.typedValue);
        Seeded<RobryngFx> atEnd(44100.0f);
        atEnd.setParameter(c.index, c.end);
        const Stereo<double> a = runDouble(beyond, in);
        EXPECT_EQ(a.left, runDouble(atEnd, in).left);
        for (double v : a.left) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(Floglygund, ANewInstanceStartsFullyCompressed)
{
    FloglygundState fx(44100.0f);
    const double x = 0.01;
    const Stereo<double> out = runDouble(fx, constant(1, x));
    const double envelope = 1.0 - 0.51 * 0.0004; // one fall step, 0.000204
    EXPECT_DOUBLE_EQ(fx.envelope(), envelope);
    const double golden = 0.6180339887498949;
    const double w = envelope * (1.0 - golden);
    const double amount = golden - (envelope - golden); // about 0.236
    const double expected = (1.0 - envelope) * x + amount * ((1.0 - std::cos(x)) * (1.0 - w));
    EXPECT_NEAR(out.left[0], expected, 1e-16);
    EXPECT_NEAR(amount, 0.2361, 1e-3);

    // The envelope falls to the material's level in about 4,900 samples, and the quiet
    // material then passes almost linearly.
    const Stereo<double> later = runDouble(fx, constant(6000, x));
    EXPECT_NEAR(fx.envelope(), x, 0.006); // it rises past the peak and falls back
    EXPECT_NEAR(later.left.back() / x, 0.99, 0.006);
}

TEST(Floglygund, EachSampleIsClampedBeforeItIsShaped)
{
    FloglygundState fx(44100.0f);
    std::vector<double> loud = noise(20000, 45);
    for (double& v : loud) v *= 50.0;
    for (double v : runDouble(fx, loud).left) ASSERT_LE(std::fabs(v), 1.57079633);
    EXPECT_EQ(fx.envelope(), 1.0); // the envelope still sees the unclamped peaks
}

TEST(Floglygund, TheGainsAreTwelveDecibelsEitherWay)
{
    FloglygundState up(44100.0f);
    up.setParameter(2, 1.0f);
    FloglygundState unity(44100.0f);
    const std::vector<double> in = noise(3000, 46);
    const Stereo<double> a = runDouble(up, in);
    const Stereo<double> b = runDouble(unity, in);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(a.left[i], b.left[i] * std::pow(10.0, 0.6), 1e-12);
}

TEST(DriveTransientCompressors, TheFloatOperationIsTheDoubleOneDithered)
{
    const std::vector<double> signal = testSignal(300);
    expectFloatIsTheDoubleDithered<PengBroandFx>(signal, Side::left);
    expectFloatIsTheDoubleDithered<RobryngFx>(signal, Side::right);
    expectFloatIsTheDoubleDithered<FloglygundFx>(signal, Side::left);
    expectSeedsStepOncePerFrame<FloglygundFx>(signal);
    expectNoFramesChangeNothing<RobryngFx>();
    expectInPlaceMatchesSeparate<PengBroandFx>(signal);
}
} // namespace
} // namespace taviromnivar::testing
