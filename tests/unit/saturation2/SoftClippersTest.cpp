// The small memoryless saturators and soft clippers: their curves at the points the
// numbers allow, what their mix and gain controls skip, and their final steps.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/DugiakKaegrong.h"
#include "host/effects/saturation/DugiakKveidwoatrand.h"
#include "host/effects/saturation/Shubloalt.h"
#include "host/effects/saturation/Tupiaveilm.h"
#include "host/effects/saturation/TwisnondKik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DugiakKaegrong, NoDrivePassesTheInput)
{
    auto fx = fresh<DugiakKaegrong::DugiakKaegrong>(44100.0f);
    const std::vector<double> in = {0.5, -1.0, 0.001, 1.5, -0.25};
    EXPECT_EQ(runMono(fx, in), in);
}

TEST(DugiakKaegrong, TheBlendFollowsTheLastTwoSines)
{
    auto fx = fresh<DugiakKaegrong::DugiakKaegrong>(44100.0f, {{0, 1.0f}});
    const auto out = runMono(fx, {1.0, 1.0, -1.0});
    const double s = std::sin(1.0);
    const double a0 = s * 0.5; // nothing before the first frame
    EXPECT_EQ(out[0], (1.0 - a0) * 1.0 + a0 * s);
    EXPECT_NEAR(out[0], 0.9333, 5e-5);
    EXPECT_EQ(out[1], (1.0 - s) * 1.0 + s * s);
    EXPECT_EQ(out[2], -1.0); // the two sines cancel: no blend at all
}

// A lone NaN sample comes out as NaN but is not remembered, so the channel recovers.
TEST(DugiakKaegrong, ALoneNaNDoesNotHoldTheChannel)
{
    auto fx = fresh<DugiakKaegrong::DugiakKaegrong>(44100.0f, {{0, 1.0f}});
    const auto out = runMono(fx, {kNaN, 0.5, 0.5});
    EXPECT_TRUE(std::isnan(out[0]));
    const double s = std::sin(0.5);
    EXPECT_EQ(out[1], (1.0 - s * 0.5) * 0.5 + s * 0.5 * s);
    EXPECT_EQ(out[2], (1.0 - s) * 0.5 + s * s);
}

// With no drive the samples pass unchanged, but the memory still follows them: the
// next block, driven, blends against the sine of the last finite sample, and a
// non-finite one inside the undriven block neither spoils the memory nor the samples.
TEST(DugiakKaegrong, TheUndrivenBlockLeavesTheLastFiniteSineBehind)
{
    struct Case
    {
        std::vector<double> undriven;
        double lastFinite;
    };
    const Case cases[] = {
        {{0.3, 0.7}, 0.7}, {{0.3, kNaN, 0.7}, 0.7}, {{0.3, 0.7, kNaN}, 0.7},
        {{kNaN}, 0.0},     {{-1.5, 4.0}, 4.0},
    };
    for (const Case& c : cases)
    {
        auto fx = fresh<DugiakKaegrong::DugiakKaegrong>(44100.0f);
        const auto passed = runMono(fx, c.undriven);
        for (std::size_t i = 0; i < c.undriven.size(); ++i)
        {
            if (std::isnan(c.undriven[i]))
                EXPECT_TRUE(std::isnan(passed[i]));
            else
                EXPECT_EQ(passed[i], c.undriven[i]);
        }
        fx.setParameter(0, 1.0f);
        const auto out = runMono(fx, {0.5});
        const double s = std::sin(0.5);
        const double a = std::fabs(s + std::sin(c.lastFinite)) * 0.5;
        EXPECT_EQ(out[0], (1.0 - a) * 0.5 + a * s);
    }
}

double kveidwoatrandCurve(double x)
{
    const double x2 = x * x, x3 = x2 * x, x5 = x3 * x2, x7 = x5 * x2, x9 = x7 * x2, x11 = x2 * x9;
    double t = x - x3 * 0.125;
    t = t + x5 * 0.0078125;
    t = t - x7 * 0.000244140625;
    double y = x9 * 3.814697265625e-06 + t;
    return y - x11 * 2.9802322387695312e-08;
}

