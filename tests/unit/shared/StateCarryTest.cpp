// Carrying a section's state to new coefficients, at a change or at every frame of a glide,
// and a held scale to a new one.
#include "host/effects/shared/BiquadDesigns.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/HeldScale.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
enum class Design
{
    bandpass,
    lowpass,
};

BiquadCoefficients designed(Design d, double fraction, double q)
{
    const double k = bilinearK(fraction);
    return d == Design::bandpass ? bilinearBandpass(k, q) : bilinearLowpass(k, q);
}

struct Retune
{
    Design design;
    double fromFraction;
    double toFraction;
    double q;
};

// The peak of a section over the second half of a noise, run under before for the first
// half and under after from there, its state carried at the change or not.
double peakAfterChange(const BiquadCoefficients& before, const BiquadCoefficients& after, bool carried)
{
    const std::vector<double> x = noise(40000, 0x2545f491u);
    double s1 = 0.0;
    double s2 = 0.0;
    double peak = 0.0;
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        const bool second = n >= x.size() / 2;
        if (n == x.size() / 2 && carried) carryTransposedState(before, after, s1, s2);
        const double y = transposedStep(second ? after : before, s1, s2, x[n]);
        if (second) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

// A resonance tuned from near the top of the band to near DC reads the state left at the
// old weights as a start far beyond what any input gives it: left so, it rings up to tens
// of decibels above the new tuning held from the start. Carried, it goes on at the level
// of the new tuning; the other way about the carry costs nothing either.
TEST(TransposedStateCarry, ARetunedSectionRingsNoLouderThanTheNewTuningHeld)
{
    const Retune cases[] = {
        {Design::bandpass, 0.4001, 0.0001, 0.26}, {Design::bandpass, 0.4001, 0.0001, 1.63},
        {Design::bandpass, 0.05, 0.0001, 0.42},   {Design::bandpass, 0.4001, 0.0001, 0.01},
        {Design::bandpass, 0.0001, 0.4001, 0.26}, {Design::lowpass, 0.45, 0.0005, 4.0},
        {Design::lowpass, 0.0005, 0.45, 4.0},
    };
    for (const Retune& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fromFraction) + " to " + std::to_string(c.toFraction) + " at Q " +
                     std::to_string(c.q));
        const BiquadCoefficients before = designed(c.design, c.fromFraction, c.q);
        const BiquadCoefficients after = designed(c.design, c.toFraction, c.q);
        const double held = peakAfterChange(after, after, false);
        EXPECT_LE(peakAfterChange(before, after, true), held * 2.0);
    }
}

TEST(TransposedStateCarry, LeavesTheStateWhereNothingSaysWhereItStands)
{
    const BiquadCoefficients tuned = designed(Design::bandpass, 0.1, 0.7);
    const BiquadCoefficients unstable{1.0, 0.0, 0.0, -2.0, 1.5};
    const BiquadCoefficients gainOnly{0.5, 0.0, 0.0, 0.0, 0.0};
    const struct
    {
        BiquadCoefficients from;
        BiquadCoefficients to;
    } cases[] = {{tuned, tuned}, {tuned, unstable}, {unstable, tuned}, {gainOnly, tuned}, {tuned, gainOnly}};
    for (const auto& c : cases)
    {
        double s1 = 0.3;
        double s2 = -0.7;
        carryTransposedState(c.from, c.to, s1, s2);
        EXPECT_TRUE(sameBits(s1, 0.3));
        EXPECT_TRUE(sameBits(s2, -0.7));
    }
}

// A glide moves the tuning a little at each block: the state then moves as little.
TEST(TransposedStateCarry, ASmallRetuneCarriesTheStateAlmostAsItIs)
{
    const BiquadCoefficients before = designed(Design::bandpass, 0.02, 2.0);
    const BiquadCoefficients after = designed(Design::bandpass, 0.02 * 1.001, 2.0);
    double s1 = 0.0;
    double s2 = 0.0;
    for (const double x : noise(5000, 77u)) transposedStep(before, s1, s2, x);
    const double was1 = s1;
    const double was2 = s2;
    carryTransposedState(before, after, s1, s2);
    EXPECT_NEAR(s1, was1, 2e-3 * std::hypot(was1, was2));
    EXPECT_NEAR(s2, was2, 2e-3 * std::hypot(was1, was2));
}

