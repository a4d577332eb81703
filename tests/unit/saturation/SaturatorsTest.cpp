// The sine-stack, cubic, folding-sine and magnitude-power saturators and the two mode
// shapers, with outputs worked out from their steps and the curves' known values.
#include "AllSaturationEffects.h"
#include "host/StereoPair.h"
#include "unit/EffectTestSupport.h"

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
constexpr double k = 1.57079633;

// The first output for one input sample on a fresh instance of each effect.
template <class E>
double firstOutput(double x, const std::vector<std::pair<int32, float>>& params = {}, float rate = 44100.0f)
{
    auto fx = probeAt<E>(rate);
    for (const auto& p : params) fx->setParameter(p.first, p.second);
    return runMono(*fx, {x})[0];
}

// ---------------------------------------------------------------------------------
// Sine-stack saturators.

TEST(SineStack, StageCountsAndFractionsFollowTheSignedSquare)
{
    struct StackCase
    {
        double c;
        double stageCount;
        double fraction;
    };
    const StackCase cases[] = {{-1.0, -1.0, 1.0}, {-0.5, -0.25, 0.5}, {0.0, 0.0, 0.0}, {0.5, 0.25, 0.5},
                               {1.0, 1.0, 1.0},   {1.5, 2.25, 0.5},   {2.0, 4.0, 1.0}, {4.0, 16.0, 1.0}};
    for (const StackCase& c : cases)
    {
        const auto s = saturation::sineStackFor(c.c);
        EXPECT_EQ(s.stageCount, c.stageCount) << c.c;
        EXPECT_EQ(s.fraction, c.fraction) << c.c;
    }
}

TEST(SineStack, TheFullSettingRunsFifteenWholeStagesAndASineBridge)
{
    double h = 0.3;
    for (int i = 0; i < 16; ++i) h = std::sin(std::min(std::fabs(h) * k, k));
    EXPECT_EQ(firstOutput<Raetweing::Raetweing>(0.3, {{0, 1.0f}}), h);
    EXPECT_EQ(firstOutput<Raetweing::Raetweing>(-0.3, {{0, 1.0f}}), -h);
}

TEST(SineStack, TheLowestSettingIsTheCosineCurveOfAntisaturation)
{
    EXPECT_EQ(firstOutput<Raetweing::Raetweing>(0.5, {{0, 0.0f}}), 1.0 - std::cos(0.5 * k));
    EXPECT_EQ(firstOutput<Raetweing::Raetweing>(-0.5, {{0, 0.0f}}), -(1.0 - std::cos(0.5 * k)));
    EXPECT_EQ(firstOutput<Raetweing::Raetweing>(1.5, {{0, 0.0f}}), 1.0 - std::cos(k));
}

TEST(SineStack, TheDefaultsAreClean)
{
    for (const double x : {0.5, -0.9, 0.01})
    {
        EXPECT_NEAR(firstOutput<Raetweing::Raetweing>(x), x, 1e-8) << x;
        EXPECT_NEAR(firstOutput<Raetweing2::Raetweing2>(x), x, 1e-8) << x;
    }
    // With its first control shown 0, the series variant passes the highpassed signal.
    EXPECT_NEAR(firstOutput<Raetweing3::Raetweing3>(0.5, {{0, 0.2f}}), 0.5, 1e-7);
}

