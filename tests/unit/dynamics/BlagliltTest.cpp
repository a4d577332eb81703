#include "host/effects/dynamics/Blaglilt4.h"
#include "host/effects/dynamics/Blaglilt5.h"
#include "host/effects/dynamics/Blaglilt6.h"
#include "host/effects/dynamics/HytSvaerk.h"
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace taviromnivar::testing
{
namespace
{
using dynamics::GainPair;

TEST(BlagliltGainComputer, FallsAboveTheThresholdAndRecoversBelowIt)
{
    GainPair pair;
    // Above: N = sqrt(10000) = 100, V = (99 * 1 + max(0.5 / 1, 0.5)) / 100.
    EXPECT_DOUBLE_EQ(dynamics::gainComputerStep(pair, 1.0, 0.5, 2.0, 3.0), (99.0 + 0.5) / 100.0);
    EXPECT_DOUBLE_EQ(pair.gainSpeed, (2.0 + 9999.0 * 10000.0 + 3.0) / 10000.0);
    // Below: N = S^2, V moves toward 1.
    GainPair low{2.0, 0.5};
    EXPECT_DOUBLE_EQ(dynamics::gainComputerStep(low, 0.1, 0.5, 1.0, 0.0), (3.0 * 0.5 + 1.0) / 4.0);
    EXPECT_DOUBLE_EQ(low.gainSpeed, (0.1 + 1.0 * 2.0) / 2.0);
    // A tiny level would give t ÷ s far above t: the larger, t ÷ s, is the target.
    GainPair small{4.0, 1.0};
    EXPECT_DOUBLE_EQ(dynamics::gainComputerStep(small, 0.8, 0.5, 0.0, 0.0), (1.0 + 0.625) / 2.0);
}

// A speed below 1 (a fast setting at a high rate) must not carry the value past its
// target: it steps onto it at most, in the single and the paired form alike.
TEST(BlagliltGainComputer, ASpeedBelowOneStepsTheValueAtMostOntoItsTarget)
{
    struct Case
    {
        double speed;
        double value;
        double level;
        double target;
    };
    const double t = 0.5;
    const Case cases[] = {
        {0.3, 0.6, 0.1, 1.0}, // recovering toward 1
        {0.7, 0.2, 0.1, 1.0},
        {0.3, 1.0, 2.0, 0.5}, // falling toward t over the level, here t
        {0.8, 0.9, 0.6, t / 0.6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        GainPair pair{c.speed, c.value};
        const double v = dynamics::gainComputerStep(pair, c.level, t, 0.1, 0.1);
        EXPECT_GE(v, std::min(c.value, c.target));
        EXPECT_LE(v, std::max(c.value, c.target));
        StereoPair speed = pairOf(c.speed, c.speed);
        StereoPair value = pairOf(c.value, c.value);
        const StereoPair paired =
            dynamics::gainComputerPairStep(speed, value, pairOf(c.level, c.level), t, 0.1, 0.1);
        EXPECT_EQ(paired[0], v);
        EXPECT_EQ(speed[0], pair.gainSpeed);
    }
}

TEST(Blaglilt4, AtItsDefaultsAHalfLevelComesOutAsItsSine)
{
    Seeded<Blaglilt4::Blaglilt4> fx(44100.0f);
    const Stereo<double> out = runDouble(fx, constant(64, 0.5));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(out.left[i], std::sin(0.5)) << i;
        EXPECT_DOUBLE_EQ(out.right[i], std::sin(0.5)) << i;
    }
}

TEST(Blaglilt4, OutputsStayWithinUnityAndSaturateToExactlyOne)
{
    Seeded<Blaglilt4::Blaglilt4> fx(48000.0f);
    fx.setParameter(3, 8.0f); // a typed output gain far above unity
    const Stereo<double> out = runDouble(fx, constant(32, 0.5, -0.5));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_EQ(out.left[i], 1.0) << i;
        EXPECT_EQ(out.right[i], -1.0) << i;
    }
    Seeded<Blaglilt4::Blaglilt4> pressed(48000.0f);
    pressed.setParameter(0, 1.0f);
    for (double v : runDouble(pressed, noise(2000, 7)).left) EXPECT_LE(std::fabs(v), 1.0);
}

TEST(Blaglilt4, PressureBringsLoudPassagesDown)
{
    Seeded<Blaglilt4::Blaglilt4> fx(44100.0f);
    fx.setParameter(0, 0.8f);
    const Stereo<double> out = runDouble(fx, constant(20000, 0.9));
    // t = 0.24, makeup ≈ 4.17: the steady output is well below a fully driven sine.
    EXPECT_LT(std::fabs(out.left.back()), 0.9);
    EXPECT_GT(std::fabs(out.left.back()), 0.05);
}

TEST(Blaglilt5, AtUnityMixTheOutputLagsTheInputByOneFrame)
{
    Seeded<Blaglilt5::Blaglilt5> fx(48000.0f);
    fx.setParameter(4, 0.5f); // g0 = 1
    const Stereo<double> out = runDouble(fx, constant(8, 0.25, -0.25));
    EXPECT_EQ(out.left[0], 0.0);
    EXPECT_EQ(out.right[0], 0.0);
    // At 48 kHz both filters are skipped and, below the threshold, the gain stays 1.
    EXPECT_NEAR(out.left[1], 0.25, 1e-12);
    EXPECT_NEAR(out.right[1], -0.25, 1e-12);
}

TEST(Blaglilt5, TheLowpassStagesRunOnlyBelowTheirFrequencyLimits)
{
    struct RateCase
    {
        float rate;
        bool smoothed;
    };
    // An alternating input is untouched when both filters are skipped.
    for (const RateCase c : {RateCase{48000.0f, false}, RateCase{96000.0f, true}, RateCase{48005.0f, true}})
    {
        SCOPED_TRACE(c.rate);
        Seeded<Blaglilt5::Blaglilt5> fx(c.rate);
        std::vector<double> in(64);
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = i % 2 == 0 ? 0.2 : -0.2;
        const Stereo<double> out = runDouble(fx, in);
        EXPECT_EQ(std::fabs(out.left[40] - in[39]) > 1e-6, c.smoothed);
    }
}

TEST(Blaglilt5, TheClipperHoldsLoudSignalsBelowUnity)
{
    Seeded<Blaglilt5::Blaglilt5> fx(44100.0f);
    fx.setParameter(4, 1.0f); // g0 = 4
    const Stereo<double> out = runDouble(fx, noise(4000, 3));
    for (double v : out.left) EXPECT_LT(std::fabs(v), 1.0);
}

TEST(Blaglilt6, WithRatioZeroTheInputPassesWhileTheGainComputerRuns)
{
    Seeded<Blaglilt6::Blaglilt6> fx(44100.0f);
    fx.setParameter(1, 0.0f);
    fx.setParameter(0, 1.0f);
    const Stereo<double> in = {noise(256, 5), noise(256, 9)};
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_EQ(out.left[i], in.left[i]);
        EXPECT_EQ(out.right[i], in.right[i]);
    }
}