// A resonance swept across the band in a few hundred frames, its section set anew at every
// frame: the peak over the sweep and what follows. Left at each frame's weights, the state is
// pumped by the change itself and swells far above either end held; carried at every frame,
// it holds no more than the input gives it at the settings passed.
double peakOfSweep(double fromFraction, double toFraction, double q, int frames, bool carried)
{
    const std::vector<double> x = noise(20000, 0x2545f491u);
    double s1 = 0.0;
    double s2 = 0.0;
    GlidingSpread spread;
    double peak = 0.0;
    const std::size_t start = 10000;
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        double fraction = fromFraction;
        if (n >= start)
        {
            const double t = std::min(1.0, static_cast<double>(n - start + 1) / frames);
            fraction = fromFraction * std::pow(toFraction / fromFraction, t);
        }
        const BiquadCoefficients c = designed(Design::bandpass, fraction, q);
        if (n == 0) spread.startAt(c);
        const TransposedCarry carry = spread.carryTo(c);
        if (carried && carry.moves) carry.apply(s1, s2);
        const double y = transposedStep(c, s1, s2, x[n]);
        if (n >= start) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

TEST(TransposedCarry, ASectionSweptFrameByFrameSwellsNoMoreThanItsSettingsGive)
{
    const struct
    {
        double from;
        double to;
        double q;
        int frames;
        bool swellsUncarried;
    } sweeps[] = {
        {0.45, 0.0005, 10.0, 512, true}, {0.0005, 0.45, 10.0, 512, false}, {0.3, 0.001, 30.0, 256, false}};
    for (const auto& c : sweeps)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at Q " + std::to_string(c.q));
        const double held = std::max(peakOfSweep(c.from, c.from, c.q, c.frames, false),
                                     peakOfSweep(c.to, c.to, c.q, c.frames, false));
        EXPECT_LE(peakOfSweep(c.from, c.to, c.q, c.frames, true), held * 2.0);
        if (c.swellsUncarried)
        {
            EXPECT_GT(peakOfSweep(c.from, c.to, c.q, c.frames, false), held * 4.0);
        }
    }
}

TEST(TransposedCarry, LeavesTheStateWhereEitherSectionIsNoGuide)
{
    const TransposedSpread tuned = transposedSpreadOf(designed(Design::bandpass, 0.1, 0.7));
    const TransposedSpread unstable = transposedSpreadOf({1.0, 0.0, 0.0, -2.0, 1.5});
    for (const TransposedCarry& carry :
         {transposedCarryBetween(tuned, unstable), transposedCarryBetween(unstable, tuned),
          transposedCarryBetween({}, tuned)})
    {
        double s1 = 0.3;
        double s2 = -0.7;
        EXPECT_FALSE(carry.moves);
        carry.apply(s1, s2);
        EXPECT_TRUE(sameBits(s1, 0.3));
        EXPECT_TRUE(sameBits(s2, -0.7));
    }
}

// A transposed section written as a section of two states in general form has the spread
// the transposed form's own formulas give it; an unstable one has none.
TEST(TwoStateSection, ItsSpreadIsTheTransposedSectionsWhereItIsOne)
{
    for (const BiquadCoefficients& c :
         {designed(Design::bandpass, 0.1, 0.7), designed(Design::lowpass, 0.001, 4.0),
          designed(Design::lowpass, 0.45, 0.6)})
    {
        const TwoStateSection general{-c.b1, 1.0, -c.b2, 0.0, c.a1 - c.b1 * c.a0, c.a2 - c.b2 * c.a0};
        const TransposedSpread a = transposedSpreadOf(c);
        const TransposedSpread b = spreadOfStates(general);
        ASSERT_TRUE(a.usable);
        ASSERT_TRUE(b.usable);
        EXPECT_NEAR(b.l11, a.l11, 1e-9 * a.l11);
        EXPECT_NEAR(b.l21, a.l21, 1e-9 * std::fabs(a.l11));
        EXPECT_NEAR(b.l22, a.l22, 1e-9 * a.l22);
    }
    EXPECT_FALSE(spreadOfStates({1.2, 0.0, 0.0, 0.5, 1.0, 1.0}).usable);
}