TEST(SineStack, TheSeriesVariantStartsOnTheFullCosineSeries)
{
    const double r = 0.25;
    const double series =
        r * 0.5 - r * r / 24.0 + r * r * r / 720.0 - r * r * r * r / 40320.0 + r * r * r * r * r / 3628800.0;
    EXPECT_DOUBLE_EQ(firstOutput<Raetweing3::Raetweing3>(0.5), series);
    EXPECT_DOUBLE_EQ(firstOutput<Raetweing3::Raetweing3>(-0.5), -series);
    EXPECT_NEAR(series, 0.1224, 1e-4);
    EXPECT_NEAR(series, 1.0 - std::cos(0.5), 1e-12);
    // Beyond ±1 the series is that of 1 - cos(sqrt|h|).
    EXPECT_NEAR(firstOutput<Raetweing3::Raetweing3>(2.0), 1.0 - std::cos(std::sqrt(2.0)), 1e-4);
    // Above d = 2 only the sine series remains: a limited sine of h d pi/2.
    EXPECT_NEAR(firstOutput<Raetweing3::Raetweing3>(0.1, {{0, 0.6f}}),
                std::sin(0.1 * (static_cast<double>(0.6f) * 5.0) * 1.5707963267948966), 1e-9);
    EXPECT_NEAR(firstOutput<Raetweing3::Raetweing3>(0.9, {{0, 1.0f}}), 1.0, 1e-6);
    // Between d = 1 and 2 the blend |d - 1| mixes h with the series.
    const double d = static_cast<double>(0.3f) * 5.0, blend = d - 1.0;
    EXPECT_NEAR(firstOutput<Raetweing3::Raetweing3>(0.2, {{0, 0.3f}}),
                (1.0 - blend) * 0.2 + blend * std::sin(0.2 * d * 1.5707963267948966), 1e-9);
}

TEST(SineStack, OutputAndMixAboveOneAreIgnoredOnlyByTheFirst)
{
    EXPECT_NEAR(firstOutput<Raetweing::Raetweing>(0.25, {{2, 2.0f}, {3, 2.0f}}), 0.25, 1e-8);
    EXPECT_NEAR(firstOutput<Raetweing2::Raetweing2>(0.25, {{2, 2.0f}}), 0.5, 1e-8);
    EXPECT_NEAR(firstOutput<Raetweing3::Raetweing3>(0.25, {{0, 0.2f}, {2, 2.0f}}), 0.5, 1e-7);
    // A mix above 1 extrapolates past the wet signal: 2 × wet - dry.
    EXPECT_NEAR(firstOutput<Raetweing2::Raetweing2>(0.25, {{0, 0.4f}, {3, 2.0f}}),
                2.0 * firstOutput<Raetweing2::Raetweing2>(0.25, {{0, 0.4f}}) - 0.25, 1e-12);
    // Below 1 every one mixes.
    EXPECT_NEAR(firstOutput<Raetweing::Raetweing>(0.5, {{0, 0.0f}, {3, 0.5f}}),
                0.5 * 0.5 + 0.5 * (1.0 - std::cos(0.5 * k)), 1e-15);
}

TEST(SineStack, AHighpassReturnedToZeroLeavesAFrozenOffsetOnlyWithoutClearing)
{
    const auto offsetAfter = [](auto& fx)
    {
        fx->setParameter(1, 1.0f);
        runMono(*fx, constant(64, 0.5));
        fx->setParameter(1, 0.0f);
        return runMono(*fx, constant(4, 0.5)).back() - 0.5;
    };
    auto first = probeAt<Raetweing::Raetweing>(44100.0f);
    auto second = probeAt<Raetweing2::Raetweing2>(44100.0f);
    auto third = probeAt<Raetweing3::Raetweing3>(44100.0f);
    third->setParameter(0, 0.2f);
    EXPECT_LT(offsetAfter(first), -0.4);
    EXPECT_LT(offsetAfter(second), -0.4);
    EXPECT_NEAR(offsetAfter(third), 0.0, 1e-7);
}

TEST(SineStack, TheColourNetworkLetsGoOfAHighpassMovedToZero)
{
    // Both lowpass memories stopped where the raised highpass had left them, and the
    // network took them away from the input for ever: an offset long after the input ended.
    auto fx = probeAt<Raetweing2::Raetweing2>(48000.0f);
    fx->setParameter(1, 1.0f);
    runMono(*fx, constant(4800, 0.5));
    fx->setParameter(1, 0.0f);
    runMono(*fx, constant(4800, 0.5));
    const std::vector<double> tail = runMono(*fx, constant(48000, 0.0));
    EXPECT_LT(std::fabs(tail.back()), 1e-6);
    // Held at 0 from the start, nothing is held and the input passes as it always did.
    auto held = probeAt<Raetweing2::Raetweing2>(48000.0f);
    EXPECT_NEAR(runMono(*held, constant(4800, 0.5)).back(), 0.5, 1e-8);
}