TEST(Blaglilt6, TypedCompresValuesThatWouldZeroItsDivisorsStayFinite)
{
    for (const float c : {-1.0f, static_cast<float>(1.0 / 0.9), 3.0f})
    {
        SCOPED_TRACE(c);
        Seeded<Blaglilt6::Blaglilt6> fx(44100.0f);
        fx.setParameter(0, c);
        for (double v : runDouble(fx, noise(2000, 11)).left) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(Blaglilt, ANonFiniteSampleDoesNotStickInTheGainComputer)
{
    auto check = [](TavirOmnivarBase& fx)
    {
        std::vector<double> in(400, 0.3);
        in[3] = std::numeric_limits<double>::quiet_NaN();
        in[9] = std::numeric_limits<double>::infinity();
        const Stereo<double> out = runDouble(fx, in);
        for (std::size_t i = 20; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i])) << i;
    };
    Seeded<Blaglilt4::Blaglilt4> a(44100.0f);
    Seeded<Blaglilt5::Blaglilt5> b(44100.0f);
    Seeded<Blaglilt6::Blaglilt6> c(44100.0f);
    Seeded<HytSvaerk::HytSvaerk> d(44100.0f);
    check(a);
    check(b);
    check(c);
    check(d);
}

TEST(HytSvaerk, TheNoiseSequenceIsSharedAndSeparatePerOperation)
{
    std::atomic<int32> counter{0};
    // counter 1: k = 1 throughout; counter 2: 4, 16, 256, 256 % 1709 = 256, 256^2 % 173, ...
    EXPECT_DOUBLE_EQ(dynamics::nextNoise(counter), 1e-8 * 1e-8);
    EXPECT_EQ(counter.load(), 1);
    int32 k = 4 % 170003;
    k = (k * k) % 17011;
    k = (k * k) % 1709;
    k = (k * k) % 173;
    k = (k * k) % 17;
    EXPECT_DOUBLE_EQ(dynamics::nextNoise(counter), k * 1e-8 * 1e-8);
    std::atomic<int32> wrap{1700021};
    dynamics::nextNoise(wrap);
    EXPECT_EQ(wrap.load(), 1);
    std::atomic<int32> big{1700000};
    for (int i = 0; i < 100; ++i)
    {
        const double n = dynamics::nextNoise(big);
        ASSERT_GE(n, 0.0);
        ASSERT_LE(n, 1.6000001e-15);
    }

    // The float operation leaves the double operation's counters alone.
    const int32 before = HytSvaerk::HytSvaerk::doubleCounters.left.load();
    Seeded<HytSvaerk::HytSvaerk> fx(44100.0f);
    runFloat(fx, std::vector<float>(10, 0.1f), std::vector<float>(10, 0.1f));
    EXPECT_EQ(HytSvaerk::HytSvaerk::doubleCounters.left.load(), before);
    runDouble(fx, constant(10, 0.1));
    EXPECT_EQ(HytSvaerk::HytSvaerk::doubleCounters.left.load(), before + 10);
}

