#include "host/effects/shared/BiquadDesigns.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/BiquadStage.h"
#include "host/effects/shared/FilteredStageCommon.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace taviromnivar
{
namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |H| of a section at a frequency given as a fraction of the rate, from its coefficients.
double magnitudeAt(const BiquadCoefficients& c, double fraction)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * fraction);
    const std::complex<double> z2 = z1 * z1;
    return std::abs((c.a0 + c.a1 * z1 + c.a2 * z2) / (1.0 + c.b1 * z1 + c.b2 * z2));
}

enum class Shape
{
    lowpass,
    highpass,
    bandpass,
    notch,
};

// The analogue prototype's magnitude at the pre-warped frequency ratio w = tan(pi f) / K,
// which the bilinear transform maps onto the digital response exactly.
double prototypeMagnitude(Shape shape, double w, double q)
{
    const double denominator = std::hypot(1.0 - w * w, w / q);
    switch (shape)
    {
    case Shape::lowpass:
        return 1.0 / denominator;
    case Shape::highpass:
        return w * w / denominator;
    case Shape::bandpass:
        return (w / q) / denominator;
    case Shape::notch:
        return std::fabs(1.0 - w * w) / denominator;
    }
    return 0.0;
}

BiquadCoefficients design(Shape shape, double k, double q)
{
    switch (shape)
    {
    case Shape::lowpass:
        return bilinearLowpass(k, q);
    case Shape::highpass:
        return bilinearHighpass(k, q);
    case Shape::bandpass:
        return bilinearBandpass(k, q);
    case Shape::notch:
        return bilinearNotch(k, q);
    }
    return {};
}

// The difference equation itself, for comparison with the forms.
std::vector<double> differenceEquation(const BiquadCoefficients& c, const std::vector<double>& x)
{
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        const double x1 = n >= 1 ? x[n - 1] : 0.0, x2 = n >= 2 ? x[n - 2] : 0.0;
        const double y1 = n >= 1 ? y[n - 1] : 0.0, y2 = n >= 2 ? y[n - 2] : 0.0;
        y[n] = c.a0 * x[n] + c.a1 * x1 + c.a2 * x2 - c.b1 * y1 - c.b2 * y2;
    }
    return y;
}
} // namespace

TEST(BiquadDesigns, EachDesignFollowsItsPrototypeAcrossTheBand)
{
    struct Case
    {
        Shape shape;
        double corner;
        double q;
    };
    const Case cases[] = {
        {Shape::lowpass, 0.01, 0.7071}, {Shape::lowpass, 0.3, 2.5},   {Shape::highpass, 0.002, 0.5},
        {Shape::highpass, 0.2, 1.3},    {Shape::bandpass, 0.05, 0.3}, {Shape::bandpass, 0.4, 8.0},
        {Shape::notch, 0.1, 0.7071},    {Shape::notch, 0.45, 3.0},
    };
    for (const Case& c : cases)
    {
        const double k = bilinearK(c.corner);
        const BiquadCoefficients coefficients = design(c.shape, k, c.q);
        for (const double f : {0.0001, 0.5 * c.corner, c.corner, 0.5 * (c.corner + 0.5), 0.4999})
        {
            const double expected = prototypeMagnitude(c.shape, std::tan(kPi * f) / k, c.q);
            EXPECT_NEAR(magnitudeAt(coefficients, f), expected, 1e-9 * (1.0 + expected))
                << static_cast<int>(c.shape) << " corner " << c.corner << " q " << c.q << " at " << f;
        }
    }
}

// The normaliser given by the caller must give the design it would have computed itself.
TEST(BiquadDesigns, AGivenNormaliserGivesTheSameCoefficients)
{
    const double k = bilinearK(0.07);
    const BiquadCoefficients a = bilinearBandpass(k, 1.7, bilinearNorm(k, 1.7));
    const BiquadCoefficients b = bilinearBandpass(k, 1.7);
    EXPECT_EQ(a.a0, b.a0);
    EXPECT_EQ(a.a1, 0.0);
    EXPECT_EQ(a.a2, -a.a0);
    EXPECT_EQ(a.b1, b.b1);
    EXPECT_EQ(a.b2, b.b2);
}

TEST(BiquadForms, EveryFormRunsTheDifferenceEquation)
{
    // Feed-forward with a1 = 0 so that the form without the a1 term runs the same section.
    const BiquadCoefficients c = {0.3, 0.0, -0.2, -1.1, 0.45};
    double row[5];
    c.storeTo(row);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> x(200);
    for (double& v : x) v = uniform(random);
    x[0] = 1.0; // an impulse on top, so the first outputs show the numerator
    const std::vector<double> expected = differenceEquation(c, x);

    double transposed[2] = {};
    double withoutA1[2] = {};
    double direct[4] = {};
    BiquadStageDF1 stage;
    stage.set(0.1, 0.7, c);
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        EXPECT_NEAR(transposedStep(row, transposed, x[n]), expected[n], 1e-12) << n;
        EXPECT_NEAR(transposedStepWithoutA1(row, withoutA1[0], withoutA1[1], x[n]), expected[n], 1e-12) << n;
        EXPECT_NEAR(directStep(c, direct, x[n]), expected[n], 1e-12) << n;
        EXPECT_NEAR(stage.step(1, x[n]), expected[n], 1e-12) << n;
    }
    // The other channel of the two-channel section was never touched.
    for (const double h : stage.history[0]) EXPECT_EQ(h, 0.0);
}

