// The Svaelt colourings (integrator stage and envelope drive), Skork's tapped second
// difference and Skeizeigrom's slow three-pole subtraction.
#include "AllSubtletyEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// A quarter turn rounded to eight decimals, the bound on Skork's second difference before it goes
// into the sine.
constexpr double kQuarter = 1.57079633;

TEST(Svaelt, AConstantInputSettlesAtTheSaturatedInput)
{
    // For 0.5 the expected level is sin(0.0675) / 0.135 = 0.49962. The sides get opposite signs,
    // which also shows that the curve is symmetric and that the channels do not mix. The run is
    // long because the level is only approached gradually.
    for (const double c : {0.5, -0.8, 0.05})
    {
        Seeded<Svaelt::Svaelt> fx;
        const Stereo<double> out = runDouble(fx, constant(80000, c, -c));
        EXPECT_NEAR(out.left.back(), std::sin(0.135 * c) / 0.135, 1e-5) << c;
        EXPECT_NEAR(out.right.back(), -std::sin(0.135 * c) / 0.135, 1e-5) << c;
    }
}

TEST(Svaelt, OneSamplesStepIsLimitedToTheReciprocalOfTheStepScale)
{
    for (const double rate : {44100.0, 96000.0})
    {
        const double os = rate / 44100.0;
        // At 96 kHz os is 2.177, but the step scale stops at 0.208 * 1.0884 = 0.2264 while the
        // other two constants follow the full os.
        const subtlety::IntegratorBlock block(os, Svaelt::kIntegrator);
        // From 48 kHz up the limiter keeps the scale it has at 48 kHz.
        EXPECT_DOUBLE_EQ(block.stepScale, 0.208 * std::min(os, 48000.0 / 44100.0));
        EXPECT_DOUBLE_EQ(block.cancelScale, 0.333 * os);
        EXPECT_DOUBLE_EQ(block.leak, 0.0001 / os);
        subtlety::IntegratorChannel stage;
        stage.run(-1.0, 0.0, block);
        // An input of 40 is far past the largest step, 1 / 0.208 = 4.81 at 44.1 kHz, so the step
        // has to sit exactly on the limit; the swing to -40 tests the opposite limit on the same
        // running stage.
        stage.run(40.0, 0.0, block);
        EXPECT_DOUBLE_EQ(stage.lastStep, 1.0 / block.stepScale);
        stage.run(-40.0, 0.0, block);
        EXPECT_DOUBLE_EQ(stage.lastStep, -1.0 / block.stepScale);
    }
}

// Opens the envelope of the driven colourings to the tests.
template <class Effect> struct EnvelopeProbe : Seeded<Effect>
{
    // The base depends on the template parameter, so its members are found only through this->.
    double sum(int ch) const { return this->stages.envelope[ch].envelopeSum; }
    int32 position() const { return this->stages.ringPosition; }
};

TEST(SvaeltEnvelope, WindowFollowsTheRateWithinItsLimits)
{
    // The window is the base length times rate / 44100, truncated and held between 1 and a
    // maximum. With a base of 3, 96 kHz gives 6.53 and so 6, 8 kHz gives 0.54 and is raised to 1,
    // and 192 kHz gives 13.06 and is cut to 8. The base of 549 is cut at 2440, first reached at
    // 196 kHz.
    const struct
    {
        double rate;
        int flaepynd;
        int mialt;
    } cases[] = {{44100, 3, 549},   {96000, 6, 1195}, {192000, 8, 2390}, {117600, 8, 1464},
                 {196000, 8, 2440}, {22050, 1, 274},  {8000, 1, 99},     {1e7, 8, 2440}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(subtlety::envelopeWindow(c.rate / 44100.0, FlaepyndSvaelt::kEnvelope), c.flaepynd)
            << c.rate;
        EXPECT_EQ(subtlety::envelopeWindow(c.rate / 44100.0, MialtSvaelt::kEnvelope), c.mialt) << c.rate;
    }
}

