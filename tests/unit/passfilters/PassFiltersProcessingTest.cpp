/*
 * Runs pass filter effects on generated signals and compares the output with values worked out by
 * hand, with the input itself, or with a second instance. A test builds a seeded instance, at a
 * sample rate where that matters, sets its controls, and then runs a block, so the output starts
 * from a fresh filter state. No instance is run twice here, because filter memory and gliding
 * controls would carry over into the second result. Exact comparison is used where a path must
 * leave the samples alone, and a tolerance where rounding or settling is involved.
 */
#include "host/effects/passfilters/Boagraem.h"
#include "host/effects/passfilters/Boagraem2.h"
#include "host/effects/passfilters/Gaegrobialm.h"
#include "host/effects/passfilters/Gaegrobialm2.h"
#include "host/effects/passfilters/SveizzTrumut.h"
#include "host/effects/passfilters/Trumut.h"
#include "host/effects/passfilters/Trumut2.h"
#include "host/effects/passfilters/Trumut3.h"
#include "host/effects/passfilters/Vaebliand.h"
#include "host/effects/passfilters/Vaebliand2.h"
#include "PassFilterTestSupport.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{

TEST(PassFiltersFrame, SeedsDitherAndInPlace)
{
    // SveizzTrumut is not in this list: its right seed may step twice in one frame, which the
    // once-per-frame check would reject, so its seeds have a test of their own at the end.
    expectStandardFrame<Boagraem::Boagraem>();
    expectStandardFrame<Vaebliand::Vaebliand>();
    expectStandardFrame<Boagraem2::Boagraem2>();
    expectStandardFrame<Vaebliand2::Vaebliand2>();
    expectStandardFrame<Gaegrobialm::Gaegrobialm>();
    expectStandardFrame<Gaegrobialm2::Gaegrobialm2>();
    expectStandardFrame<Trumut::Trumut>();
    expectStandardFrame<Trumut2::Trumut2>();
    expectStandardFrame<Trumut3::Trumut3>();
}

TEST(PassFiltersFrame, NotANumberDoesNotStick)
{
    // The settings put the filter states to work, since a state that is bypassed could not show a
    // non-number sticking. Boagraem passes its input at its default of 0, so it gets 0.5, and the
    // two variable-slope filters get "Poles" at 1, which is four stages. SveizzTrumut at 0 would
    // be a mere delay, so it runs at 1.
    expectRecoversFromNotANumber<Boagraem::Boagraem>({{0, 0.5f}});
    expectRecoversFromNotANumber<Vaebliand::Vaebliand>({{0, 0.5f}});
    expectRecoversFromNotANumber<Boagraem2::Boagraem2>({{0, 0.5f}, {2, 1.0f}});
    expectRecoversFromNotANumber<Vaebliand2::Vaebliand2>({{0, 0.5f}, {2, 1.0f}});
    expectRecoversFromNotANumber<Gaegrobialm::Gaegrobialm>({{0, 0.5f}, {1, 0.5f}});
    expectRecoversFromNotANumber<Gaegrobialm2::Gaegrobialm2>({{0, 0.5f}, {1, 0.5f}});
    expectRecoversFromNotANumber<Trumut::Trumut>({{0, 0.5f}});
    expectRecoversFromNotANumber<Trumut2::Trumut2>({});
    expectRecoversFromNotANumber<Trumut3::Trumut3>({});
    expectRecoversFromNotANumber<SveizzTrumut::SveizzTrumut>({{0, 1.0f}});
}

// ---- The level-following one-pole filters ---------------------------------------------------

TEST(Boagraem, AFreshInstancePassesTheInput)
{
    Seeded<Boagraem::Boagraem> fx;
    const std::vector<double> x = testSignal(200);
    EXPECT_EQ(runMono(fx, x), x);
}