// The peak of a direct form I section over the second half of a noise, run under before
// for the first half and under after from there, its history carried at the change or not.
double directPeakAfterChange(const BiquadCoefficients& before, const BiquadCoefficients& after, bool carried)
{
    const std::vector<double> x = noise(40000, 0x2545f491u);
    double h[4] = {};
    double peak = 0.0;
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        const bool second = n >= x.size() / 2;
        if (n == x.size() / 2 && carried) carryDirectHistory(before, after, h[0], h[1], h[2], h[3]);
        const double y = directStep(second ? after : before, h, x[n]);
        if (second) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

// The direct form keeps its inputs as they came: only the values fed back are set anew, so
// that the history stands for the carried state, and the section goes on at the level of
// the new tuning.
TEST(DirectHistoryCarry, ARetunedSectionRingsNoLouderThanTheNewTuningHeld)
{
    const auto highpass = [](double fraction, double q)
    {
        const double k = bilinearK(fraction);
        return bilinearHighpass(k, q, bilinearNorm(k, q));
    };
    const struct
    {
        BiquadCoefficients before;
        BiquadCoefficients after;
    } cases[] = {
        {highpass(0.4167, 0.7071), highpass(0.001, 0.7071)},
        {highpass(0.001, 0.7071), highpass(0.4167, 0.7071)},
        {designed(Design::bandpass, 0.4, 1.0), designed(Design::bandpass, 0.0005, 1.0)},
        {designed(Design::lowpass, 0.0005, 4.0), designed(Design::lowpass, 0.45, 4.0)},
    };
    for (const auto& c : cases)
    {
        const double held = directPeakAfterChange(c.after, c.after, false);
        EXPECT_LE(directPeakAfterChange(c.before, c.after, true), held * 2.0);
    }
    // Left at the old weights, the highpass retuned to the bottom of the band rings far up.
    EXPECT_GT(directPeakAfterChange(cases[0].before, cases[0].after, false),
              directPeakAfterChange(cases[0].after, cases[0].after, false) * 8.0);
}

TEST(DirectHistoryCarry, KeepsTheHistoryWhereTheNewSectionCannotHoldTheState)
{
    const BiquadCoefficients tuned = designed(Design::bandpass, 0.1, 0.7);
    // A lowpass of Q 0.5 at a quarter of the rate feeds back nothing from two frames before.
    const BiquadCoefficients withoutB2 = designed(Design::lowpass, 0.25, 0.5);
    ASSERT_LT(std::fabs(withoutB2.b2), 1e-12);
    for (const BiquadCoefficients& after : {tuned, withoutB2})
    {
        double y1 = 0.3;
        double y2 = -0.7;
        carryDirectHistory(tuned, after, 0.1, 0.2, y1, y2);
        EXPECT_TRUE(sameBits(y1, 0.3));
        EXPECT_TRUE(sameBits(y2, -0.7));
    }
}

TEST(HeldScale, GivesTheRatioToTheNextScaleOnlyOnceThereIsOne)
{
    HeldScale held;
    EXPECT_EQ(held.ratioTo(4.0), 1.0); // nothing was written yet
    EXPECT_EQ(held.ratioTo(4.0), 1.0);
    EXPECT_EQ(held.ratioTo(1.0), 0.25);
    EXPECT_EQ(held.ratioTo(0.0), 1.0); // not a scale to carry to
    EXPECT_EQ(held.ratioTo(2.0), 1.0); // nor from
    EXPECT_EQ(held.ratioTo(std::nan("")), 1.0);
    EXPECT_EQ(held.ratioTo(8.0), 1.0);
    EXPECT_EQ(held.ratioTo(2.0), 0.25);
}

TEST(HeldScale, CarriedValuesStayWithinTheirCeiling)
{
    double values[] = {0.1, -0.1, 0.2, -0.05};
    carryScaled(values, std::size(values), 2.0, 0.3);
    EXPECT_EQ(values[0], 0.2);
    EXPECT_EQ(values[1], -0.2);
    EXPECT_EQ(values[2], 0.3);
    EXPECT_EQ(values[3], -0.1);
}
} // namespace
} // namespace taviromnivar::testing