TEST(SineStack, AtTheFullHighpassTheMemoryNeitherRingsNorDivergesAtAnyRate)
{
    // Below 44.1 kHz the highpass share would pass 1 and let the memory ring or diverge; it is
    // held where the top of Highpass puts it at 48 kHz, so a loud tone stays about as loud.
    for (const float rate : {48000.0f, 44100.0f, 22050.0f, 11025.0f, 8000.0f})
    {
        auto fx = probeAt<Raetweing3::Raetweing3>(rate);
        fx->setParameter(0, 0.2f);
        fx->setParameter(1, 1.0f);
        std::vector<double> in;
        for (int i = 0; i < 4000; ++i) in.push_back(std::sin(i * 0.9));
        const std::vector<double> out = runMono(*fx, in);
        for (double v : out) ASSERT_LT(std::fabs(v), 1.5) << rate;
        // Where the share reached 1 the highpass took all of the tone away and the output
        // fell silent (at 44.1 kHz and below).
        double power = 0.0;
        for (double v : out) power += v * v;
        EXPECT_GT(std::sqrt(power / static_cast<double>(out.size())), 0.02) << rate;
    }
}

// ---------------------------------------------------------------------------------
// The cubic stage.

struct CubicCase
{
    float amount;
    double input;
    int wholeStages;
    double partial;
};

TEST(Cubic, WholeStagesWhileMoreThanPointSixRemainsThenThePartialStage)
{
    const auto stage = [](double x, double s, double g)
    { return (x - (std::fabs(x) * s) * x * (std::fabs(x) * s)) * g; };
    const CubicCase cases[] = {
        {0.0f, 1.5, 0, 0.0},
        {0.0f, -0.7, 0, 0.0},
        {0.25f, 0.5, 0, 0.25},
        {0.5f, 0.5, 1, 1.0 - 0.6},
        {0.75f, 0.8, 3, 2.25 - 0.6 - 0.6 - 0.6},
        {1.0f, -0.3, 6, 4.0 - 0.6 * 6},
    };
    for (const CubicCase& c : cases)
    {
        double x = std::max(-1.0, std::min(1.0, c.input));
        double count = (static_cast<double>(c.amount) * 2.0) * (static_cast<double>(c.amount) * 2.0);
        for (int i = 0; i < c.wholeStages; ++i)
        {
            count -= 0.6;
            x = stage(x, 0.6, 1.6);
        }
        EXPECT_NEAR(count, c.partial, 1e-12) << c.amount;
        x = stage(x, count, count + 1.0);
        EXPECT_EQ(firstOutput<Kaegrong::Kaegrong>(c.input, {{0, c.amount}}), x) << c.amount << " " << c.input;
    }
    EXPECT_EQ(firstOutput<Kaegrong::Kaegrong>(1.5), 1.0);
    EXPECT_EQ(firstOutput<Kaegrong::Kaegrong>(0.5, {{0, 0.25f}}), 0.615234375);
}

// ---------------------------------------------------------------------------------
// The folding sine curve.

struct CurveCase
{
    double input;
    double output;
    double tolerance;
};