TEST(Boagraem, FullAmountAtTheBaseRateSilencesTheWetSignal)
{
    Seeded<Boagraem::Boagraem> fx;
    // At a coefficient of 1 the smoother becomes the current input, so subtracting it leaves
    // exactly 0 from the first frame on, with no settling time.
    fx.setParameter(Boagraem::kBoagraem, 1.0f);
    for (const double v : runMono(fx, testSignal(200))) EXPECT_EQ(v, 0.0);
}

TEST(Boagraem, TheTwoSmoothersTakeAlternateFrames)
{
    // Two half-rate one-poles written out by hand, A on even frames, B on odd ones.
    Seeded<Boagraem::Boagraem> fx;
    fx.setParameter(Boagraem::kBoagraem, 0.5f);
    const std::vector<double> x = testSignal(101);
    const std::vector<double> out = runMono(fx, x);
    // The setting 0.5 gives the coefficient 0.125 while "Loose/Tight" rests at its neutral middle.
    // From a state of 0 the first frame leaves 0.875 of its input, and so does the second, because
    // it meets the other smoother, also still at 0.
    const double c = 0.125;
    double a = 0.0, b = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        double& s = i % 2 == 0 ? a : b;
        s = (1.0 - c) * s + c * x[i];
        EXPECT_DOUBLE_EQ(out[i], x[i] - s) << i;
    }
}

TEST(Boagraem, TightnessMakesLouderSamplesFilterHarder)
{
    // At "Loose/Tight" 1 the coefficient is (|x| * 2/3 + 1/3) times the doubled amount.
    Seeded<Boagraem::Boagraem> fx;
    fx.setParameter(Boagraem::kBoagraem, 0.5f);
    fx.setParameter(Boagraem::kLooseTight, 1.0f);
    // Two samples are enough: they land in different smoothers, both starting at 0, so neither
    // result depends on the other. For 0.9 the coefficient is (0.6 + 0.3333) * 0.25 = 0.2333 and
    // the output 0.69; for 0.1 it is 0.1 and the output 0.09.
    const std::vector<double> x = {0.9, 0.1};
    const std::vector<double> out = runMono(fx, x);
    EXPECT_DOUBLE_EQ(out[0], 0.9 - (0.9 * 2.0 / 3.0 + 1.0 / 3.0) * 0.25 * 0.9);
    EXPECT_DOUBLE_EQ(out[1], 0.1 - (0.1 * 2.0 / 3.0 + 1.0 / 3.0) * 0.25 * 0.1);
}

TEST(Vaebliand, DefaultsPassAtTheBaseRateAndSmoothAboveIt)
{
    Seeded<Vaebliand::Vaebliand> fx;
    const std::vector<double> x = testSignal(200);
    EXPECT_EQ(runMono(fx, x), x);
    Seeded<Vaebliand::Vaebliand> faster(48000.0f);
    const std::vector<double> out = runMono(faster, x);
    EXPECT_NE(out, x);
    // The coefficient is divided by the rate's ratio to the base rate: 44100 / 48000 = 0.91875.
    // From a state of 0 the first output is that share of the first input, so this one sample
    // shows the scaling without any history.
    EXPECT_NEAR(out[0], 0.91875 * x[0], 1e-12);
}

TEST(Vaebliand, AConstantSettlesToItself)
{
    // A one-pole low-pass comes to rest where state and input are equal, whatever its coefficient,
    // so neither the higher rate nor the setting may change the final level. The length of 5000
    // frames leaves it time to get within 1e-9.
    Seeded<Vaebliand::Vaebliand> fx(96000.0f);
    fx.setParameter(Vaebliand::kVaebliand, 0.3f);
    EXPECT_NEAR(runMono(fx, constant(5000, 0.4)).back(), 0.4, 1e-9);
}

// ---- The variable-slope filters -------------------------------------------------------------

