/*
 * Tests Drusk and Drusk2 from their records and parameters through the common frame checks to the
 * sound itself. The sound tests look for settings at which the filter must vanish, cancel the
 * input or match another setting, so they need no reference filter. Where a settled state matters,
 * an instance is first run on a signal whose output is dropped.
 */
#include "host/effects/passfilters/Drusk.h"
#include "host/effects/passfilters/Drusk2.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"Drusk",
     "Filter",
     268,
     false,
     3,
     "2023-06-25",
     {},
     "Drusk is the testbed for a new filter, implemented as a highpass/lowpass shelf."},
    {"Drusk2",
     "Filter",
     265,
     false,
     4,
     "2024-03-10",
     {"Latest"},
     "Drusk2 is my Drusk filter plus nonlinearity."},
};

TEST(LevelSlope, RecordsDocumentationAndParameters)
{
    expectRecords(kRecords);
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
    const ParamCase params[] = {
        {"Drusk", 0, "bitFreq", "", 1.0f, "  1.0000", true},
        {"Drusk", 1, "Poles", "", 0.5f, "  0.5000", true},
        {"Drusk", 2, "Inv/Wet", "", 1.0f, "  1.0000", true},
        {"Drusk2", 0, "Freq", "", 1.0f, "  1.0000", true},
        {"Drusk2", 1, "NonLin", "", 0.5f, "  0.5000", true},
        {"Drusk2", 3, "Inv/Wet", "", 1.0f, "  1.0000", true},
    };
    expectParameters(params);
}

TEST(LevelSlope, Frame)
{
    const std::vector<double> signal = testSignal(64);
    expectSeedsStepOncePerFrame<Drusk::Drusk>(signal);
    // The two dither checks are split over the effects, the left channel on Drusk and the right on
    // Drusk2, so neither effect has both channels covered here.
    expectFloatIsTheDoubleDithered<Drusk::Drusk>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Drusk2::Drusk2>(signal, Side::right);
    expectInPlaceMatchesSeparate<Drusk2::Drusk2>(signal);
}

TEST(Drusk, OctavesOfTheFrequencyControl)
{
    // The steps are uneven because the control is a float and the result is cut, not rounded. 0.1f
    // is slightly above 0.1, so 10 - 1.00000001 falls just short of 9 and gives 8; 0.7f is
    // slightly below 0.7 and still gives 3.
    const int expected[] = {10, 8, 7, 6, 5, 5, 3, 3, 1, 1, 0};
    for (int i = 0; i <= 10; ++i)
    {
        const float v = static_cast<float>(i) / 10.0f;
        EXPECT_EQ(truncateToInt(10.0 - static_cast<double>(v) * 10.0), expected[i]) << v;
    }
    // The coefficient halves with each octave, down to 2^-16 = 1.52587890625e-05 at 16. Numbers
    // outside 0 to 16 give 1.0.
    EXPECT_EQ(Drusk::octaveCoefficient(0), 1.0);
    EXPECT_EQ(Drusk::octaveCoefficient(16), 1.52587890625e-05);
    EXPECT_EQ(Drusk::octaveCoefficient(17), 1.0);
    EXPECT_EQ(Drusk::octaveCoefficient(-1), 1.0);
}

TEST(Drusk, DefaultsPassAtTheBaseRateAndFilterAtDoubleRate)
{
    const std::vector<double> x = testSignal(300);
    Seeded<Drusk::Drusk> fx;
    EXPECT_EQ(runMono(fx, x), x);
    Seeded<Drusk::Drusk> faster(96000.0f);
    EXPECT_NE(runMono(faster, x), x);
}

TEST(Drusk, MixLaws)
{
    const std::vector<double> x = testSignal(300);
    Seeded<Drusk::Drusk> dry;
    dry.setParameter(Drusk::kInvWet, 0.5f);
    dry.setParameter(Drusk::kBitFreq, 0.3f);
    EXPECT_EQ(runMono(dry, x), x);
    // Without poles the low-pass hands on its input, and Inv/Wet 0 subtracts that from the same
    // input, so the result is exactly zero.
    Seeded<Drusk::Drusk> none;
    none.setParameter(Drusk::kPoles, 0.0f);
    none.setParameter(Drusk::kInvWet, 0.0f);
    for (const double v : runMono(none, x)) EXPECT_EQ(v, 0.0);
    // The shelf removes the constant at Inv/Wet 0 once the low-pass has settled.
    Seeded<Drusk::Drusk> high;
    high.setParameter(Drusk::kInvWet, 0.0f);
    high.setParameter(Drusk::kBitFreq, 0.5f);
    EXPECT_NEAR(runMono(high, constant(5000, 0.4)).back(), 0.0, 1e-9);
}

// A Poles value above one must act like one, or stages without stored state would run. For Drusk
// bitFreq is lowered to 0.5, because at its default of 1.0 the input passes unchanged and a wrong
// stage count would go unnoticed.
TEST(Drusk, ATypedPolesValueRunsNoMoreStagesThanAreKept)
{
    const std::vector<double> x = testSignal(300);
    Seeded<Drusk::Drusk> typed;
    typed.setParameter(Drusk::kPoles, 4.0f);
    typed.setParameter(Drusk::kBitFreq, 0.5f);
    Seeded<Drusk::Drusk> full;
    full.setParameter(Drusk::kPoles, 1.0f);
    full.setParameter(Drusk::kBitFreq, 0.5f);
    EXPECT_EQ(runMono(typed, x), runMono(full, x));
    Seeded<Drusk2::Drusk2> typed2;
    typed2.setParameter(Drusk2::kPoles, 4.0f);
    Seeded<Drusk2::Drusk2> full2;
    full2.setParameter(Drusk2::kPoles, 1.0f);
    EXPECT_EQ(runMono(typed2, x), runMono(full2, x));
}

TEST(Drusk2, SettledFullFreqWithoutBendPassesTheInput)
{
    Seeded<Drusk2::Drusk2> fx;
    fx.setParameter(Drusk2::kNonLin, 0.0f);
    const std::vector<double> x = testSignal(200);
    // This run only settles the instance; its state carries over into the run that is compared.
    runMono(fx, x);
    const std::vector<double> out = runMono(fx, x);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(out[i], x[i], 1e-15) << i;
}

TEST(Drusk2, OnlyNegativeExcursionsAreSmoothedAtTheDefaults)
{
    Seeded<Drusk2::Drusk2> fx;
    runMono(fx, constant(100, kQuiet));
    std::vector<double> x(200, 0.5);
    for (std::size_t i = 100; i < x.size(); ++i) x[i] = i % 2 == 0 ? 0.5 : -0.5;
    const std::vector<double> out = runMono(fx, x);
    EXPECT_NEAR(out[50], 0.5, 1e-12);
    // Frame 199 is odd and so has an input of -0.5. Frame 50 lies in the constant positive
    // stretch, which has to pass.
    EXPECT_GT(out[199], -0.5); // the negative half-wave is held back
}
} // namespace
} // namespace taviromnivar::testing
