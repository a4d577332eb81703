// The loud saturator with its level-following shapers and the harmonic loudener with
// its adaptive harmonic amplitudes, worked frame by frame where the numbers allow.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/Kreng.h"
#include "host/effects/saturation/XZDygreizoark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
struct ShaperConstants
{
    double decay, rate, limit, divisor;
};

// One level-following shaper, as a listener would work it through on paper.
double shaped(double v, double& level, const ShaperConstants& k)
{
    const double square = 2.0 * std::min(1.0, v * v) * level;
    if (level > 0.0) level -= k.decay;
    if (level < 0.0) level += k.decay;
    const double s = std::sin(std::min(1.57079633, std::fabs(v)));
    const double sv = v > 0.0 ? s : -s;
    if (v > sv) level += std::clamp(v - sv, -k.limit, k.limit) * k.rate;
    if (-sv > v) level -= std::clamp(v + sv, -k.limit, k.limit) * k.rate;
    level = std::clamp(level, -1.0, 1.0);
    return sv / (1.0 + std::fabs(level * k.divisor)) + square;
}

// Two frames of 0.5 at 44.1 kHz: the low part is 0.05 both times (each frame updates
// the other of the two lowpass memories), and the second frame already carries the
// level states the first one left.
TEST(XZDygreizoark, TwoFramesOfAHalfScaleInput)
{
    const ShaperConstants low{0.0002364, 0.000243, 0.972, 0.39};
    const ShaperConstants high{0.0005484, 0.000407, 0.972, 0.6};
    const ShaperConstants sum{0.0004716, 0.000326, 0.975, 0.36};
    double levelLow = 0.0, levelHigh = 0.0, levelSum = 0.0;
    std::vector<double> expected;
    for (int frame = 0; frame < 2; ++frame)
    {
        const double a = shaped(0.05, levelLow, low);
        const double b = shaped(0.45, levelHigh, high);
        expected.push_back(std::clamp(shaped(a + b, levelSum, sum), -0.95, 0.95));
    }
    EXPECT_GT(levelSum, 0.0);

    auto fx = fresh<XZDygreizoark::XZDygreizoark>(44100.0f);
    const auto out = runMono(fx, {0.5, 0.5});
    EXPECT_LT(relativeError(out[0], expected[0]), 1e-14) << out[0];
    EXPECT_LT(relativeError(out[1], expected[1]), 1e-14) << out[1];
}

TEST(XZDygreizoark, TheOutputOnlyAttenuatesAndTheLimitHolds)
{
    const std::vector<double> in = {0.1, -0.2, 0.05, 0.3, -0.1};
    auto unity = fresh<XZDygreizoark::XZDygreizoark>(44100.0f);
    auto above = fresh<XZDygreizoark::XZDygreizoark>(44100.0f, {{1, 2.0f}});
    auto half = fresh<XZDygreizoark::XZDygreizoark>(44100.0f, {{1, 0.5f}});
    for (auto* fx : {&unity, &above, &half}) fx->setSeeds(0, 0);
    const auto a = runMono(unity, in);
    EXPECT_EQ(runMono(above, in), a);
    const auto h = runMono(half, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(h[i], a[i] * 0.5);

    auto loud = fresh<XZDygreizoark::XZDygreizoark>(44100.0f, {{0, 1.0f}});
    std::vector<double> big(3000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = 3.0 * std::sin(0.01 * static_cast<double>(i));
    const auto out = runMono(loud, big);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.95);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -0.95);
}

// The weighted harmonics at x = ±0.5, where the Chebyshev polynomials are cosines of
// multiples of π/3: orders 3 and 9 give −1, the others ½.
constexpr double kWeighted[6] = {0.36, 0.10125, -0.0722, -0.1225, -0.0512, 0.045};
double harmonicSum(double sign, double amplitude)
{
    double sum = 0.0;
    for (const double h : kWeighted) sum += amplitude * sign * h;
    return sum;
}

struct KrengCase
{
    const char* what;
    float rate;
    std::vector<double> input;
    std::vector<double> expected;
};

TEST(Kreng, AmplitudesRiseFallAndCascade)
{
    const double S = harmonicSum(1.0, 1.0); // 0.26035
    // The step per frame at 44.1 kHz: 8 × the threshold of the default Nasty (0.2f).
    const double st = (static_cast<double>(0.2f) * 0.05 + 0.05) * 8.0;
    const double a1 = 1.0 - st, a2 = 1.0 - 2.0 * st;
    const double b1 = 1.0 - st / 2.0, b2 = 1.0 - st;
    const KrengCase cases[] = {
        // The 13th harmonic moves by less than the threshold and rises above 1, which
        // lifts every lower order back to 1 with it; then the steady input lets all rise.
        {"steady", 44100.0f, {0.5, 0.5, 0.5}, {S / 2 + 0.5, S + 0.5, S + 0.5}},
        // Alternating signs move every harmonic fast: the amplitudes fall by 0.48 a
        // frame (1, 0.52, 0.04) until the third order goes below 0 and takes all with it.
        {"alternating",
         44100.0f,
         {0.5, -0.5, 0.5, -0.5, 0.5},
         {S / 2 + 0.5, (S - a1 * S) / 2 - 0.5, (a2 * S - a1 * S) / 2 + 0.5, (a2 * S) / 2 - 0.5, 0.5}},
        // At twice the rate the step is halved: 1, 0.76, 0.52, ...
        {"alternating at 88.2 kHz",
         88200.0f,
         {0.5, -0.5, 0.5},
         {S / 2 + 0.5, (S - b1 * S) / 2 - 0.5, (b2 * S - b1 * S) / 2 + 0.5}},
    };
    for (const KrengCase& c : cases)
    {
        auto fx = fresh<Kreng::Kreng>(c.rate, {{0, 1.0f}});
        const auto out = runMono(fx, c.input);
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-15) << c.what << " frame " << i;
    }
}

TEST(Kreng, NoDriveLeavesOnlyHalfTheLastSum)
{
    auto fx = fresh<Kreng::Kreng>(44100.0f, {{0, 1.0f}});
    runMono(fx, {0.5});
    fx.setParameter(0, 0.0f);
    const auto out = runMono(fx, {0.9, -0.3, 0.7});
    EXPECT_NEAR(out[0], harmonicSum(1.0, 1.0) / 2, 1e-15);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 0.0);
}

TEST(Kreng, TheCleanPartIsTheDrivenInput)
{
    // Tiny inputs carry almost no harmonics: the output is the input times the drive,
    // plus the third order's −3x·(−0.36) and the others' linear terms.
    const double linear =
        -3.0 * -0.36 + 5.0 * 0.2025 - 7.0 * -0.1444 + 9.0 * 0.1225 - 11.0 * -0.1024 + 13.0 * 0.09;
    auto fx = fresh<Kreng::Kreng>(44100.0f);
    const auto out = runMono(fx, {1e-6, 1e-6});
    const double x = 1e-6 * static_cast<double>(0.2f);
    EXPECT_LT(relativeError(out[1], x + linear * x), 1e-9);
}
} // namespace
} // namespace taviromnivar::testing