TEST(DugiakKveidwoatrand, TheCurveItsLimitAndTheDoubleDither)
{
    constexpr double kTop = 1.221140151458582;
    auto fx = fresh<DugiakKveidwoatrand::DugiakKveidwoatrand>(44100.0f);
    fx.setSeeds(3000000000u, 1234567u);
    const std::vector<double> in = {0.5, 3.0, -3.0, kNaN, 2.2};
    const auto out = runMono(fx, in);
    EXPECT_NEAR(out[0], 0.48462, 5e-6);
    EXPECT_NEAR(out[1], kTop, 1e-15);
    EXPECT_NEAR(out[2], -kTop, 1e-15);
    EXPECT_NEAR(out[3], -kTop, 1e-15); // a NaN takes the lower limit
    EXPECT_NEAR(out[4], kTop, 1e-15);

    // The double operation ends with its own dither, made from the stepped seed.
    const double g = static_cast<double>(0.1f) * 10.0;
    EXPECT_NE(g, 1.0); // the default gain is not exactly unity, so it is applied
    uint32 seed = 3000000000u;
    seed = xorshift32(seed);
    EXPECT_EQ(out[0], ditherToDoubleKeepingSeed(kveidwoatrandCurve(0.5 * g), seed));
}

TEST(DugiakKveidwoatrand, OutputOnlyAttenuates)
{
    auto silent = fresh<DugiakKveidwoatrand::DugiakKveidwoatrand>(44100.0f, {{1, 0.0f}});
    const auto d = runMono(silent, {0.9, -0.9, 0.3});
    for (const double v : d) EXPECT_LE(std::fabs(v), 1.1e-16);
    const auto f = runConstant<float>(silent, 8, 0.9f, -0.9f);
    for (const float v : f.left) EXPECT_LE(std::fabs(v), 5.46e-8f);

    auto unity = fresh<DugiakKveidwoatrand::DugiakKveidwoatrand>(44100.0f);
    auto above = fresh<DugiakKveidwoatrand::DugiakKveidwoatrand>(44100.0f, {{1, 2.0f}});
    unity.setSeeds(77u, 99u);
    above.setSeeds(77u, 99u);
    EXPECT_EQ(runMono(above, {0.4, -0.7}), runMono(unity, {0.4, -0.7}));
}

TEST(Shubloalt, TheSineSeriesAtDefaultAndFullGain)
{
    auto fx = fresh<Shubloalt::Shubloalt>(44100.0f);
    const auto out = runMono(fx, {1.0, 0.5, -1.0, 3.0});
    EXPECT_NEAR(out[0], 0.99912, 5e-6);
    EXPECT_NEAR(out[1], 0.69209, 5e-6);
    EXPECT_EQ(out[2], -out[0]);
    EXPECT_EQ(out[3], out[0]); // the limit comes before the gain

    // At full gain the series runs past a quarter turn: loud samples fold back.
    auto folded = fresh<Shubloalt::Shubloalt>(44100.0f, {{0, 1.0f}});
    const double zeroAt = 3.141592653589793 / 7.72;
    const double troughAt = 1.5 * 3.141592653589793 / 7.72;
    const auto f = runMono(folded, {1.0, zeroAt, troughAt});
    EXPECT_NEAR(f[0], 1.00018, 5e-6);
    EXPECT_NEAR(f[1], 0.0, 1e-9);
    EXPECT_NEAR(f[2], -1.0, 1e-6); // the series stops at the 21st power

    // Dry/Wet 0 gives the limited and gained input.
    auto dry = fresh<Shubloalt::Shubloalt>(44100.0f, {{2, 0.0f}});
    const double g = std::pow(static_cast<double>(0.445f), 2) * 7.72;
    EXPECT_EQ(runMono(dry, {0.5})[0], 0.5 * g);
    EXPECT_NEAR(0.5 * g, 0.76438, 5e-6);
}

TEST(Shubloalt, SeedsAreSpreadAndTheFloatDitherIsFine)
{
    const uint32 seeds[][2] = {{1000u, 1001u}, {123u, 3000000000u}};
    for (const auto& s : seeds)
    {
        auto fx = fresh<Shubloalt::Shubloalt>(44100.0f);
        fx.setSeeds(s[0], s[1]);
        const auto f = runConstant<float>(fx, 5, 0.3f, -0.6f);
        uint32 l = s[0], r = s[1];
        for (int i = 0; i < 5; ++i)
        {
            advanceSeeds(l, r);
            spreadSeeds(l, r);
        }
        EXPECT_EQ(fx.seedL(), l);
        EXPECT_EQ(fx.seedR(), r);

        auto d = fresh<Shubloalt::Shubloalt>(44100.0f);
        const auto exact = runConstant<double>(d, 5, 0.3, -0.6);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(f.left[static_cast<std::size_t>(i)],
                      static_cast<float>(exact.left[static_cast<std::size_t>(i)]));
            EXPECT_EQ(f.right[static_cast<std::size_t>(i)],
                      static_cast<float>(exact.right[static_cast<std::size_t>(i)]));
        }
    }
}