TEST(FoldingSine, KnownValuesOfTheCurve)
{
    const CurveCase cases[] = {
        {0.5, 0.4948, 1e-4},    {1.0, std::sin(1.0), 0.0}, {-1.0, -std::sin(1.0), 0.0},
        {1.0796, 0.8512, 1e-4}, {1.7725, 0.0, 1e-4},       {2.0, -0.3784, 1e-4},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(firstOutput<Joasvyr::Joasvyr>(c.input), c.output, c.tolerance) << c.input;
}

TEST(FoldingSine, ThePresenceCurveFollowsThePreviousInput)
{
    const auto J = [](double x) { return std::sin(std::fabs(x) * x) / std::fabs(x); };
    auto fx = probeAt<Joasvyr2::Joasvyr2>(44100.0f);
    const auto out = runMono(*fx, {0.6, -0.4, 0.8});
    // The first frame has no previous input: the presence curve gives 0.
    EXPECT_DOUBLE_EQ(out[0], 0.5 * J(0.6));
    EXPECT_DOUBLE_EQ(out[1], 0.5 * J(-0.4) + 0.5 * std::sin(0.6 * -0.4) / 0.6);
    EXPECT_DOUBLE_EQ(out[2], 0.5 * J(0.8) + 0.5 * std::sin(0.4 * 0.8) / 0.4);

    // Presence 1 leaves only the presence curve, with the gain on both samples.
    auto pres = probeAt<Joasvyr2::Joasvyr2>(44100.0f);
    pres->setParameter(0, 1.0f); // gain 4
    pres->setParameter(2, 1.0f);
    const auto p = runMono(*pres, {0.1, 0.2});
    EXPECT_EQ(p[0], 0.0);
    EXPECT_DOUBLE_EQ(p[1], std::sin(0.4 * 0.8) / 0.4);
    // Presence 0 is the plain curve after the gain.
    EXPECT_DOUBLE_EQ(firstOutput<Joasvyr2::Joasvyr2>(0.3, {{0, 1.0f}, {2, 0.0f}}), J(1.2));
    // A presence typed below 0 is ignored.
    EXPECT_DOUBLE_EQ(firstOutput<Joasvyr2::Joasvyr2>(0.3, {{2, -1.0f}}), J(0.3));
    // Output and mix apply only below 1.
    EXPECT_DOUBLE_EQ(firstOutput<Joasvyr2::Joasvyr2>(0.3, {{2, 0.0f}, {3, 0.5f}, {4, 0.5f}}),
                     0.3 * 0.5 + 0.5 * J(0.3) * 0.5);
    EXPECT_DOUBLE_EQ(firstOutput<Joasvyr2::Joasvyr2>(0.3, {{2, 0.0f}, {3, 2.0f}, {4, 2.0f}}), J(0.3));
}

// ---------------------------------------------------------------------------------
// The magnitude-power curves.

struct PowerCase
{
    bool root;
    double input;
    double output;
    double tolerance;
};

TEST(PowerCurves, KnownValuesOfBothCurves)
{
    const PowerCase cases[] = {
        {true, 0.1, 0.1549, 1e-4},   {true, 0.5, 0.7205, 1e-4},       {true, 1.0, 0.987654321, 0.0},
        {true, 0.929, 0.9964, 1e-4}, {true, 1.7411, 0.0, 1e-3},       {true, 2.0, -0.4651, 1e-4},
        {true, -0.5, -0.7205, 1e-4}, {false, 0.1, 0.11654, 1e-5},     {false, 0.5, 0.5826, 1e-4},
        {false, 1.0, 0.9807, 1e-4},  {false, 0.946, 1.0000135, 1e-6}, {false, 1.2573, 0.0, 1e-3},
        {false, 1.2, 0.3416, 1e-4},  {false, 2.0, 0.0402, 1e-4},      {false, -1.0, -0.9807, 1e-4},
    };
    for (const PowerCase& c : cases)
    {
        const double out = c.root ? firstOutput<Flyn::Flyn>(c.input) : firstOutput<Zhusk::Zhusk>(c.input);
        EXPECT_NEAR(out, c.output, c.tolerance) << (c.root ? "root " : "power ") << c.input;
    }
}

TEST(PowerCurves, TheInputGainComesFirst)
{
    const double gain = std::pow(10.0, 6.0 / 20.0);
    EXPECT_DOUBLE_EQ(firstOutput<Flyn::Flyn>(0.2, {{0, 0.75f}}), saturation::rootCurve(0.2 * gain));
    EXPECT_DOUBLE_EQ(firstOutput<Zhusk::Zhusk>(0.2, {{0, 0.0f}}),
                     saturation::powerCurve(0.2 * std::pow(10.0, -12.0 / 20.0)));
    EXPECT_TRUE(std::isnan(firstOutput<Flyn::Flyn>(std::nan(""))));
    EXPECT_TRUE(std::isnan(firstOutput<Zhusk::Zhusk>(std::nan(""))));
}

// ---------------------------------------------------------------------------------
// The mode shapers.

struct ShapeCase
{
    int mode;
    double input;
    double stageGain;
    double output;
};

TEST(ModeShapers, TheFiveCurves)
{
    const double J = std::sin(1.2533141373155 * 1.2533141373155) / 1.2533141373155;
    const ShapeCase cases[] = {
        {0, 1.0, 1.5, std::sin(1.0)},
        {0, 2.0, 1.5, std::sin(1.570796326794897)},
        {0, -3.0, 1.5, -std::sin(1.570796326794897)},
        {1, 0.5, 1.5, (0.5 - 0.3 * 0.5 * 0.3) * 1.5},
        {1, 0.5, 1.6, (0.5 - 0.3 * 0.5 * 0.3) * 1.6},
        {1, 3.0, 1.6, (1.0 - 0.6 * 1.0 * 0.6) * 1.6},
        {2, 0.5, 1.5, std::sin(0.25) / 0.5},
        {2, 2.0, 1.5, J},
        {2, -9.0, 1.5, -J},
        {2, 0.0, 1.5, 0.0},
        {3, 0.5, 1.5, saturation::rootCurve(0.5)},
        {4, 0.5, 1.5, saturation::powerCurve(0.5)},
        {5, 0.5, 1.5, 0.5},
        {-1, -0.5, 1.5, -0.5},
    };
    for (const ShapeCase& c : cases)
        EXPECT_EQ(saturation::shapeByMode(c.input, c.mode, c.stageGain), c.output)
            << c.mode << " " << c.input;
    EXPECT_NEAR(J, 0.7979, 1e-4);
}

struct AveragingCase
{
    float rate;
    int pre;
    int post;
};

TEST(ModeShapers, TheLimitedSquareSineOfAPairIsEachLanesOwn)
{
    // Against the one-channel curve to the bit, with the other lane a plain value: the
    // limits, zeros of both signs, infinities and a non-number.
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.3,
                             -0.7,
                             1.2533141373155,
                             -1.2533141373155,
                             2.0,
                             -5.0,
                             0.0,
                             -0.0,
                             1e-300,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const double v : values)
    {
        const StereoPair a = saturation::limitedSquareSine(pairOf(v, 0.4));
        const StereoPair b = saturation::limitedSquareSine(pairOf(-0.4, v));
        EXPECT_EQ(bits(a[0]), bits(saturation::limitedSquareSine(v))) << v;
        EXPECT_EQ(bits(b[1]), bits(saturation::limitedSquareSine(v))) << v;
        EXPECT_EQ(bits(a[1]), bits(saturation::limitedSquareSine(0.4))) << v;
    }
}

