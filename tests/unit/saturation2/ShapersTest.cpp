// The console colour's sag window, mix and trim; the waveshaper bank's passes and
// depths; the voice clip softener's hand-over to the dry input and its limit.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/Dwelm.h"
#include "host/effects/saturation/JLudwarkShianeskHork.h"
#include "host/effects/saturation/Svaelt4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
class SagProbe : public Probe<Svaelt4::Svaelt4>
{
public:
    double sagControlL() const { return stateL.sagControl; }
};

struct WindowCase
{
    float rate;
    float frequency;
    int window;
};

// One loud frame enters the running average and leaves it exactly one window later.
TEST(Svaelt4, TheSagAveragesOverItsWindow)
{
    const WindowCase cases[] = {
        {44100.0f, 0.54f, 79}, {48000.0f, 0.54f, 86},   {96000.0f, 0.54f, 173},  {44100.0f, 1.0f, 940},
        {44100.0f, 0.0f, 1},   {192000.0f, 1.0f, 4092}, {240000.0f, 1.0f, 4880},
    };
    for (const WindowCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.frequency));
        SagProbe fx;
        fx.sampleRate = c.rate;
        fx.setParameter(2, 1.0f); // Power Sag: each frame adds |x| × 15.0001 / window
        fx.setParameter(3, c.frequency);
        fx.setSeeds(0, 0);
        runMono(fx, std::vector<double>(10, 0.0));
        runMono(fx, {0.01 * c.window});
        const double raised = fx.sagControlL();
        EXPECT_NEAR(raised, 0.01 * 15.0001 - 0.000001, 1e-12);
        std::vector<double> trace;
        for (int i = 0; i < c.window; ++i)
        {
            runMono(fx, {0.0});
            trace.push_back(fx.sagControlL());
        }
        // Held, less the small bleed, until the frame that takes it out again.
        if (c.window >= 2)
        {
            EXPECT_NEAR(trace[static_cast<std::size_t>(c.window) - 2], raised - 0.000001 * (c.window - 1),
                        1e-12);
        }
        EXPECT_EQ(trace.back(), 0.0);
    }
}

TEST(Svaelt4, MixAndTrim)
{
    std::vector<double> in(400);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.8 * std::sin(0.05 * static_cast<double>(i));

    auto dry = fresh<Svaelt4::Svaelt4>(44100.0f, {{5, 0.0f}});
    dry.setSeeds(0, 0);
    EXPECT_EQ(runMono(dry, in), in);

    auto full = fresh<Svaelt4::Svaelt4>(44100.0f, {{4, 1.0f}});
    auto half = fresh<Svaelt4::Svaelt4>(44100.0f, {{4, 0.5f}});
    full.setSeeds(0, 0);
    half.setSeeds(0, 0);
    const auto a = runMono(full, in);
    const auto b = runMono(half, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(b[i], a[i] * 0.5) << i;
}

TEST(Svaelt4, LoudInputDrivesTheAverageToOneAndNoFurther)
{
    SagProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(2, 1.0f);
    std::vector<double> loud(2000);
    for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = std::sin(0.02 * static_cast<double>(i));
    std::vector<double> out;
    double highest = 0.0;
    for (const double x : loud)
    {
        out.push_back(runMono(fx, {x})[0]);
        ASSERT_GE(fx.sagControlL(), 0.0);
        ASSERT_LE(fx.sagControlL(), 1.0);
        highest = std::max(highest, fx.sagControlL());
    }
    EXPECT_EQ(highest, 1.0);
    for (const double v : out) ASSERT_TRUE(std::isfinite(v));
}

constexpr double kQuarter = 1.57079633;

double dwelmPass(double x, double z)
{
    if (z > 0.0) return std::sin(std::clamp(x * kQuarter, -kQuarter, kQuarter)) * z + (1.0 - z) * x;
    if (z < 0.0)
    {
        const double c = std::fabs(x) * kQuarter > kQuarter ? 1.0 : 1.0 - std::cos(std::fabs(x) * kQuarter);
        if (x > 0.0) x = x * (z + 1.0) - c * z * kQuarter;
        if (x < 0.0) x = c * z * kQuarter + x * (z + 1.0);
    }
    return x;
}

struct DwelmCase
{
    float value;
    double z;   // the depth after the signed squarings
    int passes; // how many times it is applied
};

TEST(Dwelm, PassesAndDepthFollowTheControl)
{
    const auto from = [](float v, int squarings)
    {
        double z = static_cast<double>(v) * 2.0 - 1.0;
        for (int i = 0; i < squarings; ++i) z *= std::fabs(z);
        return z;
    };
    const DwelmCase cases[] = {
        {0.5f, 0.0, 1},
        {1.0f, 1.0, 5},
        {0.0f, -1.0, 5},
        {0.875f, std::pow(0.75, 4), 4},
        {0.9f, from(0.9f, 3), 5}, // about 0.8⁸: deeper squaring, so shallower than 0.875
        {0.75f, 0.0625, 3},
        {0.625f, std::pow(0.25, 4), 2},
        {0.25f, -std::pow(0.5, 4), 3},
    };
    for (const DwelmCase& c : cases)
        for (const double input : {0.5, -0.8, 1.7})
        {
            auto fx = fresh<Dwelm::Dwelm>(44100.0f, {{0, c.value}});
            double expected = input;
            for (int i = 0; i < c.passes; ++i) expected = dwelmPass(expected, c.z);
            EXPECT_EQ(runMono(fx, {input})[0], expected) << c.value << " on " << input;
        }
    EXPECT_LT(from(0.9f, 3), std::pow(0.75, 4));
}

TEST(Dwelm, TheEndsOfTheControl)
{
    // All the way down, the cosine passes replace the sample: loud ones end past full
    // scale at the quarter turn, exact silence stays silent.
    auto down = fresh<Dwelm::Dwelm>(44100.0f, {{0, 0.0f}});
    down.setSeeds(0, 0);
    const auto out = runMono(down, {2.0, -3.0, 0.0});
    EXPECT_EQ(out[0], kQuarter);
    EXPECT_EQ(out[1], -kQuarter);
    EXPECT_EQ(out[2], 0.0);
    // A typed value far beyond the control still processes a block at once.
    auto beyond = fresh<Dwelm::Dwelm>(44100.0f, {{0, 1e30f}});
    runMono(beyond, {0.5});
}

TEST(JLudwarkShianeskHork, ALoudInputGoesOutAsTheHighpassedDryInput)
{
    for (const float rate : {44100.0f, 88200.0f})
    {
        auto fx = fresh<JLudwarkShianeskHork::JLudwarkShianeskHork>(rate);
        auto asFloat = fresh<JLudwarkShianeskHork::JLudwarkShianeskHork>(rate);
        const double corner = static_cast<double>(0.42f) * 0.42f * 0.42f * 2070.0 + 30.0;
        const double iir = corner / 8000.0 / (rate * 2.2675736961451248e-05);
        const double keep = 1.0 - iir;
        // Each frame updates the other of two memories: A, B, A.
        // The limit of 0.98 takes what lies beyond it (at 88.2 kHz the first frames do).
        const std::vector<double> expected = {std::min(0.98, 1.0 - iir), std::min(0.98, 1.0 - iir),
                                              std::min(0.98, 1.0 - (iir * keep + iir))};
        const auto out = runMono(fx, {1.0, 1.0, 1.0});
        const auto f = runConstant<float>(asFloat, 3, 1.0f, 1.0f);
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(out[i], expected[i], 1e-15) << rate << " frame " << i;
            // No dither reaches the output: the blend gives the corrected signal no share.
            EXPECT_EQ(f.left[i], static_cast<float>(out[i])) << rate << " frame " << i;
        }
    }
}