TEST(VariableSlope, NoPolesPassTheInput)
{
    Seeded<Boagraem2::Boagraem2> high;
    high.setParameter(Boagraem2::kPoles, 0.0f);
    high.setParameter(Boagraem2::kHipass, 0.7f);
    Seeded<Vaebliand2::Vaebliand2> low;
    low.setParameter(Vaebliand2::kPoles, 0.0f);
    const std::vector<double> x = testSignal(100);
    EXPECT_EQ(runMono(high, x), x);
    EXPECT_EQ(runMono(low, x), x);
}

TEST(VariableSlope, AHalfPoleBlendsTheStage)
{
    Seeded<Boagraem2::Boagraem2> fx;
    fx.setParameter(Boagraem2::kHipass, 0.2f);
    // "Poles" spans four stages, so 0.125 * 4 is half a stage, and the smoothed signal is
    // subtracted at half weight.
    fx.setParameter(Boagraem2::kPoles, 0.125f);
    const std::vector<double> x = testSignal(51);
    const std::vector<double> out = runMono(fx, x);
    // The control is a float, and 0.2f widened to double differs from 0.2 by about 3e-9. Writing
    // the double constant here would miss the 1e-15 tolerance below.
    const double c = static_cast<double>(0.2f);
    double a = 0.0, b = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        double& s = i % 2 == 0 ? a : b;
        s = (1.0 - c) * s + c * x[i];
        EXPECT_NEAR(out[i], x[i] - 0.5 * s, 1e-15) << i;
    }
}

TEST(VariableSlope, MorePolesCutMore)
{
    const std::vector<double> x = testSignal(4000);
    // Starts above any energy the first run can reach, so that run sets the mark for the next. The
    // four settings are one, two, three and four whole stages.
    double previous = 1e9;
    for (const float poles : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        Seeded<Vaebliand2::Vaebliand2> fx;
        fx.setParameter(Vaebliand2::kLowpass, 0.1f);
        fx.setParameter(Vaebliand2::kPoles, poles);
        const std::vector<double> out = runMono(fx, x);
        double energy = 0.0;
        // The first 1000 frames are left out so that the start from an empty state does not count
        // towards the comparison.
        for (std::size_t i = 1000; i < out.size(); ++i) energy += out[i] * out[i];
        EXPECT_LT(energy, previous) << poles;
        previous = energy;
    }
}

TEST(VariableSlope, FullHipassSilencesAFullStage)
{
    Seeded<Boagraem2::Boagraem2> fx;
    // "Poles" stays at its default of 0.25, one whole stage. With the coefficient at 1 that stage
    // holds the input itself, and the subtraction gives exact zeros.
    fx.setParameter(Boagraem2::kHipass, 1.0f);
    for (const double v : runMono(fx, testSignal(100))) EXPECT_EQ(v, 0.0);
}

// ---- The cycled pairs -----------------------------------------------------------------------

TEST(Gaegrobialm, DefaultsPassTheInputExactly)
{
    Seeded<Gaegrobialm::Gaegrobialm> fx;
    const std::vector<double> x = testSignal(200);
    EXPECT_EQ(runMono(fx, x), x);
}

TEST(Gaegrobialm, FullHighpassTendsToSilence)
{
    Seeded<Gaegrobialm::Gaegrobialm> fx;
    fx.setParameter(Gaegrobialm::kHighpass, 1.0f);
    // Just the last frame is checked, because the controls glide to their settings and the early
    // frames still carry signal.
    const std::vector<double> out = runMono(fx, testSignal(5000));
    EXPECT_NEAR(out.back(), 0.0, 1e-6);
}

TEST(Gaegrobialm, ControlsGlideTheFasterTheSmallerTheMove)
{
    Seeded<Gaegrobialm::Gaegrobialm> fx;
    fx.setParameter(Gaegrobialm::kDryWet, 0.0f);
    // The first block moves from the remembered 1000 at a speed near 0.3: the wet amount
    // almost reaches 0 at once, so the output is the input within a few frames.
    const std::vector<double> x = testSignal(50);
    const std::vector<double> out = runMono(fx, x);
    EXPECT_NEAR(out.back(), x.back(), 1e-12);
}

