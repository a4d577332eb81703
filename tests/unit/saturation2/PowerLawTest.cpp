// The power-law saturators: the exponent and gain behind each setting, full scale kept
// at full scale, the averaging at high rates, and the asymmetric stages of the second.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/Mialt.h"
#include "host/effects/saturation/Mialt2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// x − sign(x)·|x|^(P+1)/(P+1), scaled by (P+1)/P.
double powerShape(double x, int P)
{
    return (x - std::copysign(std::pow(std::fabs(x), P + 1), x) / (P + 1)) * (1.0 / P + 1.0);
}

struct ExponentCase
{
    float value;
    int power;
};

// Tiny signals see the gain times (P+1)/P, so the exponent shows in the level.
TEST(Mialt, ExponentAndGainFollowTheStoredValue)
{
    const ExponentCase cases[] = {{0.0f, 6}, {0.19f, 5}, {0.2f, 4}, {0.4f, 3},
                                  {0.6f, 2}, {0.79f, 2}, {0.8f, 1}, {1.0f, 1}};
    for (const ExponentCase& c : cases)
    {
        auto fx = fresh<Mialt::Mialt>(48000.0f, {{0, c.value}});
        const double g = static_cast<double>(c.value) * 0.2246161992650486 + 1.0;
        const double out = runMono(fx, {1e-9})[0];
        EXPECT_NEAR(out / 1e-9, g * (c.power + 1.0) / c.power, 1e-7) << c.value;
        // Full scale stays full scale, whatever lies beyond it.
        auto loud = fresh<Mialt::Mialt>(48000.0f, {{0, c.value}});
        for (const double v : runMono(loud, {1.0, 5.0, -1.0 / g, -40.0}))
            EXPECT_NEAR(std::fabs(v), 1.0, 1e-15) << c.value;
    }
}

TEST(Mialt, AveragingStartsAboveTwiceTheReferenceRate)
{
    auto plain = fresh<Mialt::Mialt>(48000.0f);
    auto averaged = fresh<Mialt::Mialt>(96000.0f);
    const auto p = runMono(plain, {0.5, 0.5});
    const auto a = runMono(averaged, {0.5, 0.5});
    EXPECT_NEAR(p[0], powerShape(0.5, 6), 1e-15);
    // The first frame averages with the zeros of a fresh instance at both points.
    EXPECT_NEAR(a[0], powerShape(0.25, 6) * 0.5, 1e-15);
    EXPECT_NEAR(a[1], (powerShape(0.5, 6) + powerShape(0.25, 6)) * 0.5, 1e-15);

    for (const float rate : {44100.0f, 88200.0f, 192000.0f})
    {
        auto fx = fresh<Mialt::Mialt>(rate, {{0, 1.0f}});
        std::vector<double> in(500);
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = 10.0 * std::sin(0.9 * static_cast<double>(i));
        for (const double v : runMono(fx, in)) ASSERT_LE(std::fabs(v), 1.0) << rate;
    }
}

// One frame of Mialt2 from a fresh instance, without averaging, as the steps give it.
double mialt2FirstFrame(double x, double input, int P)
{
    x = x * input;
    const double D = P;
    x = std::fmax(-1.0, std::fmin(1.0, x)) / D;
    const double B = x < 0.0 ? 1.0 + std::sqrt(-x) : 1.0 - std::sqrt(x);
    x = (x - std::fabs(x) * x * B * 0.25) * D;
    x = powerShape(x, P);
    const double delta = 0.0 - x; // the final stage's memory is 0
    const double N = delta > 0.0 ? 1.0 + std::sqrt(delta) * 0.5 : 1.0 - std::sqrt(-delta) * 0.5;
    x = x - std::fabs(x) * x * N / (P + 1.0);
    return std::fmax(-0.52, std::fmin(0.52, x)) * 1.923076923076923;
}

TEST(Mialt2, FirstFramesAndTheirAsymmetry)
{
    for (const double x : {0.5, -0.5, 0.9, -0.9, 3.0})
    {
        auto fx = fresh<Mialt2::Mialt2>(48000.0f);
        EXPECT_NEAR(runMono(fx, {x})[0], mialt2FirstFrame(x, 0.5, 5), 1e-15) << x;
    }
    auto up = fresh<Mialt2::Mialt2>(48000.0f);
    auto down = fresh<Mialt2::Mialt2>(48000.0f);
    EXPECT_LT(std::fabs(runMono(down, {-0.5})[0]), runMono(up, {0.5})[0]);
}

TEST(Mialt2, ASteadyInputMeetsNoSlope)
{
    auto fx = fresh<Mialt2::Mialt2>(48000.0f, {{1, 0.0f}});
    const auto out = runMono(fx, {0.6, 0.6, 0.6});
    // From the second frame the final stage sees no change: N = 1.
    double x = 0.3 / 10.0;
    x = (x - x * x * (1.0 - std::sqrt(x)) * 0.25) * 10.0;
    x = powerShape(x, 10);
    const double steady = (x - x * x / 11.0) * 1.923076923076923;
    EXPECT_NEAR(out[1], steady, 1e-15);
    EXPECT_EQ(out[2], out[1]);
    EXPECT_NE(out[0], out[1]);
}

TEST(Mialt2, InputOnlyAttenuatesAndTheOutputStaysInRange)
{
    auto unity = fresh<Mialt2::Mialt2>(44100.0f, {{0, 1.0f}});
    auto above = fresh<Mialt2::Mialt2>(44100.0f, {{0, 3.0f}});
    unity.setSeeds(5u, 6u);
    above.setSeeds(5u, 6u);
    const std::vector<double> in = {0.2, -0.7, 0.9, 0.1};
    EXPECT_EQ(runMono(above, in), runMono(unity, in));

    for (const float rate : {44100.0f, 96000.0f})
        for (const float m : {0.0f, 0.5f, 1.0f})
        {
            auto fx = fresh<Mialt2::Mialt2>(rate, {{0, 1.0f}, {1, m}});
            std::vector<double> wild(400);
            for (std::size_t i = 0; i < wild.size(); ++i)
                wild[i] = 6.0 * std::sin(1.3 * static_cast<double>(i));
            for (const double v : runMono(fx, wild)) ASSERT_LE(std::fabs(v), 1.0);
        }
}
} // namespace
} // namespace taviromnivar::testing