TEST(ModeShapers, AveragingStagesGrowWithTheSampleRate)
{
    const AveragingCase cases[] = {
        {22050.0f, 0, 0},  {44100.0f, 1, 0},  {48000.0f, 1, 0},  {50000.0f, 2, 0},
        {96000.0f, 3, 0},  {100000.0f, 4, 1}, {125000.0f, 5, 1}, {176400.0f, 7, 2},
        {192000.0f, 7, 2}, {200000.0f, 8, 3}, {768000.0f, 8, 3},
    };
    for (const AveragingCase& c : cases)
    {
        auto fx = probeAt<Skysnelym::Skysnelym>(c.rate);
        fx->setParameter(1, 0.0f); // the plain sine: linear enough for a small impulse
        std::vector<double> in(20, 1e-20);
        in[0] = 1e-4;
        const auto out = runMono(*fx, in);
        int taps = 0;
        for (double v : out)
            if (std::fabs(v) > 1e-12) ++taps;
        EXPECT_EQ(taps, c.pre + c.post + 1) << c.rate;
        EXPECT_NEAR(out[0], std::sin(1e-4 / std::pow(2.0, c.pre)) / std::pow(2.0, c.post), 1e-15) << c.rate;
    }
}

TEST(ModeShapers, GainsAndMixOfTheAveragedShaper)
{
    // At 22050 Hz nothing is averaged: input gain, curve, output gain, mix.
    const double up = std::pow(10.0, 12.0 / 20.0), down = std::pow(10.0, -12.0 / 20.0);
    EXPECT_DOUBLE_EQ(firstOutput<Skysnelym::Skysnelym>(0.1, {{0, 1.0f}, {1, 0.0f}}, 22050.0f),
                     std::sin(0.1 * up));
    EXPECT_DOUBLE_EQ(firstOutput<Skysnelym::Skysnelym>(0.1, {{1, 0.0f}, {2, 0.0f}}, 22050.0f),
                     std::sin(0.1) * down);
    EXPECT_DOUBLE_EQ(firstOutput<Skysnelym::Skysnelym>(0.1, {{1, 0.0f}, {3, 2.0f}}, 22050.0f),
                     0.1 * -1.0 + std::sin(0.1) * 2.0);
    // The defaults: one average, then the limited folding sine, at 0 dB both sides.
    auto fx = probeAt<Skysnelym::Skysnelym>(44100.0f);
    const auto out = runMono(*fx, {0.4, 0.8});
    EXPECT_DOUBLE_EQ(out[0], saturation::foldingSine(0.2));
    EXPECT_DOUBLE_EQ(out[1], saturation::foldingSine(0.6));
}