// With a1 set, the transposed form must use it.
TEST(BiquadForms, TheTransposedFormUsesA1)
{
    const BiquadCoefficients c = bilinearLowpass(bilinearK(0.1), 0.7071);
    std::vector<double> x(64, 0.0);
    x[0] = 1.0;
    const std::vector<double> expected = differenceEquation(c, x);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t n = 0; n < x.size(); ++n)
        EXPECT_NEAR(transposedStep(c, s1, s2, x[n]), expected[n], 1e-12) << n;
}

// A non-finite sample: the restarting forms come back to rest and answer the next finite
// sample as a fresh section does; the others keep the undefined state.
TEST(BiquadForms, ARestartingFormRecoversFromANonFiniteSample)
{
    const BiquadCoefficients c = bilinearBandpass(bilinearK(0.05), 0.9);
    double row[5];
    c.storeTo(row);
    for (const double bad : {kNaN, std::numeric_limits<double>::infinity()})
    {
        double t[2] = {0.1, -0.2}, w[2] = {0.1, -0.2}, d[4] = {0.1, 0.2, 0.3, 0.4};
        EXPECT_FALSE(std::isfinite(transposedStep<NonFiniteOutput::kRestarts>(row, t, bad)));
        EXPECT_FALSE(
            std::isfinite(transposedStepWithoutA1<NonFiniteOutput::kRestarts>(row, w[0], w[1], bad)));
        EXPECT_FALSE(std::isfinite(directStep<NonFiniteOutput::kRestarts>(c, d, bad)));
        for (const double s : t) EXPECT_EQ(s, 0.0);
        for (const double s : w) EXPECT_EQ(s, 0.0);
        for (const double s : d) EXPECT_EQ(s, 0.0);
        EXPECT_EQ(transposedStep<NonFiniteOutput::kRestarts>(row, t, 0.5), c.a0 * 0.5);
        EXPECT_EQ(directStep<NonFiniteOutput::kRestarts>(c, d, 0.5), c.a0 * 0.5);

        double kept[2] = {0.1, -0.2}, keptDirect[4] = {};
        transposedStep(row, kept, bad);
        directStep(c, keptDirect, bad);
        EXPECT_FALSE(std::isfinite(transposedStep(row, kept, 0.5)));
        EXPECT_FALSE(std::isfinite(directStep(c, keptDirect, 0.5)));
    }
}

// A direct-form-I section and the clamp on a register pair give, lane by lane, the bits
// the one-channel forms give, with a NaN, an infinity or a huge sample in one lane only
// and the histories carried out of the pair and back in between blocks.
TEST(BiquadForms, PairedDirectFormAndClampMatchTheOneChannelFormsLaneByLane)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, double>> frames = {
        {0.5, -0.5}, {1.5, 0.25},  {-0.0, 0.0},  {kNaN, 0.75}, {0.1, -2.0},
        {inf, -0.3}, {0.2, 1e308}, {-1.0, -inf}, {0.9, kNaN},  {0.0, 0.0}};
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    // Read through a volatile, so that both forms run on the processor: a step the
    // compiler folds would give a NaN of its own making, not the processor's.
    const auto atRunTime = [](double v)
    {
        volatile double held = v;
        return static_cast<double>(held);
    };
    BiquadStageDF1 stage;
    stage.set(0.1, 0.7, bilinearLowpass(bilinearK(0.1), 0.7));
    double history[2][4] = {};
    for (int block = 0; block < 2; ++block)
    {
        PairedDF1History paired(stage);
        for (const auto& [leftValue, rightValue] : frames)
        {
            const double left = atRunTime(leftValue);
            const double right = atRunTime(rightValue);
            const StereoPair y = paired.step(stage.c, pairOf(left, right));
            const StereoPair held = clampOf(y);
            const double inputs[2] = {left, right};
            for (int lane = 0; lane < 2; ++lane)
            {
                const double one = directStep(stage.c, history[lane], inputs[lane]);
                EXPECT_EQ(bits(y[lane]), bits(one));
                EXPECT_EQ(bits(held[lane]), bits(clampOf(one)));
            }
        }
        paired.storeTo(stage);
        for (int lane = 0; lane < 2; ++lane)
            for (int i = 0; i < 4; ++i) EXPECT_EQ(bits(stage.history[lane][i]), bits(history[lane][i]));
    }
}
} // namespace taviromnivar