TEST(JLudwarkShianeskHork, EachChannelClipsOnItsOwn)
{
    // One channel clipping hard while the other stays quiet: beside each other each
    // gives, in both operations, what it gives beside itself, to the bit.
    std::vector<double> loud(600);
    std::vector<double> quiet(600);
    for (std::size_t i = 0; i < loud.size(); ++i)
    {
        loud[i] = (i % 3 == 0 ? 5.0 : -4.0) * std::sin(0.3 * static_cast<double>(i + 1));
        quiet[i] = 0.1 * std::sin(0.05 * static_cast<double>(i) + 0.01);
    }
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const auto compare = [&]<typename T>(std::type_identity<T>)
    {
        const std::vector<T> a(loud.begin(), loud.end());
        const std::vector<T> b(quiet.begin(), quiet.end());
        auto mixedFx = fresh<JLudwarkShianeskHork::JLudwarkShianeskHork>(44100.0f);
        auto leftFx = fresh<JLudwarkShianeskHork::JLudwarkShianeskHork>(44100.0f);
        auto rightFx = fresh<JLudwarkShianeskHork::JLudwarkShianeskHork>(44100.0f);
        for (auto* fx : {&mixedFx, &leftFx, &rightFx}) fx->setSeeds(2000000000u, 3000000000u);
        const auto mixed = runInPlace<T>(mixedFx, a, b);
        const auto leftAlone = runInPlace<T>(leftFx, a, a);
        const auto rightAlone = runInPlace<T>(rightFx, b, b);
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            ASSERT_EQ(bits(mixed.left[i]), bits(leftAlone.left[i])) << i;
            ASSERT_EQ(bits(mixed.right[i]), bits(rightAlone.right[i])) << i;
        }
    };
    compare(std::type_identity<double>{});
    compare(std::type_identity<float>{});
}

class ClipProbe : public Probe<JLudwarkShianeskHork::JLudwarkShianeskHork>
{
public:
    double clipAmountL() const { return stateL.clipAmount; }
};

TEST(JLudwarkShianeskHork, ClipActivityAndTheOutputLimit)
{
    // Silence fires no clip test and stays at the level of the guard's values.
    ClipProbe silent;
    silent.sampleRate = 44100.0f;
    const auto quiet = runConstant<double>(silent, 500, 0.0, 0.0);
    EXPECT_EQ(silent.clipAmountL(), 0.0);
    for (const double v : quiet.left) ASSERT_LT(std::fabs(v), 1e-7);

    // A held full-scale input keeps firing: from a fresh start the activity reaches 1
    // within four frames and stays there.
    ClipProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(0, 1.0f);
    runConstant<double>(fx, 3, 1.0, 1.0);
    EXPECT_LT(fx.clipAmountL(), 1.0);
    runConstant<double>(fx, 1, 1.0, 1.0);
    EXPECT_EQ(fx.clipAmountL(), 1.0);
    runConstant<double>(fx, 100, 1.0, 1.0);
    EXPECT_EQ(fx.clipAmountL(), 1.0);

    std::vector<double> wild(3000);
    for (std::size_t i = 0; i < wild.size(); ++i) wild[i] = (i % 3 == 0 ? 5.0 : -4.0) * std::sin(0.3 * i);
    const auto out = runInPlace<double>(fx, wild, wild);
    const auto f = runInPlace<float>(fx, std::vector<float>(wild.begin(), wild.end()),
                                     std::vector<float>(wild.begin(), wild.end()));
    for (std::size_t i = 0; i < wild.size(); ++i)
    {
        ASSERT_LE(std::fabs(out.left[i]), 0.98);
        ASSERT_LE(std::fabs(f.left[i]), 0.98f);
    }
}
} // namespace
} // namespace taviromnivar::testing
