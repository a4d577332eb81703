/*
 * Checks the filter section in three steps: the coefficients designed for a type, frequency and Q,
 * the recursion that runs them, and the ramp that glides between two designs. Designs are judged
 * by their magnitude response, computed here independently of the recursion. Frequencies are
 * fractions of the sample rate, so 0.5 is the highest meaningful one.
 */
#include "host/effects/passfilters/BiquadSection.h"
#include "host/effects/passfilters/PassFilterFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace taviromnivar::passfilters
{
namespace
{
struct Coefficients
{
    double a0, a1, a2, b1, b2;
};

Coefficients designed(int type, double f, double q)
{
    // The sevens are markers: a design that writes nothing leaves them visible to the unknown-type
    // test.
    double c[5] = {7, 7, 7, 7, 7};
    sectionCoefficients(type, f, q, c);
    return {c[0], c[1], c[2], c[3], c[4]};
}

// The magnitude of the section's transfer function at a frequency (fraction of the rate).
double magnitude(const Coefficients& c, double f)
{
    // One sample of delay on the unit circle: 1 at frequency 0 and -1 at 0.5. The denominator's
    // leading 1 means the coefficients must already be normalised.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kSectionPi * f);
    return std::abs((c.a0 + c.a1 * z1 + c.a2 * z1 * z1) / (1.0 + c.b1 * z1 + c.b2 * z1 * z1));
}

TEST(BiquadSection, LowpassAtAQuarterOfTheRate)
{
    const Coefficients c = designed(kLowpass, 0.25, 0.7071);
    // At a quarter of the rate tan(pi * f) is 1, so a0 = 1 / (2 + 1 / 0.7071) = 0.29289, a1 is
    // twice that and b1 vanishes. The gain at the cutoff equals Q.
    EXPECT_NEAR(c.a0, 0.29289, 1e-5);
    EXPECT_EQ(c.a2, c.a0);
    EXPECT_NEAR(c.a1, 0.58578, 1e-5);
    EXPECT_NEAR(c.b1, 0.0, 1e-15);
    EXPECT_NEAR(magnitude(c, 0.0), 1.0, 1e-12);
    EXPECT_NEAR(magnitude(c, 0.25), std::sqrt(0.5), 1e-4);
}

TEST(BiquadSection, TypesHaveTheirShapes)
{
    const double f = 0.05;
    const double q = 2.0;
    const Coefficients hp = designed(kHighpass, f, q);
    EXPECT_NEAR(magnitude(hp, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(magnitude(hp, 0.5), 1.0, 1e-12);
    const Coefficients bp = designed(kBandpass, f, q);
    EXPECT_EQ(bp.a1, 0.0);
    EXPECT_EQ(bp.a2, -bp.a0);
    EXPECT_NEAR(magnitude(bp, f), 1.0, 1e-9);
    const Coefficients notch = designed(kNotch, f, q);
    EXPECT_EQ(notch.a1, notch.b1);
    EXPECT_NEAR(magnitude(notch, f), 0.0, 1e-9);
    EXPECT_NEAR(magnitude(notch, 0.0), 1.0, 1e-12);
}

TEST(BiquadSection, AnUnknownTypeLeavesTheCoefficients)
{
    for (const int type : {0, 5, -1})
    {
        const Coefficients c = designed(type, 0.1, 0.7);
        EXPECT_EQ(c.a0, 7.0) << type;
        EXPECT_EQ(c.b2, 7.0) << type;
    }
}

TEST(BiquadSection, TransposedDirectFormGivesTheImpulseResponse)
{
    const Coefficients c = designed(kLowpass, 0.1, 0.9);
    const double coefficients[5] = {c.a0, c.a1, c.a2, c.b1, c.b2};
    double state[2] = {0.0, 0.0};
    // Direct form I by hand for comparison.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int n = 0; n < 50; ++n)
    {
        const double x = n == 0 ? 1.0 : 0.0;
        const double expected = c.a0 * x + c.a1 * x1 + c.a2 * x2 - c.b1 * y1 - c.b2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = expected;
        // The two forms agree mathematically but round differently, so they are compared within a
        // tolerance.
        EXPECT_NEAR(runSection(coefficients, state, x), expected, 1e-14) << n;
    }
}

TEST(BiquadSection, RampStartsAtItsEndWhenFreshThenGlides)
{
    BiquadRampStage stage{};
    // Without the copy from end to start, a new stage would glide in from its zeroed coefficients.
    startRamp(stage, kLowpass, 0.1, 0.7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stage[static_cast<std::size_t>(kRampStart + i)],
                  stage[static_cast<std::size_t>(kRampEnd + i)]);
    const double oldA0 = stage[kRampEnd];
    startRamp(stage, kLowpass, 0.2, 0.7);
    EXPECT_EQ(stage[kRampStart], oldA0);
    // The argument is the share of the old design still left, so a glide runs from 1 down to 0.
    rampCoefficients(stage, 1.0);
    EXPECT_EQ(stage[kSectionA0], oldA0);
    rampCoefficients(stage, 0.0);
    EXPECT_EQ(stage[kSectionA0], stage[kRampEnd]);
    rampCoefficients(stage, 0.5);
    EXPECT_DOUBLE_EQ(stage[kSectionA0], 0.5 * (oldA0 + stage[kRampEnd]));
}

TEST(BiquadControls, SinglePrecisionCube)
{
    const float v = 0.7f;
    const float square = v * v;
    // Each product is rounded to float before widening; a cube taken in double would not compare
    // equal.
    EXPECT_EQ(floatCube(0.7f), static_cast<double>(square * v));
    EXPECT_EQ(filterTypeOf(0.0), 1);
    EXPECT_EQ(filterTypeOf(1.0), 4);
    // A boundary belongs to the type below it, so 0.25 is still type 1.
    EXPECT_EQ(filterTypeOf(0.25), 1);
    EXPECT_EQ(filterTypeOf(0.2501), 2);
}
} // namespace
} // namespace taviromnivar::passfilters
