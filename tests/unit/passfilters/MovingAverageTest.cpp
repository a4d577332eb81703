/*
 * Tests Zhur and Zhur2, which filter by averaging over a window of past samples. After records,
 * parameters and the common frame checks, the sound tests use the two things such an average does:
 * it keeps a constant, and it flattens fast alternation. Low-pass results are therefore compared
 * with the mean, and high-pass results with zero.
 */
#include "host/effects/passfilters/Zhur.h"
#include "host/effects/passfilters/Zhur2.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"Zhur",
     "Filter",
     283,
     true,
     2,
     "2022-11-21",
     {},
     "Zhur is an alternate form of highpass/lowpass filter."},
    {"Zhur2", "Filter", 282, true, 3, "2023-12-09", {"Latest"}, "Zhur2 is a very clear three-band EQ."},
};

TEST(MovingAverage, RecordsDocumentationAndParameters)
{
    expectRecords(kRecords);
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
    // Bright is shown from -1 to 1, so its default of 0.5 reads 0.0000.
    const ParamCase params[] = {
        {"Zhur", 0, "Freq", "", 0.0f, "  0.0000", true},    {"Zhur", 1, "Bright", "", 0.5f, "  0.0000", true},
        {"Zhur2", 0, "Treble", "", 0.5f, "  0.5000", true}, {"Zhur2", 1, "Mid", "", 0.5f, "  0.5000", true},
        {"Zhur2", 2, "Bass", "", 0.5f, "  0.5000", true},
    };
    expectParameters(params);
    // The typed 0 and -1 for Bright undo that scale and give 0.5 and 0. A typed 1.5 for Zhur2's
    // Mid is stored as it is, so processing can meet values above one. Zhur has two parameters,
    // which makes index 2 invalid.
    const TypedCase typed[] = {
        {"Zhur", 1, "0", true, 0.5f},    {"Zhur", 1, "-1", true, 0.0f}, {"Zhur2", 1, "0.75", true, 0.75f},
        {"Zhur2", 1, "1.5", true, 1.5f}, {"Zhur", 2, "1", false, 0.0f},
    };
    expectTypedTexts(typed, 0.3f);
}

TEST(MovingAverage, Frame)
{
    const std::vector<double> signal = testSignal(64);
    expectSeedsStepOncePerFrame<Zhur::Zhur>(signal);
    expectFloatIsTheDoubleDithered<Zhur::Zhur>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Zhur2::Zhur2>(signal, Side::right);
    expectInPlaceMatchesSeparate<Zhur2::Zhur2>(signal);
}

// Freq defaults to 0, where the average is the sample itself. The low-pass then returns the input,
// and the high-pass subtracts the input from itself and leaves exact zeros.
TEST(Zhur, ShortWindowsPassOrCancelTheInput)
{
    const std::vector<double> x = testSignal(300);
    Seeded<Zhur::Zhur> plain;
    EXPECT_EQ(runMono(plain, x), x);
    Seeded<Zhur::Zhur> low;
    low.setParameter(Zhur::kBright, 0.0f);
    EXPECT_EQ(runMono(low, x), x);
    Seeded<Zhur::Zhur> high;
    high.setParameter(Zhur::kBright, 1.0f);
    for (const double v : runMono(high, x)) EXPECT_EQ(v, 0.0);
}

TEST(Zhur, TheLowpassSmoothsAndTheHighpassRemovesTheConstant)
{
    std::vector<double> alternating(20000);
    // The samples switch between 0.75 and -0.25, so their mean is 0.25. A long window has to come
    // out near that, and the tolerance leaves room for a little ripple.
    for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = (i % 2 == 0 ? 0.5 : -0.5) + 0.25;
    Seeded<Zhur::Zhur> low;
    low.setParameter(Zhur::kFreq, 1.0f);
    low.setParameter(Zhur::kBright, 0.0f);
    EXPECT_NEAR(runMono(low, alternating).back(), 0.25, 0.01);
    Seeded<Zhur::Zhur> high;
    high.setParameter(Zhur::kFreq, 1.0f);
    high.setParameter(Zhur::kBright, 1.0f);
    // Once the window holds nothing but the constant, the average equals the input and the
    // difference is zero; 10000 frames are enough to fill it.
    EXPECT_NEAR(runMono(high, constant(10000, 0.3)).back(), 0.0, 1e-12);
}

// A Freq of 5.0 has to give the same samples as 1.0, since a longer window would read past the
// stored history. In the other direction -2.0 acts like 0 and passes the input.
TEST(Zhur, ATypedFreqAboveOneStaysInsideTheRings)
{
    Seeded<Zhur::Zhur> typed(192000.0f);
    typed.setParameter(Zhur::kFreq, 5.0f);
    typed.setParameter(Zhur::kBright, 0.0f);
    Seeded<Zhur::Zhur> full(192000.0f);
    full.setParameter(Zhur::kFreq, 1.0f);
    full.setParameter(Zhur::kBright, 0.0f);
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(typed, x), runMono(full, x));
    Seeded<Zhur::Zhur> negative;
    negative.setParameter(Zhur::kFreq, -2.0f);
    EXPECT_EQ(runMono(negative, x), x);
}

TEST(Zhur2, NeutralControlsPassAndZeroSilences)
{
    const std::vector<double> x = testSignal(500);
    Seeded<Zhur2::Zhur2> neutral;
    const std::vector<double> out = runMono(neutral, x);
    // The input is split into three bands and summed again, which may round, so the neutral
    // setting gets a tolerance. With the three gains at zero the sum is exactly zero.
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(out[i], x[i], 1e-12) << i;
    Seeded<Zhur2::Zhur2> silent;
    for (const int32 i : {0, 1, 2}) silent.setParameter(i, 0.0f);
    for (const double v : runMono(silent, x)) EXPECT_EQ(v, 0.0);
}

// A constant belongs to the bass band alone. Bass stays at its default of 0.5, which is unit gain,
// so 0.2 comes back as 0.2. With bass and mid at zero nothing of it may remain, even with the
// treble turned fully up.
TEST(Zhur2, BassOnlyKeepsTheConstantAndTrebleOnlyTheTop)
{
    Seeded<Zhur2::Zhur2> bass;
    bass.setParameter(Zhur2::kTreble, 0.0f);
    bass.setParameter(Zhur2::kMid, 0.0f);
    EXPECT_NEAR(runMono(bass, constant(5000, 0.2)).back(), 0.2, 1e-9);
    Seeded<Zhur2::Zhur2> treble;
    treble.setParameter(Zhur2::kTreble, 1.0f);
    treble.setParameter(Zhur2::kMid, 0.0f);
    treble.setParameter(Zhur2::kBass, 0.0f);
    EXPECT_NEAR(runMono(treble, constant(5000, 0.2)).back(), 0.0, 1e-12);
}
} // namespace
} // namespace taviromnivar::testing