TEST(Gaegrobialm2, DefaultsApplyTheMakeUpGain)
{
    Seeded<Gaegrobialm2::Gaegrobialm2> fx;
    const std::vector<double> out = runMono(fx, constant(200, 0.5));
    // The factor stays near 1 for small samples, so the pairs pass a constant nearly whole.
    EXPECT_NEAR(out.back(), 0.5 * 1.5 / std::cbrt(7.0), 0.05);
}

TEST(Gaegrobialm2, ATypedNonLinAboveOneIsHeldAtOne)
{
    Seeded<Gaegrobialm2::Gaegrobialm2> typed;
    typed.setParameter(Gaegrobialm2::kNonLin, 7.0f / 6.0f);
    Seeded<Gaegrobialm2::Gaegrobialm2> full;
    full.setParameter(Gaegrobialm2::kNonLin, 1.0f);
    const std::vector<double> x = testSignal(300);
    const std::vector<double> out = runMono(typed, x);
    // Checked apart from the comparison below, which would also accept the same infinity in both
    // runs.
    for (const double v : out) ASSERT_TRUE(std::isfinite(v));
    EXPECT_EQ(out, runMono(full, x));
}

// ---- The distance effects -------------------------------------------------------------------

TEST(Trumut, AConstantSettlesToTheCorrectedLevel)
{
    // The first number is the raw setting, not the displayed distance: 1.0 shows as 2.0000 miles.
    // The input of 0.01 must end at 0.011 and 0.171, and the tolerance scales with the expected
    // level so that both cases are held equally tightly.
    for (const auto& [miles, gain] : {std::pair{0.0f, 1.1}, std::pair{1.0f, 17.1}})
    {
        Seeded<Trumut::Trumut> fx;
        fx.setParameter(Trumut::kTrumut, miles);
        EXPECT_NEAR(runMono(fx, constant(40000, 0.01)).back(), 0.01 * gain, 0.01 * gain * 1e-5) << miles;
    }
}

TEST(Trumut, DryPassesTheInputAndATypedNegativeDistanceStaysDefined)
{
    Seeded<Trumut::Trumut> fx;
    fx.setParameter(Trumut::kDryWet, 0.0f);
    const std::vector<double> x = testSignal(100);
    EXPECT_EQ(runMono(fx, x), x);
    Seeded<Trumut::Trumut> negative;
    // A typed text is not limited to the control's range, so a negative setting can reach the
    // processing. The test asks for finite output and leaves the sound open.
    negative.setParameter(Trumut::kTrumut, -0.1842f);
    for (const double v : runMono(negative, x)) ASSERT_TRUE(std::isfinite(v));
}

TEST(Trumut2, DryPassesTheInputAndTheChainStaysWithinItsLastBand)
{
    Seeded<Trumut2::Trumut2> dry;
    dry.setParameter(Trumut2::kDryWet, 0.0f);
    const std::vector<double> x = testSignal(200);
    EXPECT_EQ(runMono(dry, x), x);
    Seeded<Trumut2::Trumut2> silent;
    silent.setParameter(Trumut2::kAtmosph, 0.0f);
    for (const double v : runMono(silent, constant(500, kQuiet))) EXPECT_NEAR(v, 0.0, 1e-15);
}

TEST(Trumut2, SilenceSettlesToASmallConstant)
{
    Seeded<Trumut2::Trumut2> fx;
    // The default mix is 0.618, so the control is raised to 1 to read the constant from the wet
    // path alone. With "Atmosph" at 0, as in the test before, the same quiet input ends near 0
    // instead.
    fx.setParameter(Trumut2::kDryWet, 1.0f);
    const std::vector<double> out = runMono(fx, constant(20000, kQuiet));
    EXPECT_NEAR(out.back(), 0.0194, 0.0005);
}