TEST(TwisnondKik, TheKneeOfTheSquareRoot)
{
    auto knee = fresh<TwisnondKik::TwisnondKik>(44100.0f);
    const auto k = runMono(knee, {1.0, -1.0, 1e-6});
    EXPECT_NEAR(k[0], std::sqrt(1.09) - 0.3, 1e-15);
    EXPECT_NEAR(k[0], 0.7440, 5e-5);
    EXPECT_EQ(k[1], -k[0]);
    EXPECT_NEAR(k[2] / 1e-6, 1.0 / 0.6, 1e-5); // the slope at zero

    auto root = fresh<TwisnondKik::TwisnondKik>(44100.0f, {{1, 1.0f}});
    EXPECT_EQ(runMono(root, {0.25, -0.25, 1.0}), (std::vector<double>{0.5, -0.5, 1.0}));

    // The dry share is taken before the input gain.
    auto dry = fresh<TwisnondKik::TwisnondKik>(44100.0f, {{0, 1.0f}, {3, 0.0f}});
    EXPECT_EQ(runMono(dry, {0.3, -0.7}), (std::vector<double>{0.3, -0.7}));
}

struct GainCase
{
    float input;
    float output;
    double total; // small-signal gain: 2 × input curve × output curve × 0.68
};

TEST(Tupiaveilm, GainCurves)
{
    const GainCase cases[] = {
        {0.5f, 0.5f, 2.0 * 1.0 * 0.68},
        {0.25f, 0.5f, 2.0 * 0.75 * 0.68},
        {1.0f, 0.5f, 2.0 * 4.0 * 0.68},
        {0.5f, 1.0f, 2.0 * 1.0 * 2.72},
        {0.0f, 0.5f, 0.0},
    };
    for (const GainCase& c : cases)
    {
        auto fx = fresh<Tupiaveilm::Tupiaveilm>(44100.0f, {{0, c.input}, {1, 0.0f}, {3, c.output}});
        const double out = runMono(fx, {1e-7})[0];
        EXPECT_NEAR(out, 1e-7 * c.total, 1e-7 * c.total * 1e-6 + 1e-300) << c.input << " " << c.output;
    }
    auto silent = fresh<Tupiaveilm::Tupiaveilm>(44100.0f, {{0, 0.0f}, {1, 1.0f}});
    for (const double v : runMono(silent, {0.9, -0.4, 1.0})) EXPECT_EQ(v, 0.0);
}

// The first frame through the series of harmonic terms, worked by hand: each term adds
// sin(i·y)/i³, weakened by how far y has moved since the last frame (here from 0).
double seriesByHand(double x, int terms, double bright)
{
    const double h = std::sin(x);
    double y = std::sin(h + h) * 0.5 + h;
    const double s = (1.0 - bright) * 0.15;
    for (int i = 2; i < terms + 2; ++i)
    {
        const double v = std::fmax(0.0, 1.0 - std::fabs(y * s * static_cast<double>(i * i)));
        y = y + v * (std::sin(i * y) / std::pow(i, 3));
    }
    return y * 0.68;
}

struct SeriesCase
{
    float depth;
    float bright;
    int terms;
};

TEST(Tupiaveilm, TheHarmonicSeries)
{
    const SeriesCase cases[] = {
        {0.0f, 0.5f, 0}, {0.5f, 0.5f, 6}, {1.0f, 1.0f, 12}, {1.0f, 0.0f, 12}, {0.25f, 0.7f, 3}};
    for (const SeriesCase& c : cases)
        for (const double x : {1.0, 0.5, -0.3})
        {
            auto fx = fresh<Tupiaveilm::Tupiaveilm>(44100.0f, {{1, c.depth}, {2, c.bright}});
            EXPECT_NEAR(runMono(fx, {x})[0], seriesByHand(x, c.terms, static_cast<double>(c.bright)), 1e-15)
                << c.depth << " " << c.bright << " on " << x;
        }
    // No terms: y = sin(1) + sin(2 sin 1) / 2 at full scale.
    EXPECT_NEAR(seriesByHand(1.0, 0, 0.5) / 0.68, 1.33833, 5e-6);
    EXPECT_NEAR(seriesByHand(1.0, 0, 0.5), 0.91006, 5e-6);
    // Typed depths beyond 1 keep the twelve terms of full depth.
    auto beyond = fresh<Tupiaveilm::Tupiaveilm>(44100.0f, {{1, 1e9f}});
    EXPECT_NEAR(runMono(beyond, {0.5})[0], seriesByHand(0.5, 12, 0.5), 1e-15);
}
} // namespace
} // namespace taviromnivar::testing