// The noise as the chain of squares and remainders states it, for a counter value.
double chainedNoise(int32 counter)
{
    const auto square = [](int32 k)
    { return static_cast<int32>(static_cast<uint32>(k) * static_cast<uint32>(k)); };
    int32 k = square((counter % 1700021) + 1) % 170003;
    k = square(k) % 17011;
    k = square(k) % 1709;
    k = square(k) % 173;
    k = square(k) % 17;
    return static_cast<double>(k) * 1e-8 * 1e-8;
}

TEST(HytSvaerk, TheNoiseMatchesTheWholeChainForEveryCounter)
{
    // Every counter gives one of the values -1700019..1700021 before it is squared, so
    // these counters and a few far ones reach every case there is; the bits must agree.
    std::vector<int32> counters;
    for (int32 c = -1700020; c <= 1700020; ++c) counters.push_back(c);
    for (int32 c :
         {std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max(), -123456789, 987654321})
        counters.push_back(c);
    for (const int32 c : counters)
    {
        std::atomic<int32> counter{c};
        const double n = dynamics::nextNoise(counter);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(n), std::bit_cast<std::uint64_t>(chainedNoise(c))) << c;
        ASSERT_EQ(counter.load(), (c % 1700021) + 1) << c;
    }
}

TEST(HytSvaerk, OutputZeroAtFullWetIsSilentAndIntensityZeroTrimsSlightly)
{
    Seeded<HytSvaerk::HytSvaerk> mute(44100.0f);
    mute.setParameter(2, 0.0f);
    for (double v : runDouble(mute, noise(200, 2)).left) EXPECT_EQ(v, 0.0);

    Seeded<HytSvaerk::HytSvaerk> fx(44100.0f);
    const Stereo<double> out = runDouble(fx, constant(4000, 0.01));
    // t = 1.001: the gain values stay at 1, and g0 = sqrt(makeup) ≈ 0.99991 trims.
    const double u = std::sqrt(1.0 / 1.001);
    const double g0 = std::sqrt(std::sqrt((std::sqrt(u) + u) * 0.5));
    const double makeup = g0 * g0;
    EXPECT_NEAR(out.left.back(), 0.01 * makeup * g0, 1e-12);
    EXPECT_LT(out.left.back(), 0.01);
}
// Its recovery and floor rate are divided by the rate, so with Speed at the top the gain
// computers run below a speed of 1 from about 88 kHz on: the output must stay finite and
// as loud as at 44.1 kHz, not swing further with the rate. At the top of Speed the gain
// follows the level from sample to sample, and a loud sample after a quiet one passes at
// the full make-up: that, on input within full scale, is as loud as it gets at 44.1 kHz.
TEST(HytSvaerk, AtTheTopOfIntensityAndSpeedEveryHostRateStaysAsLoudAsAt44k)
{
    const HostSetting top{1.0f};
    const double u = std::sqrt(1.0 / 0.001);
    const double makeup = std::sqrt((std::sqrt(u) + u) * 0.5);
    const double reference = std::max(noiseThenSilence("HytSvaerk", 44100.0f, top, 0.5, 0.5).peak, makeup);
    for (const float rate : kHostRates)
    {
        SCOPED_TRACE(rate);
        const NoiseThenSilence out = noiseThenSilence("HytSvaerk", rate, top, 0.5, 0.5);
        EXPECT_TRUE(out.finite);
        if (!out.finite) continue;
        EXPECT_LE(decibels(out.peak), decibels(reference) + 1.0);
        EXPECT_LT(decibels(out.endRms), -200.0);
    }
}

// The kept sine must be the library's sine of every argument, bit for bit: a repeat gives
// the kept value, while a zero of the other sign or another NaN is a new argument.
TEST(HeldSine, GivesTheLibrarysSineOfEveryArgument)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double otherNan = std::bit_cast<double>(std::bit_cast<std::uint64_t>(nan) | 1u);
    const double arguments[] = {0.0,  0.0,  -0.0, -0.0,  1.0, 1.0, 1.0000000000000002,
                                1.0,  -0.0, 0.0,  1e300, nan, nan, otherNan,
                                -nan, 0.5,  0.5,  4.0,   -4.0};
    dynamics::HeldSine held;
    for (const double x : arguments)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(held(x)), std::bit_cast<std::uint64_t>(std::sin(x))) << x;
}
} // namespace
} // namespace taviromnivar::testing