TEST(Trumut3, AConstantSettlesToTheCorrectedLevel)
{
    Seeded<Trumut3::Trumut3> fx;
    const std::vector<double> out = runMono(fx, constant(40000, 0.01));
    // At the default settings the divisor is (1 - 0.1665) squared, or 0.6947, so an input of 0.01
    // settles near 0.01439.
    EXPECT_NEAR(out.back(), 0.01 / std::pow(1.0 - 0.333 * 0.5, 2.0), 1e-6);
}

TEST(Trumut3, DryPassesTheInput)
{
    Seeded<Trumut3::Trumut3> fx;
    fx.setParameter(Trumut3::kDryWet, 0.0f);
    const std::vector<double> x = testSignal(300);
    EXPECT_EQ(runMono(fx, x), x);
}

// ---- The cheap low-pass ---------------------------------------------------------------------

TEST(SveizzTrumut, AtZeroItIsAOneFrameDelay)
{
    Seeded<SveizzTrumut::SveizzTrumut> fx;
    const std::vector<double> x = testSignal(50);
    const std::vector<double> out = runMono(fx, x);
    EXPECT_EQ(out[0], 0.0);
    for (std::size_t i = 1; i < x.size(); ++i)
        EXPECT_EQ(out[i], static_cast<double>(static_cast<float>(x[i - 1])));
}

TEST(SveizzTrumut, AtFortyEightKilohertzTicksFallOnEverySecondFrame)
{
    Seeded<SveizzTrumut::SveizzTrumut> fx(48000.0f);
    const std::vector<double> x = {0.5, 0.25, 0.125, 0.0625};
    const std::vector<double> out = runMono(fx, x);
    // Frame 0 is between ticks (phase 0.91875), frame 1 ticks on the second input.
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    // The phase step, 44100 / 48000 = 0.91875, is also the weight between two ticks. Frame 2
    // therefore gives 0.25 * 0.91875 = 0.2296875 and frame 3 reaches 0.25. The inputs 0.5 and
    // 0.125 fall between ticks and leave no trace in the four outputs.
    const float g = static_cast<float>(1.0 / overallScale(48000.0f));
    EXPECT_EQ(out[2], static_cast<double>((0.25f - 0.0f) * g + 0.0f));
    EXPECT_EQ(out[3], static_cast<double>(0.25f));
}

TEST(SveizzTrumut, ThePresetStartsTheCascadeFromTheSignal)
{
    Seeded<SveizzTrumut::SveizzTrumut> fx;
    fx.setParameter(SveizzTrumut::kDistnce, 1.0f);
    const std::vector<double> out = runMono(fx, constant(2000, 0.5));
    // The end level alone would not prove the preset, since a cascade started from silence would
    // also have settled after 2000 frames. The check at frame 20 tells the two apart.
    EXPECT_NEAR(out.back(), 0.5, 1e-6);
    // Through 52 half-step stages from silence the output would still be near 0 here.
    EXPECT_GT(out[20], 0.2);
}

TEST(SveizzTrumut, SeedsAreKeptApartAndTheFloatDitherIsFine)
{
    Seeded<SveizzTrumut::SveizzTrumut> fx(44100.0f, 5u, 7u);
    const std::vector<float> x(4, 0.25f);
    runFloat(fx, x, x);
    uint32 l = 5u, r = 7u;
    for (int i = 0; i < 4; ++i)
    {
        l = stepSeed(l);
        r = stepSeed(r);
        // The seeds must stay at least 2^30 apart on the 32-bit circle, and if they come closer
        // the right one steps again. Both differences are needed because unsigned subtraction
        // wraps: for 5 and 7 one order gives 2 and the other 4294967294.
        if (l - r < 1073741824u || r - l < 1073741824u) r = stepSeed(r);
    }
    EXPECT_EQ(fx.seedL(), l);
    EXPECT_EQ(fx.seedR(), r);
}
} // namespace
} // namespace taviromnivar::testing