// The band-pass of the band shaper, worked out from its coefficient formulas.
struct BandPass
{
    double a0, a2, b1, b2, s1 = 0.0, s2 = 0.0;
    BandPass(float shiabran, double rate)
    {
        const double f = 3515.775 / rate;
        const double r = std::pow(2.0 * std::pow(static_cast<double>(shiabran), 3.0), 2.0) + 0.0001;
        const double K = std::tan(3.141592653589793 * f);
        const double norm = 1.0 / ((K / r + 1.0) + K * K);
        a0 = K / r * norm;
        a2 = -a0;
        b1 = 2.0 * (K * K - 1.0) * norm;
        b2 = ((1.0 - K / r) + K * K) * norm;
    }
    double band(double x)
    {
        const double u = std::sin(x);
        const double y = u * a0 + s1;
        s1 = s2 - y * b1;
        s2 = u * a2 - y * b2;
        return std::asin(std::max(-1.0, std::min(1.0, y)));
    }
};

TEST(ModeShapers, TheBandShaperShapesOnlyItsBandAndAddsTheRestBack)
{
    std::vector<double> in;
    // Never 0, so that the guard replaces nothing.
    for (int i = 0; i < 200; ++i) in.push_back(0.01 + 0.7 * std::sin(i * 0.5) + 0.2 * std::sin(i * 0.05));

    // Output 0 leaves the input minus its band.
    auto rest = probeAt<Shiabran::Shiabran>(48000.0f);
    rest->setParameter(3, 0.0f);
    BandPass bp(0.5f, 48000.0);
    const auto restOut = runMono(*rest, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(restOut[i], in[i] - bp.band(in[i]), 1e-14) << i;

    // A boosted band through the chosen curve, the rest added back.
    auto shaped = probeAt<Shiabran::Shiabran>(48000.0f);
    shaped->setParameter(0, 0.5f); // +6 dB
    shaped->setParameter(1, 0.8f);
    shaped->setParameter(2, 0.3f); // the cubic stage at 1.6
    BandPass bp2(0.8f, 48000.0);
    const double boost = std::pow(10.0, 6.0 / 20.0);
    const auto out = runMono(*shaped, in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const double band = bp2.band(in[i]);
        EXPECT_NEAR(out[i], saturation::shapeByMode(band * boost, 1, 1.6) + (in[i] - band), 1e-14) << i;
    }

    // A mode beyond the five passes the band, so the output is the input.
    auto none = probeAt<Shiabran::Shiabran>(48000.0f);
    none->setParameter(2, 3.0f);
    const auto same = runMono(*none, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(same[i], in[i], 1e-15) << i;
}
} // namespace
} // namespace taviromnivar::testing