TEST(SvaeltEnvelope, TheCurveMovesFromSineThroughThePlainInputToOneMinusCosine)
{
    // An envelope scale of 0 keeps the sum at 0: the pure sine.
    subtlety::EnvelopeChannel<20> still;
    const subtlety::EnvelopeConstants silent{3, 8, 9, 0.0};
    EXPECT_DOUBLE_EQ(still.drive(0.5, 4, 1, silent), std::sin(0.5));
    EXPECT_DOUBLE_EQ(still.drive(-2.0, 4, 1, silent), -1.0);

    // A sum of one half passes the input as it is.
    subtlety::EnvelopeChannel<20> half;
    // One call adds the input's size times the scale and takes 1e-6 off, so the extra 1e-6 here
    // makes the sum land on 0.5 exactly.
    const subtlety::EnvelopeConstants toHalf{3, 8, 9, (0.5 + 1e-6) / 0.5};
    EXPECT_NEAR(half.drive(0.5, 0, 1, toHalf), 0.5, 1e-9);
    EXPECT_NEAR(half.envelopeSum, 0.5, 1e-12);

    // A sum past 1 gives the pure one-minus-cosine curve and lowers the drive.
    subtlety::EnvelopeChannel<20> over;
    // The raw sum is 1.3: the stored sum is held at 1 and the 0.3 above it lowers the drive to
    // 0.7.
    const subtlety::EnvelopeConstants toOver{3, 8, 9, (1.3 + 1e-6) / 0.5};
    EXPECT_NEAR(over.drive(0.5, 0, 1, toOver), (1.0 - std::cos(0.5)) * 0.7, 1e-9);
    EXPECT_EQ(over.envelopeSum, 1.0);

    // Never below half the drive.
    subtlety::EnvelopeChannel<20> far;
    // A raw sum near 7 would push the drive below zero, so the floor of 0.5 decides. The negative
    // input shows that the envelope follows the size while the output keeps the sign.
    const subtlety::EnvelopeConstants toFar{3, 8, 9, 7.0 / 0.5};
    EXPECT_NEAR(far.drive(-0.5, 0, 1, toFar), -(1.0 - std::cos(0.5)) * 0.5, 1e-9);
}

TEST(SvaeltEnvelope, TheEnvelopeDecaysToZeroInSilenceAndTheRingPositionCycles)
{
    EnvelopeProbe<FlaepyndSvaelt::FlaepyndSvaelt> fx;
    runDouble(fx, constant(200, 0.9, 0.9));
    EXPECT_GT(fx.sum(0), 0.01);
    EXPECT_GE(fx.position(), -1);
    EXPECT_LE(fx.position(), 9);
    // The sum has to reach exactly 0, so it is stopped there and neither hovers on the guard's
    // tiny values nor turns negative.
    runDouble(fx, constant(30000, 0.0, 0.0));
    EXPECT_EQ(fx.sum(0), 0.0);
    EXPECT_EQ(fx.sum(1), 0.0);
}

TEST(SvaeltEnvelope, LongWindowsStayInsideTheRingAtEveryRate)
{
    // At 384 kHz the plain window would be 4780 and is cut to 2440; 6000 frames take even that one
    // round the ring more than once.
    for (const float rate : {8000.0f, 44100.0f, 192000.0f, 384000.0f})
    {
        auto fx = makeAt<EnvelopeProbe<MialtSvaelt::MialtSvaelt>>(rate);
        const std::vector<double> in = testSignal(6000);
        const Stereo<double> out = runDouble(*fx, in, in);
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v)) << rate;
        EXPECT_GE(fx->sum(0), 0.0);
        EXPECT_LE(fx->sum(0), 1.0);
    }
}

TEST(Svaelt, ANonNumberDoesNotStickInTheSumsOfAnyOfTheThree)
{
    std::vector<double> in = testSignal(4000);
    in[100] = std::numeric_limits<double>::quiet_NaN();
    in[101] = std::numeric_limits<double>::infinity();
    Seeded<Svaelt::Svaelt> a;
    Seeded<FlaepyndSvaelt::FlaepyndSvaelt> b;
    auto c = makeAt<Seeded<MialtSvaelt::MialtSvaelt>>(44100.0f);
    // The three types differ, so they are run through pointers to their common base.
    for (TavirOmnivarBase* fx : std::initializer_list<TavirOmnivarBase*>{&a, &b, c.get()})
    {
        const Stereo<double> out = runDouble(*fx, in, in);
        // Checking starts about 3100 samples after the bad ones, well past the 549-sample window
        // of MialtSvaelt at this rate.
        for (std::size_t i = 3200; i < in.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i])) << i;
    }
}

// Opens Skork's spacing to the tests.
struct SkorkProbe : Skork::Skork
{
    int32 spacing() const { return tapSpacing; }
};

TEST(Skork, TapSpacingFollowsTheRateAtConstruction)
{
    // The rate is a global that other tests share, so it is put back at the end; the checks in
    // between do not abort the test, so that line is reached.
    const float saved = globalSampleRate.load();
    const struct
    {
        float rate;
        int spacing;
    } cases[] = {{22050, 1}, {44100, 1},  {48000, 1},  {88200, 2},
                 {96000, 2}, {132300, 4}, {176400, 4}, {384000, 4}};
    // The spacing is 1, 2 or 4 and never 3: a rate three times the base, 132300, already gives 4.
    for (const auto& c : cases)
    {
        globalSampleRate = c.rate;
        SkorkProbe fx;
        EXPECT_EQ(fx.spacing(), c.spacing) << c.rate;
        // A later rate does not change it.
        fx.sampleRate = 44100.0f;
        runDouble(fx, {0.1, 0.2});
        EXPECT_EQ(fx.spacing(), c.spacing) << c.rate;
    }
    globalSampleRate = saved;
}

