// The frame the subtle colourings share: which effects step their seeds once per frame
// and dither only the float operation, the ones that depart from that, and the shared
// bounded sine and filter section.
#include "AllSubtletyEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Values that floats hold exactly, zeros among them so that the guard has work to do.
std::vector<double> frameSignal()
{
    // The values feed both the double and the float operation. Each sine is rounded to float
    // first, so converting it back loses nothing and a difference between the two outputs cannot
    // come from the input. i = 0, 7, 14 and so on up to 91 give 14 zeros among the 96 samples.
    std::vector<double> s;
    for (int i = 0; i < 96; ++i)
        s.push_back(i % 7 == 0 ? 0.0 : static_cast<double>(static_cast<float>(0.7 * std::sin(i * 0.41))));
    return s;
}

// Every check builds on the effect's type alone, so a new effect joins by one more line in the
// test below.
template <class Effect> void expectStandardFrame()
{
    // The same lines run for sixteen effects, so without the name a failure would not tell which
    // one broke.
    SCOPED_TRACE(Effect::effectName);
    const std::vector<double> signal = frameSignal();
    expectSeedsStepOncePerFrame<Effect>(signal);
    expectNoFramesChangeNothing<Effect>();
    expectInPlaceMatchesSeparate<Effect>(signal);
    // Each side has a seed of its own, so one side passing does not prove the other.
    expectFloatIsTheDoubleDithered<Effect>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Effect>(signal, Side::right);
}

TEST(SubtletyFrame, StandardEffectsStepTheirSeedsOnceAndDitherOnlyTheFloatOperation)
{
    expectStandardFrame<Svaelt::Svaelt>();
    expectStandardFrame<FlaepyndSvaelt::FlaepyndSvaelt>();
    expectStandardFrame<MialtSvaelt::MialtSvaelt>();
    expectStandardFrame<Skork::Skork>();
    expectStandardFrame<Skeizeigrom::Skeizeigrom>();
    expectStandardFrame<Propyr::Propyr>();
    expectStandardFrame<Propyr2::Propyr2>();
    expectStandardFrame<LiaheizzByfaezzDrytwon::LiaheizzByfaezzDrytwon>();
    expectStandardFrame<Hoblalm::Hoblalm>();
    expectStandardFrame<DugiakBryr2::DugiakBryr2>();
    expectStandardFrame<Gobasvylm::Gobasvylm>();
    expectStandardFrame<Fliboudror::Fliboudror>();
    expectStandardFrame<Traeboarv::Traeboarv>();
    expectStandardFrame<Traflour::Traflour>();
    expectStandardFrame<LehakKvameind::LehakKvameind>();
    expectStandardFrame<Jiasiask::Jiasiask>();
}

// These four get only the check for an empty block. With the sixteen above they make up the twenty
// effects.
TEST(SubtletyFrame, EveryEffectLeavesEverythingAsItWasForABlockOfNoFrames)
{
    expectNoFramesChangeNothing<Zhysviblae::Zhysviblae>();
    expectNoFramesChangeNothing<Zhysviblae2::Zhysviblae2>();
    expectNoFramesChangeNothing<DugiakBryr::DugiakBryr>();
    expectNoFramesChangeNothing<DugiakBryr3::DugiakBryr3>();
}

TEST(SubtletyFrame, SilenceBecomesTheGuardValueWhereTheInputIsGuarded)
{
    // With every step skipped the guarded input is what comes out.
    Seeded<LiaheizzByfaezzDrytwon::LiaheizzByfaezzDrytwon> fx;
    // The first output matches the guard of the starting seed and the second that of the seed one
    // step on, so a frame is guarded before its seed advances.
    const Stereo<double> out = runDouble(fx, constant(3, 0.0, 0.0));
    EXPECT_EQ(out.left[0], guardValue(kSeedL));
    EXPECT_EQ(out.right[0], guardValue(kSeedR));
    EXPECT_EQ(out.left[1], guardValue(advancedBy(kSeedL, 1)));
    EXPECT_GT(out.left[2], 0.0);
}

TEST(SubtletyFrame, TwoInstancesDrawDifferentSeeds)
{
    // Probe and not Seeded: two Seeded instances would both start from kSeedL and kSeedR and could
    // not differ.
    Probe<Svaelt::Svaelt> a;
    Probe<Svaelt::Svaelt> b;
    EXPECT_GE(a.seedL(), 16386u);
    EXPECT_GE(a.seedR(), 16386u);
    EXPECT_NE(a.seedL(), b.seedL());
    EXPECT_NE(a.seedL(), a.seedR());
}

TEST(SubtletyFrame, BoundedSineHoldsAtOneBeyondTheQuarterTurnAndKeepsTheSign)
{
    EXPECT_EQ(subtlety::boundedSine(0.5), std::sin(0.5));
    EXPECT_EQ(subtlety::boundedSine(-0.5), -std::sin(0.5));
    // The argument lies just above a quarter turn (1.57079633), where the result has to be exactly
    // 1 and not merely close.
    EXPECT_EQ(subtlety::boundedSine(1.5707964), 1.0);
    EXPECT_EQ(subtlety::boundedSine(-40.0), -1.0);
    EXPECT_EQ(subtlety::boundedSine(0.0), -0.0);
    // Zero and negative zero compare equal, so the line above cannot tell them apart; only the
    // sign bit shows that zero goes the negative way.
    EXPECT_TRUE(std::signbit(subtlety::boundedSine(0.0)));
}

TEST(SubtletyFrame, TheLowPassSectionPassesDcAndRecoversFromANonNumber)
{
    // Clearing the whole section matters, as it holds the filter memory of both channels beside
    // the coefficients.
    subtlety::biquadStage section = {};
    subtlety::designLpSection(section, 0.1, 0.70710678);
    EXPECT_EQ(section[subtlety::kBiquadFreq], 0.1);
    EXPECT_EQ(section[subtlety::kBiquadQ], 0.70710678);
    // At zero frequency every delay is transparent, so the gain is the sum of the feedforward
    // terms over one plus the sum of the feedback terms.
    const double dcGain =
        (section[subtlety::kBiquadA0] + section[subtlety::kBiquadA1] + section[subtlety::kBiquadA2]) /
        (1.0 + section[subtlety::kBiquadB1] + section[subtlety::kBiquadB2]);
    EXPECT_NEAR(dcGain, 1.0, 1e-12);

    double y = 0.0;
    for (int i = 0; i < 200; ++i) y = subtlety::biquadStep(section, 0, 0.5);
    EXPECT_NEAR(y, 0.5, 1e-9);
    EXPECT_EQ(section[subtlety::kBiquadS1R], 0.0); // the other channel is untouched

    // The bad sample itself still comes out as a non-number, but the memory is cleared, so the
    // next output is the first coefficient times the input, as from a fresh section.
    EXPECT_TRUE(std::isnan(subtlety::biquadStep(section, 0, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(section[subtlety::kBiquadS1L], 0.0);
    EXPECT_EQ(section[subtlety::kBiquadS2L], 0.0);
    EXPECT_EQ(subtlety::biquadStep(section, 0, 0.5), section[subtlety::kBiquadA0] * 0.5);
}
} // namespace
} // namespace taviromnivar::testing
