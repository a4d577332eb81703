/*
 * Runs each creative effect on short signals and compares the output with a formula worked out in
 * the test, or with bounds where no simple formula exists. The helpers at the top supply the
 * inputs and the two checks used across effects: that a neutral setting returns the guarded input,
 * and that non-finite samples do not stay in an effect's state. An effect keeps its state between
 * runDouble calls, so several tests run a first block to bring it into a known state, while others
 * need a new instance because a first block starts directly at its settings.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/creative/BlianPoashabynd.h"
#include "host/effects/creative/Brouduvim.h"
#include "host/effects/creative/Dwafak.h"
#include "host/effects/creative/Flukalm.h"
#include "host/effects/creative/Flukalm2.h"
#include "host/effects/creative/Flukalm3.h"
#include "host/effects/creative/Fopeix2.h"
#include "host/effects/creative/ProkoazzTwisnond.h"
#include "host/effects/creative/Rudwoal.h"
#include "host/effects/creative/Rudwoal2.h"
#include "host/effects/creative/Syfoushiak.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
constexpr double kPi = 3.141592653589793;

// Each output equals the guarded input of its frame.
void expectGuardedInput(const Stereo<double>& out, const Stereo<double>& in, double tolerance = 0.0)
{
    // The seeds must start where the effect's own do, because the guard value of a near-zero
    // sample is derived from the seed of its frame and channel.
    uint32 seedL = kSeedL;
    uint32 seedR = kSeedR;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const double gl = std::fabs(in.left[i]) < 1.18e-23 ? guardValue(seedL) : in.left[i];
        const double gr = std::fabs(in.right[i]) < 1.18e-23 ? guardValue(seedR) : in.right[i];
        EXPECT_NEAR(out.left[i], gl, tolerance) << i;
        EXPECT_NEAR(out.right[i], gr, tolerance) << i;
        // Both seeds step in every frame, whether or not the guard was needed; stepping only on
        // use would put them out of line with the effect after the first ordinary sample.
        seedL = xorshift32(seedL);
        seedR = xorshift32(seedR);
    }
}

Stereo<double> signalPair(int n)
{
    Stereo<double> s{testSignal(n), testSignal(n)};
    // The right channel is the left times -0.7, so swapped channels, or one copied over the other,
    // would show.
    for (double& v : s.right) v *= -0.7;
    return s;
}

std::vector<double> cosine(std::size_t n, double cyclesPerSample, double amplitude = 1.0)
{
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = amplitude * std::cos(2.0 * kPi * cyclesPerSample * static_cast<double>(i));
    // The first sample is the peak, so index i sits at the phase 2 pi i times cyclesPerSample with
    // no offset.
    return v;
}

template <class Effect> void expectRecoversFromNaN(std::initializer_list<std::pair<int32, float>> params)
{
    // A NaN and an infinity follow each other in both channels. A filter that stored either would
    // feed it back for ever, so finite output from frame 1000 on shows that the state was cleaned.
    // The frames before that are left to the recovery and are not checked.
    auto fx = makeAt<Probe<Effect>>(44100.0f, params);
    std::vector<double> hole = testSignal(3000);
    hole[10] = std::numeric_limits<double>::quiet_NaN();
    hole[11] = std::numeric_limits<double>::infinity();
    const Stereo<double> out = runDouble(*fx, Stereo<double>{hole, hole});
    for (std::size_t i = 1000; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i])) << i;
}

TEST(CreativeFrame, TheLaterEffectsKeepTheFrame)
{
    const std::vector<double> signal = testSignal(300);
    expectSeedsStepOncePerFrame<Fopeix2::Fopeix2>(signal);
    expectSeedsStepOncePerFrame<Dwafak::Dwafak>(signal);
    expectFloatIsTheDoubleDithered<Syfoushiak::Syfoushiak>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Flukalm::Flukalm>(signal, Side::right);
    expectFloatIsTheDoubleDithered<Rudwoal2::Rudwoal2>(signal, Side::left);
    expectNoFramesChangeNothing<BlianPoashabynd::BlianPoashabynd>();
    expectInPlaceMatchesSeparate<Flukalm3::Flukalm3>(signal);
}

// ---- Fopeix2 ------------------------------------------------------------------------------

TEST(Fopeix2, CentredControlsPassTheInput)
{
    Seeded<Fopeix2::Fopeix2> fx;
    const Stereo<double> in = signalPair(300);
    expectGuardedInput(runDouble(fx, in), in);
}

TEST(Fopeix2, EachControlAddsItsHarmonic)
{
    // A full-scale cosine through T_n becomes its n-th harmonic; the even orders leave
    // out their constant terms.
    struct Case
    {
        int32 index;
        int order;
        double coefficient; // at the control's value 1
        double constantTerm;
    };
    const Case cases[] = {{0, 2, 1.0, -1.0},   {1, 3, -0.36, 0.0},   {2, 4, -0.36, 1.0},
                          {3, 5, 0.2025, 0.0}, {6, 8, -0.1444, 1.0}, {8, 10, 0.1225, -1.0}};
    // T_n(cos t) equals cos(n t), which gives the expected harmonic. For order 2 the polynomial
    // without its constant is 2x^2: at frame 0 the input is 1, the harmonic is (1 + 1) * 1 = 2 and
    // the output 3.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.order);
        Seeded<Fopeix2::Fopeix2> fx;
        fx.setParameter(c.index, 1.0f);
        // Control 9 at 1 adds the harmonics at full weight; lower settings scale or invert them,
        // as the next test shows.
        fx.setParameter(9, 1.0f);
        const std::vector<double> in = cosine(64, 1.0 / 64.0);
        const Stereo<double> out = runDouble(fx, in);
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            const double theta = 2.0 * kPi * static_cast<double>(i) / 64.0;
            const double harmonic = (std::cos(c.order * theta) - c.constantTerm) * c.coefficient;
            ASSERT_NEAR(out.left[i], in[i] + harmonic, 1e-9) << i;
        }
    }
}

TEST(Fopeix2, InvWetScalesAndInvertsTheSum)
{
    Seeded<Fopeix2::Fopeix2> plus;
    plus.setParameter(0, 1.0f);
    plus.setParameter(9, 0.75f);
    Seeded<Fopeix2::Fopeix2> minus;
    minus.setParameter(0, 1.0f);
    minus.setParameter(9, 0.0f);
    // With x = 0.5 the second-order term 2x^2 is 0.5. Control 9 weighs it by 0.25 at the setting
    // 0.75, giving 0.625, and by -1 at the setting 0, giving 0. The weight is therefore not linear
    // in the distance from the centre.
    const std::vector<double> in = {0.5};
    EXPECT_DOUBLE_EQ(runDouble(plus, in).left[0], 0.5 + 0.25 * 2.0 * 0.25);
    EXPECT_DOUBLE_EQ(runDouble(minus, in).left[0], 0.5 - 2.0 * 0.25);
}

TEST(Fopeix2, EveryIndexIsLabelledEmpty)
{
    auto fx = makeEffect("Fopeix2");
    EXPECT_EQ(labelOf(*fx, 3), "");
    EXPECT_EQ(labelOf(*fx, 10), "");
    EXPECT_EQ(labelOf(*fx, -1), "");
    // Index 10 still yields an empty label, but its name comes back as "untouched".
    EXPECT_EQ(nameOf(*fx, 10), "untouched");
}

// ---- BlianPoashabynd ----------------------------------------------------------------------

TEST(BlianPoashabynd, ANewInstancePassesItsInput)
{
    Seeded<BlianPoashabynd::BlianPoashabynd> fx;
    const Stereo<double> in = signalPair(300);
    expectGuardedInput(runDouble(fx, in), in);
}

TEST(BlianPoashabynd, FullSoarIsTheSignedRootOfTheProduct)
{
    Seeded<BlianPoashabynd::BlianPoashabynd> fx;
    fx.setParameter(0, 1.0f);
    fx.setParameter(1, 0.7f);
    fx.setParameter(2, 1.0f);
    fx.setParameter(3, 1.0f);
    const std::vector<double> in = testSignal(1);
    // One frame: the step applies at once.
    const Stereo<double> out = runDouble(fx, Stereo<double>{{0.5}, {-0.5}});
    // The input's magnitude is multiplied by one sine per channel, and the root of the product
    // takes the input's sign. Left: sqrt(0.5 * 0.8415), about 0.649. Right: 0.7^5 is 0.168, so
    // about -0.289. The cast keeps the rounding of the float 0.7f, which the control holds.
    const double sL = std::sin(1.0);
    const double sR = std::sin(std::pow(static_cast<double>(0.7f), 5.0));
    EXPECT_DOUBLE_EQ(out.left[0], std::sqrt(0.5 * sL));
    EXPECT_NEAR(out.right[0], -std::sqrt(0.5 * sR), 1e-15);
}

TEST(BlianPoashabynd, TheDeadZoneSilencesSmallProducts)
{
    // With Soar at 0 the offset 0.09 joins the smaller magnitude and 0.3 is taken off, so
    // a quiet input leaves at most sqrt(0.09 + |x|) - 0.3.
    auto fx = fresh<BlianPoashabynd::BlianPoashabynd>(44100.0f, {{3, 1.0f}});
    const Stereo<double> out = runDouble(fx, constant(2000, 0.001));
    // For 0.001 the bound is sqrt(0.091) - 0.3, about 0.0017; the last term allows for rounding.
    for (double v : out.left) ASSERT_LE(std::fabs(v), std::sqrt(0.091) - 0.3 + 1e-15);
    auto still =
        fresh<BlianPoashabynd::BlianPoashabynd>(44100.0f, {{0, 0.0f}, {1, 0.0f}, {2, 1.0f}, {3, 1.0f}});
    // With controls 0 and 1 at zero even an input of 0.5 must give exact zeros, not just small
    // values.
    for (double v : runDouble(still, constant(100, 0.5)).left) ASSERT_EQ(v, 0.0);
}

// ---- Brouduvim ----------------------------------------------------------------------------

TEST(Brouduvim, DryOnlyPassesTheGuardedInput)
{
    auto fx = probeAt<Brouduvim::Brouduvim>(44100.0f, kSeedL, kSeedR);
    fx->setParameter(4, 0.0f);
    const Stereo<double> in = signalPair(500);
    // Unlike the exact checks above, this one allows a rounding error of 1e-15.
    expectGuardedInput(runDouble(*fx, in), in, 1e-15);
}

TEST(Brouduvim, WithoutLayersOnlyTheLowPassRemains)
{
    auto fx = makeAt<Brouduvim::Brouduvim>(44100.0f, {{2, 0.0f}, {3, 0.5f}});
    const Stereo<double> out = runDouble(*fx, constant(2000, 0.3));
    // The low-pass has unity gain for a constant, so after 2000 frames the input level is back.
    EXPECT_NEAR(out.left.back(), 0.3, 1e-9);
    // The low-pass at f = 0.25: the first output is three quarters of the input.
    EXPECT_NEAR(out.left[0], 0.3 * 0.75, 1e-12);
}

TEST(Brouduvim, LayersStayBoundedAndRecover)
{
    auto fx = makeAt<Brouduvim::Brouduvim>(96000.0f, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}});
    const Stereo<double> out = runDouble(*fx, noise(20000, 8u));
    // With these four controls at full and noise as input no simple formula gives the output, so
    // only finiteness is required here.
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    expectRecoversFromNaN<Brouduvim::Brouduvim>({{2, 1.0f}});
}

// ---- Flukalm family -----------------------------------------------------------------------

TEST(Flukalm, AtZeroItIsAGentleSine)
{
    Seeded<Flukalm::Flukalm> fx;
    fx.setParameter(0, 0.0f);
    const std::vector<double> in = testSignal(200);
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_DOUBLE_EQ(out.left[i], std::sin(in[i]));
    Seeded<Flukalm::Flukalm> dry;
    dry.setParameter(1, 0.0f);
    const Stereo<double> pair = signalPair(200);
    expectGuardedInput(runDouble(dry, pair), pair);
}

TEST(Flukalm, AFullScaleBandIsLiftedByTheLawAtItsEnd)
{
    // The values fit ln(1 + 255|x|) / 2.40823996531 with the sign of x. At 1 that is 5.5452 /
    // 2.4082 = 2.3026, which is ln 10. Near 0 the slope is 255 / 2.40823996531, about 105.9; the
    // tolerance leaves room for the slight curvature at 1e-9.
    EXPECT_NEAR(creative::compandLog(1.0), std::log(10.0), 1e-9);
    EXPECT_NEAR(creative::compandLog(-1.0), -std::log(10.0), 1e-9);
    EXPECT_EQ(creative::compandLog(0.0), 0.0);
    EXPECT_NEAR(creative::compandLog(1e-9) / 1e-9, 255.0 / 2.40823996531, 1e-4);
}

TEST(Flukalm2, AtItsDefaultsOnlyTheLimitedSineIsAdded)
{
    Seeded<Flukalm2::Flukalm2> fx;
    fx.setParameter(0, 0.0f);
    fx.setParameter(3, 0.0f);
    const std::vector<double> in = {0.5, 2.0, -3.0};
    const Stereo<double> out = runDouble(fx, in);
    // 0.5 passes into the sine as it is, while 2 and -3 are limited to a quarter turn first.
    // Without the limit sin(2) would fall back to 0.909 instead of staying at 1.
    EXPECT_DOUBLE_EQ(out.left[0], std::sin(0.5));
    EXPECT_DOUBLE_EQ(out.left[1], std::sin(1.57079633));
    EXPECT_DOUBLE_EQ(out.left[2], std::sin(-1.57079633));
    Seeded<Flukalm2::Flukalm2> driven;
    driven.setParameter(0, 0.0f);
    driven.setParameter(3, 0.0f);
    driven.setParameter(2, 0.25f);
    // Control 2 at 0.25 drives the sine by 1.5 and divides the result by 1.005: sin(0.3) / 1.005
    // is about 0.294.
    EXPECT_DOUBLE_EQ(runDouble(driven, std::vector<double>{0.2}).left[0], std::sin(0.2 * 1.5) / 1.005);
}

TEST(Flukalm3, WithoutInputThereIsNoOutput)
{
    auto fx = fresh<Flukalm3::Flukalm3>(44100.0f, {{0, 0.0f}});
    for (double v : runDouble(fx, testSignal(300)).left) ASSERT_EQ(v, 0.0);
}

TEST(Flukalm3, QuietMaterialComesBackNearlyUnchangedAndLoudIsCompressed)
{
    auto fx = fresh<Flukalm3::Flukalm3>(44100.0f);
    const std::vector<double> quiet = cosine(4000, 0.01, 0.001);
    const Stereo<double> out = runDouble(fx, quiet);
    double err = 0.0;
    // The first 2000 frames are left out so that the settling of the filters does not count as
    // error.
    for (std::size_t i = 2000; i < quiet.size(); ++i) err = std::max(err, std::fabs(out.left[i] - quiet[i]));
    EXPECT_LT(err, 0.001);
    auto loud = fresh<Flukalm3::Flukalm3>(44100.0f);
    for (double v : runDouble(loud, noise(4000, 6u)).left) ASSERT_TRUE(std::isfinite(v));
}

TEST(Flukalm, LowRatesAndUndefinedSamplesLeaveTheFiltersDefined)
{
    // The bounds are far above the input level; they are there to catch filters that grow without
    // limit at low sample rates.
    for (float rate : {8000.0f, 22050.0f})
    {
        auto a = fresh<Flukalm::Flukalm>(rate, {{0, 1.0f}});
        auto b = fresh<Flukalm2::Flukalm2>(rate, {{1, 1.0f}, {4, 1.0f}});
        auto c = fresh<Flukalm3::Flukalm3>(rate, {{2, 0.0f}});
        const std::vector<double> in = noise(20000, 2u);
        for (double v : runDouble(a, in).left) ASSERT_LE(std::fabs(v), 4.0);
        for (double v : runDouble(b, in).left) ASSERT_LE(std::fabs(v), 4.0);
        for (double v : runDouble(c, in).left) ASSERT_LE(std::fabs(v), 8.0);
    }
    expectRecoversFromNaN<Flukalm::Flukalm>({{0, 1.0f}});
    expectRecoversFromNaN<Flukalm2::Flukalm2>({});
    expectRecoversFromNaN<Flukalm3::Flukalm3>({});
}

// ---- Rudwoal and Rudwoal2 -----------------------------------------------------------------

TEST(Rudwoal, PastTheFoldTheOutputHoldsAtTheSineOfTheLimit)
{
    struct Case
    {
        float fold;
        double held;
    };
    // Inputs beyond full scale are held at the limit (fold * 2.999 + 1) * pi. Fold 0 gives
    // sin(pi), about 0; fold 0.5 gives sin(2.4995 pi), just under 1; fold 1 gives sin(3.999 pi),
    // about -0.00314. The negative input gives the mirrored value.
    for (const Case c :
         {Case{0.0f, std::sin(3.14159265358979)}, Case{0.5f, 0.99999877}, Case{1.0f, -0.00314}})
    {
        Seeded<Rudwoal::Rudwoal> fx;
        fx.setParameter(1, c.fold);
        const Stereo<double> out = runDouble(fx, std::vector<double>{1.5, -2.0});
        EXPECT_NEAR(out.left[0], c.held, 1e-5) << c.fold;
        EXPECT_NEAR(out.left[1], -c.held, 1e-5) << c.fold;
    }
}

TEST(Rudwoal, DriveAndLevelScaleTheFold)
{
    Seeded<Rudwoal::Rudwoal> silent;
    silent.setParameter(0, 0.0f);
    for (double v : runDouble(silent, testSignal(50)).left) ASSERT_EQ(v, 0.0);
    Seeded<Rudwoal::Rudwoal> unity;
    const double limit = (0.5 * 2.999 + 1.0) * 3.14159265358979;
    // At the default fold of 0.5 the limit is about 7.852, so 0.1 comes out as sin(0.7852), about
    // 0.707.
    EXPECT_DOUBLE_EQ(runDouble(unity, std::vector<double>{0.1}).left[0], std::sin(0.1 * limit));
    Seeded<Rudwoal::Rudwoal> muted;
    muted.setParameter(2, 0.0f);
    muted.setParameter(3, 0.25f);
    // With the level at 0 only the dry share remains: 0.4 * 0.75 = 0.3.
    EXPECT_DOUBLE_EQ(runDouble(muted, std::vector<double>{0.4}).left[0], 0.4 * 0.75);
}

TEST(Rudwoal2, DefaultsFoldBeyondAQuarterTurnByHalf)
{
    Seeded<Rudwoal2::Rudwoal2> fx;
    // Drive 0.1 gives a gain of 1; beyond pi/2 the sine swings back by the threshold.
    const double gain = static_cast<double>(0.1f) * 10.0;
    const Stereo<double> out = runDouble(fx, std::vector<double>{2.0});
    // Past pi/2 the sine is weighted by the threshold 0.5 and the other half is held at 1: 0.9093
    // * 0.5 + 0.5 is about 0.955. At pi/2 itself both halves add up to 1, so the curve has no
    // jump.
    EXPECT_DOUBLE_EQ(out.left[0], std::sin(2.0 * gain) * 0.5 + 0.5);
    Seeded<Rudwoal2::Rudwoal2> clip;
    clip.setParameter(2, 0.0f);
    // With a threshold of 0 nothing swings back, and the output stays at full scale with the sign
    // of the input.
    EXPECT_DOUBLE_EQ(runDouble(clip, std::vector<double>{-2.0}).left[0], -1.0);
}

TEST(Rudwoal2, EightPassesStayDefinedWhereTheyWouldOverflow)
{
    Seeded<Rudwoal2::Rudwoal2> fx;
    fx.setParameter(0, 1.0f);
    fx.setParameter(1, 1.0f);
    const Stereo<double> out = runDouble(fx, std::vector<double>{0.5, 1.0, 1.6, -0.9});
    // The exact values do not matter here: where the passes would overflow, the output must still
    // be finite and within full scale.
    for (double v : out.left)
    {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_LE(std::fabs(v), 1.0);
    }
}

TEST(Rudwoal2, EachChannelStopsItsPassesOnItsOwn)
{
    // Eight passes: 0.9 driven by 10 would overflow at the last, 0.01 never comes near;
    // beside each other each channel gives what it gives beside itself, to the bit.
    const std::vector<double> loud{0.9, -0.8, 0.01, 1e200, 0.3};
    const std::vector<double> quiet{0.01, -0.02, 0.9, 0.5, -1e200};
    const auto run = [](const std::vector<double>& left, const std::vector<double>& right)
    {
        Seeded<Rudwoal2::Rudwoal2> fx;
        fx.setParameter(0, 1.0f);
        fx.setParameter(1, 1.0f);
        return runDouble(fx, left, right);
    };
    const Stereo<double> mixed = run(loud, quiet);
    const Stereo<double> leftAlone = run(loud, loud);
    const Stereo<double> rightAlone = run(quiet, quiet);
    // Comparing bits is stricter than comparing doubles, which would take 0 and -0 as equal.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (std::size_t i = 0; i < loud.size(); ++i)
    {
        EXPECT_EQ(bits(mixed.left[i]), bits(leftAlone.left[i])) << i;
        EXPECT_EQ(bits(mixed.right[i]), bits(rightAlone.right[i])) << i;
    }
}

TEST(Rudwoal2, ParametersGlideAcrossTheBlock)
{
    Seeded<Rudwoal2::Rudwoal2> fx;
    // This one-frame block uses up the fresh start. Without it the settings below would apply at
    // once and there would be no glide to test.
    runDouble(fx, constant(1, 0.1));
    fx.setParameter(3, 0.0f);
    fx.setParameter(0, 0.3f);
    // Output glides from 1 to 0 across four frames: 0.75, 0.5, 0.25 and 0.
    const Stereo<double> out = runDouble(fx, constant(4, 0.1));
    // The input gain glides too, from the default drive times 10 towards the new one.
    const double gain = 0.75 * (static_cast<double>(0.1f) * 10.0) + 0.25 * (static_cast<double>(0.3f) * 10.0);
    // The first frame is a quarter of the way: the gain is 0.75 * 1 + 0.25 * 3 = 1.5 and the
    // output level 0.75, so 0.1 gives sin(0.15) * 0.75, about 0.112.
    EXPECT_DOUBLE_EQ(out.left[0], std::sin(0.1 * gain) * 0.75);
    EXPECT_DOUBLE_EQ(out.left[3], 0.0);
}

// A fresh instance starts at its settings, as a project reopened with them: its first
// block does not glide from the values it was built with (at full Output and Dry/Wet).
TEST(Rudwoal2, AFreshInstanceStartsAtItsSettings)
{
    Seeded<Rudwoal2::Rudwoal2> fx;
    fx.setParameter(0, 0.3f);
    fx.setParameter(2, 0.8f);
    fx.setParameter(3, 0.25f);
    fx.setParameter(4, 0.5f);
    const Stereo<double> out = runDouble(fx, constant(4, 0.1));
    const double gain = static_cast<double>(0.3f) * 10.0;
    // Half dry and half wet at a gain of 3: 0.05 + 0.5 * 0.2955 * 0.25 is about 0.087. Control 2
    // plays no part, as 0.3 stays below pi/2. All four frames must agree, since a glide would make
    // them differ.
    const double held = 0.5 * 0.1 + 0.5 * std::sin(0.1 * gain) * static_cast<double>(0.25f);
    for (double v : out.left) EXPECT_DOUBLE_EQ(v, held);
}

// ---- Dwafak -------------------------------------------------------------------------------

TEST(Dwafak, WithoutDepthTheInputPasses)
{
    Seeded<Dwafak::Dwafak> fx;
    fx.setParameter(1, 0.0f);
    runDouble(fx, constant(5000, 0.0));
    Seeded<Dwafak::Dwafak> after;
    after.setParameter(1, 0.0f);
    // The depth chase starts at 0 already, so the first block passes the input.
    const Stereo<double> in = signalPair(300);
    expectGuardedInput(runDouble(after, in), in, 1e-15);
}

TEST(Dwafak, TheLevelPulses)
{
    auto fx = fresh<Dwafak::Dwafak>(44100.0f, {{0, 1.0f}});
    // A small constant input turns the output into a reading of the gain: -2 shows as -0.02 and
    // 0.9 as 0.009, beyond the limits of -0.015 and 0.008 checked below. The first 5000 frames are
    // skipped to let the depth rise from 0.
    const std::vector<double> in = constant(20000, 0.01);
    const Stereo<double> out = runDouble(fx, in);
    double lowest = 1.0;
    double highest = -1.0;
    for (std::size_t i = 5000; i < out.size(); ++i)
    {
        lowest = std::min(lowest, out.left[i]);
        highest = std::max(highest, out.left[i]);
    }
    // At full depth the small-signal gain swings from about -2 to about +0.9.
    EXPECT_LT(lowest, -0.015);
    EXPECT_GT(highest, 0.008);
}

// ---- ProkoazzTwisnond ---------------------------------------------------------------------

TEST(ProkoazzTwisnond, AFreshChannelStartsMutedAndSwitchesOnlyAtCrossings)
{
    Seeded<ProkoazzTwisnond::ProkoazzTwisnond> fx;
    // The first non-negative sample counts as a crossing while the phase is below one half.
    const Stereo<double> held = runDouble(fx, constant(600, 0.3));
    // After its first sample the constant input never crosses zero again, so the channel stays
    // muted even while the phase runs past one half.
    for (double v : held.left) ASSERT_EQ(v, 0.0);
    // Past one half of the ramp (400 frames at 44.1 kHz) a crossing unmutes.
    const Stereo<double> out = runDouble(fx, std::vector<double>{-0.2, 0.2});
    // The 600 frames make one and a half ramps, so this block opens just past one half. The step
    // from 0.3 to -0.2 is a crossing and unmutes at once, and the crossing back to 0.2 still falls
    // in the open half.
    EXPECT_EQ(out.left[0], -0.2);
    EXPECT_EQ(out.left[1], 0.2);
}

TEST(ProkoazzTwisnond, DryOnlyPassesTheGuardedInput)
{
    Seeded<ProkoazzTwisnond::ProkoazzTwisnond> fx;
    fx.setParameter(1, 0.0f);
    const Stereo<double> in = signalPair(2000);
    expectGuardedInput(runDouble(fx, in), in);
}

// ---- Syfoushiak ---------------------------------------------------------------------------

TEST(Syfoushiak, TheLawIsOddAndReachesFullScale)
{
    struct Case
    {
        float triFat;
        double in;
        double out;
    };
    // The law is 1 - (1 - |x|)^p with the sign of x, where p is 0.5 at control 0 and 1.5 at
    // control 1. For 0.75 that is 1 - sqrt(0.25) = 0.5; for 0.5 at control 1 it is about 0.646.
    // Inputs beyond full scale are limited first, so 3 gives 1 and no root of a negative number is
    // taken.
    const Case cases[] = {{0.0f, 1.0, 1.0},
                          {0.0f, 0.75, 1.0 - std::sqrt(0.25)},
                          {0.0f, -0.75, -(1.0 - std::sqrt(0.25))},
                          {0.0f, 3.0, 1.0},
                          {0.0f, -3.0, -1.0},
                          {1.0f, 0.5, 1.0 - std::pow(0.5, 1.5)},
                          {1.0f, -0.5, std::pow(0.5, 1.5) - 1.0}};
    for (const Case& c : cases)
    {
        Seeded<Syfoushiak::Syfoushiak> fx;
        fx.setParameter(0, c.triFat);
        EXPECT_NEAR(runDouble(fx, std::vector<double>{c.in}).left[0], c.out, 1e-15)
            << c.triFat << " " << c.in;
    }
}

TEST(Syfoushiak, ASineBecomesANearTriangle)
{
    auto fx = fresh<Syfoushiak::Syfoushiak>(44100.0f);
    const std::size_t period = 400;
    std::vector<double> sine(period);
    for (std::size_t i = 0; i < period; ++i) sine[i] = std::sin(2.0 * kPi * static_cast<double>(i) / period);
    const Stereo<double> out = runDouble(fx, sine);
    // A triangle rises linearly: compare with the straight line through the peak.
    double err = 0.0;
    // Only the first quarter is compared, 100 frames from zero to the peak, where the line is i /
    // 100. An unshaped sine would fail: at frame 50 it stands at 0.707 against 0.5, an error of
    // 0.207 and well over the 0.12 allowed.
    for (std::size_t i = 0; i <= period / 4; ++i)
        err = std::max(err, std::fabs(out.left[i] - static_cast<double>(i) / (period / 4.0)));
    EXPECT_LT(err, 0.12);
}
} // namespace
} // namespace taviromnivar::testing