TEST(Skork, AtTheBaseRateTheOutputIsTheInputTwoBackPlusTheBoundedSecondDifference)
{
    Seeded<Skork::Skork> fx;
    const std::vector<double> in = noise(300, 77u);
    const Stereo<double> out = runDouble(fx, in, in);
    // The first two outputs reach back before the signal and are left out.
    for (std::size_t n = 2; n < in.size(); ++n)
    {
        // The clamp matters on noise, where the second difference of full-scale samples can reach
        // 4.
        const double d = std::clamp(in[n] - 2.0 * in[n - 1] + in[n - 2], -kQuarter, kQuarter);
        EXPECT_NEAR(out.left[n], in[n - 2] + 0.61803398 * std::sin(d), 1e-15) << n;
    }
    Seeded<Skork::Skork> steady;
    const Stereo<double> flat = runDouble(steady, constant(10, 0.4, -0.4));
    for (std::size_t n = 2; n < 10; ++n) EXPECT_DOUBLE_EQ(flat.left[n], 0.4);
}

TEST(Skork, WideSpacingDelaysTheDryPartByFourSamples)
{
    const float saved = globalSampleRate.load();
    globalSampleRate = 96000.0f;
    Seeded<Skork::Skork> fx(44100.0f);
    // Spacing is fixed by the constructor, so the global can be restored before any audio runs.
    globalSampleRate = saved;
    // The silent samples carry the guard's tiny values.
    const Stereo<double> out = runDouble(fx, impulse(6, 1.0, 1.0));
    // At a spacing of 2 the impulse meets the taps at frames 0, 2 and 4 with weights 1, -2 and 1.
    // The -2 is clamped to a quarter turn, which gives the full -0.618, and frame 4 adds the dry
    // impulse: 1 + 0.520 = 1.520.
    EXPECT_NEAR(out.left[0], 0.61803398 * std::sin(1.0), 1e-7);
    EXPECT_NEAR(out.left[2], -0.61803398, 1e-7);
    EXPECT_NEAR(out.left[4], 1.0 + 0.61803398 * std::sin(1.0), 1e-7);
    EXPECT_NEAR(out.left[5], 0.0, 1e-6);
}

TEST(Skeizeigrom, AConstantInputSettlesAtAThird)
{
    // 1.1 is included to show that levels above full scale also settle at a third, 0.3667, without
    // being clipped.
    for (const double c : {0.9, -0.3, 1.1})
    {
        Seeded<Skeizeigrom::Skeizeigrom> fx;
        const Stereo<double> out = runDouble(fx, constant(60000, c, -c));
        EXPECT_NEAR(out.left.back(), c / 3.0, 1e-6) << c;
        EXPECT_NEAR(out.right.back(), -c / 3.0, 1e-6) << c;
    }
}

TEST(Skeizeigrom, AStepMayLeaveTheFirstPoleOnlyByTheFixedLimit)
{
    constexpr double kLimit = 0.381966011250105;
    for (const float rate : {44100.0f, 88200.0f})
    {
        Seeded<Skeizeigrom::Skeizeigrom> fx(rate);
        // The first pole's move shrinks with the rate, but the limit on the remainder does not:
        // 0.5 * 0.382 + 0.382 = 0.573 at 44.1 kHz and 0.5 * 0.191 + 0.382 = 0.477 at 88.2 kHz.
        const double first = kLimit * 44100.0 / rate;
        const Stereo<double> out = runDouble(fx, constant(2, 1.0, -1.0));
        EXPECT_NEAR(out.left[0], 0.5 * first + kLimit, 1e-12) << rate;
        EXPECT_NEAR(out.right[0], -0.5 * first - kLimit, 1e-12) << rate;
    }
}

TEST(Skeizeigrom, ANonNumberPassesWithoutHoldingTheChannel)
{
    Seeded<Skeizeigrom::Skeizeigrom> fx;
    std::vector<double> in(400, 0.6);
    in[10] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(fx, in, in);
    // The bad sample at 10 and the one after it are exempt; from 12 on the poles have to hold
    // numbers again.
    for (std::size_t i = 12; i < in.size(); ++i) EXPECT_TRUE(std::isfinite(out.left[i])) << i;
}
} // namespace
} // namespace taviromnivar::testing
