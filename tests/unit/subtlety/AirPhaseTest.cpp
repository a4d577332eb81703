// The loudness-dependent air delays, the phase rotator and the peak re-expander.
#include "AllSubtletyEffects.h"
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
double peak(const std::vector<double>& v)
{
    double p = 0.0;
    for (double x : v) p = std::max(p, std::fabs(x));
    return p;
}

TEST(AirDelayStage, TheFirstWriteIsAtPositionOneAndReadsStayInsideTheRing)
{
    subtlety::airDelayStage<90> stage;
    stage.step(0.1, false);
    EXPECT_EQ(stage.ring[1], 0.1);
    EXPECT_EQ(stage.ring[0], 0.0);
    EXPECT_EQ(stage.position, 2);
    for (int i = 0; i < 200; ++i) stage.step(0.2, false);
    EXPECT_GE(stage.position, 0);
    EXPECT_LT(stage.position, 90);

    // A capped pressure of 1 reads the whole ring back, the write itself included.
    subtlety::airDelayStage<256> capped;
    capped.pressure = 5.0;
    EXPECT_EQ(capped.step(0.3, true), 0.3);
    EXPECT_EQ(capped.pressure, 1.0);
    EXPECT_TRUE(std::isnan(capped.step(std::numeric_limits<double>::quiet_NaN(), true)));
    EXPECT_EQ(capped.pressure, 1.0); // a NaN pressure becomes 1
    subtlety::airDelayStage<90> open;
    open.step(std::numeric_limits<double>::infinity(), false);
    EXPECT_EQ(open.pressure, 0.0); // without the cap it starts again from no delay
}

// The paired capped stage gives each lane the bits the single capped stage gives its
// channel, through every kind of sample in one lane only (its delay read by truncation
// and a mask, its restart left out).
TEST(AirDelayStage, ThePairGivesEachLaneTheSingleCappedStage)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double kinds[] = {
        0.0, -0.0, 1e-300, -3.0, 2.5, 0.75, -1.9, 1e300, -inf, inf, std::numeric_limits<double>::quiet_NaN(),
        0.3, -0.6, 7.0};
    subtlety::airDelayStage<256> left;
    subtlety::airDelayStage<256> right;
    subtlety::airDelayStagePair<256> pair;
    StereoPair pressure = pair.pressure;
    int32 position = pair.position;
    for (int n = 0; n < 3000; ++n)
    {
        const double l = kinds[static_cast<std::size_t>(n) % std::size(kinds)] * (n % 3 == 0 ? 1.0 : 0.01);
        const double r = std::sin(0.37 * static_cast<double>(n)) * 3.0;
        const StereoPair w = pair.step(n % 2 == 0 ? pairOf(l, r) : pairOf(r, l), pressure, position);
        const double wl = left.step(n % 2 == 0 ? l : r, true);
        const double wr = right.step(n % 2 == 0 ? r : l, true);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(w[0]), std::bit_cast<std::uint64_t>(wl)) << n;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(w[1]), std::bit_cast<std::uint64_t>(wr)) << n;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(pressure[0]), std::bit_cast<std::uint64_t>(left.pressure))
            << n;
        EXPECT_EQ(position, left.position) << n;
    }
}

// Fliboudror's drive takes two frames at once in the wide lanes and one in the pairs:
// both give the same bits in blocks that end anywhere in a chunk, in either operation,
// with a non-number in one channel only.
template <typename T> void expectFliboudrorLanesAgree()
{
    expectLanesAgree<Fliboudror::Fliboudror, T>([](auto& fx) { fx.setParameter(0, 0.8f); });
}

TEST(Fliboudror, TheWideLanesGiveWhatThePairsGive)
{
    expectFliboudrorLanesAgree<float>();
    expectFliboudrorLanesAgree<double>();
}

TEST(Gobasvylm, TheDefaultScaleAndTheClampAtTheTopLevel)
{
    // At the top level every input above about 0.296 is clamped before the delays.
    Seeded<Gobasvylm::Gobasvylm> top;
    top.setParameter(0, 1.0f);
    const std::vector<double> loud = noise(3000, 11u);
    EXPECT_LE(peak(runDouble(top, loud, loud).left), 0.222 / 0.75 + 1e-12);

    // The output is a blend of earlier inputs, never louder than they were.
    Seeded<Gobasvylm::Gobasvylm> fx;
    const std::vector<double> in = testSignal(3000);
    const Stereo<double> out = runDouble(fx, in, in);
    EXPECT_LE(peak(out.left), peak(in) + 1e-12);
    // Full scale is quiet at the default level: the delay is a fraction of a sample.
    for (std::size_t i = 10; i < in.size(); ++i) EXPECT_NEAR(out.left[i], in[i], 0.2) << i;
}

TEST(Gobasvylm, LoudSamplesArriveLaterThanQuietOnes)
{
    Seeded<Gobasvylm::Gobasvylm> loud;
    loud.setParameter(0, 1.0f);
    std::vector<double> step(8, 0.0);
    for (std::size_t i = 4; i < step.size(); ++i) step[i] = 0.25;
    const Stereo<double> a = runDouble(loud, step, step);
    EXPECT_LT(std::fabs(a.left[4]), 0.01); // still reading from before the step

    Seeded<Gobasvylm::Gobasvylm> quiet;
    quiet.setParameter(0, 1.0f);
    for (double& v : step) v *= 0.004;
    const Stereo<double> b = runDouble(quiet, step, step);
    EXPECT_NEAR(b.left[4], 0.001, 1e-4); // only a few hundredths of a position late
}

TEST(Gobasvylm, ALevelTypedFarBelowTheRangePassesTheInput)
{
    Seeded<Gobasvylm::Gobasvylm> fx;
    float value = 0.0f;
    ASSERT_TRUE(fx.parameterTextToValue(0, "-9000", &value));
    fx.setParameter(0, value);
    const std::vector<double> in = testSignal(200);
    const Stereo<double> out = runDouble(fx, in, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out.left[i], in[i], 1e-9) << i;
}

TEST(Gobasvylm, ANonNumberLeavesEveryLaterSampleFinite)
{
    for (const float level : {0.0f, 0.5f, 1.0f})
    {
        Seeded<Gobasvylm::Gobasvylm> fx;
        fx.setParameter(0, level);
        std::vector<double> in = testSignal(300);
        in[50] = std::numeric_limits<double>::quiet_NaN();
        in[51] = -std::numeric_limits<double>::infinity();
        const Stereo<double> out = runDouble(fx, in, in);
        for (std::size_t i = 60; i < in.size(); ++i) EXPECT_TRUE(std::isfinite(out.left[i])) << i;
    }
}

TEST(Fliboudror, SmallSignalsLeaveLouderAndTheSaturationStaysBelowOne)
{
    Seeded<Fliboudror::Fliboudror> fx;
    const Stereo<double> small = runDouble(fx, constant(10, 0.001, -0.001));
    EXPECT_NEAR(small.left.back(), 0.9239 * 1.2 * 0.001, 1e-9);
    EXPECT_NEAR(small.right.back(), -0.9239 * 1.2 * 0.001, 1e-9);

    for (const float more : {0.0f, 0.5f, 1.0f})
    {
        Seeded<Fliboudror::Fliboudror> hot;
        hot.setParameter(0, more);
        std::vector<double> in = noise(4000, 3u);
        for (double& v : in) v *= 4.0;
        EXPECT_LE(peak(runDouble(hot, in, in).left), 0.99976) << more;
    }
    Seeded<Fliboudror::Fliboudror> pinned;
    EXPECT_NEAR(runDouble(pinned, constant(50, 5.0, 5.0)).left.back(), 0.99546, 1e-5);
}

TEST(Fliboudror, ANonNumberPassesOnceTheRingHasBeenRefilled)
{
    Seeded<Fliboudror::Fliboudror> fx;
    fx.setParameter(0, 0.7f);
    std::vector<double> in = testSignal(900);
    in[30] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(fx, in, in);
    for (std::size_t i = 30 + 257; i < in.size(); ++i) EXPECT_TRUE(std::isfinite(out.left[i])) << i;
}

struct RotatorProbe : Seeded<LehakKvameind::LehakKvameind>
{
    int32 length() const { return allpassLength; }
};

TEST(LehakKvameind, AtTheBottomOfTheControlTheLoopPassesDcAndRaisesTheTop)
{
    RotatorProbe dc;
    // The way back from the sine domain is close to, not exactly, the inverse.
    EXPECT_NEAR(runDouble(dc, constant(200, 0.01, -0.01)).left.back(), 0.01, 2e-5);
    EXPECT_EQ(dc.length(), 0);

    RotatorProbe top;
    std::vector<double> alternating(200);
    for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 == 0 ? 0.001 : -0.001;
    const Stereo<double> out = runDouble(top, alternating, alternating);
    const double g = 0.6180339887498949;
    EXPECT_NEAR(std::fabs(out.left.back()) / 0.001, (1.0 + g) / (1.0 - g), 5e-3);
}

TEST(LehakKvameind, TheAllpassKeepsTheEnergyOfQuietSignals)
{
    for (const float rotation : {0.5f, 1.0f})
    {
        auto fx = makeAt<RotatorProbe>(44100.0f, {{0, rotation}});
        std::vector<double> in = noise(40000, 9u);
        for (double& v : in) v *= 0.01;
        const Stereo<double> out = runDouble(*fx, in, in);
        // Past the first two passes through the longest delay, white noise in gives white
        // noise of the same power out.
        double inEnergy = 0.0;
        double outEnergy = 0.0;
        for (std::size_t i = 3002; i < in.size(); ++i)
        {
            inEnergy += in[i] * in[i];
            outEnergy += out.left[i] * out.left[i];
        }
        EXPECT_NEAR(outEnergy / inEnergy, 1.0, 0.03) << rotation;
    }
}

TEST(LehakKvameind, TheLengthJumpsAtFirstThenGlidesOneSamplePerFrame)
{
    auto fx = makeAt<RotatorProbe>(44100.0f, {{0, 1.0f}});
    runDouble(*fx, testSignal(10));
    EXPECT_EQ(fx->length(), 1501);
    fx->setParameter(0, 0.9f);
    runDouble(*fx, testSignal(100));
    EXPECT_EQ(fx->length(), 1401);
    runDouble(*fx, testSignal(400));
    EXPECT_EQ(fx->length(), 1094);
    fx->setParameter(0, 0.5f);
    runDouble(*fx, testSignal(1000));
    EXPECT_EQ(fx->length(), 187);
}

TEST(LehakKvameind, TypedControlsOutsideTheRangeKeepTheLengthInsideTheBuffers)
{
    for (const float rotation : {2.0f, 50.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        auto fx = makeAt<RotatorProbe>(44100.0f, {{0, rotation}});
        const Stereo<double> out = runDouble(*fx, testSignal(3000));
        EXPECT_GE(fx->length(), 0);
        EXPECT_LE(fx->length(), 1501);
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v)) << rotation;
    }
}

TEST(LehakKvameind, DryWetZeroGivesTheGuardedInputAndANonNumberDoesNotCircleForGood)
{
    RotatorProbe dry;
    dry.setParameter(1, 0.0f);
    const std::vector<double> in = testSignal(100);
    EXPECT_EQ(runDouble(dry, in, in).left, in);

    auto fx = makeAt<RotatorProbe>(44100.0f, {{0, 0.5f}});
    std::vector<double> bad = testSignal(2000);
    bad[5] = std::numeric_limits<double>::quiet_NaN();
    const Stereo<double> out = runDouble(*fx, bad, bad);
    for (std::size_t i = 6; i < bad.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i])) << i;
}

TEST(Jiasiask, TheDefaultsPullSamplesByASineOfTheirOwnMagnitude)
{
    const struct
    {
        double in, out;
    } cases[] = {{0.1, 0.099119}, {0.5, 0.439135}, {0.8, 0.758621}, {1.0, 1.110630}, {2.0, 1.801583}};
    for (const auto& c : cases)
    {
        Seeded<Jiasiask::Jiasiask> fx;
        const Stereo<double> out = runDouble(fx, constant(1, c.in, -c.in));
        EXPECT_NEAR(out.left[0], c.out, 5e-7) << c.in;
        EXPECT_NEAR(out.right[0], -c.out, 5e-7) << c.in;
    }
}

TEST(Jiasiask, DepthLevelAndMix)
{
    const auto run = [](float depth, float level, float wet, double x)
    {
        Seeded<Jiasiask::Jiasiask> fx;
        fx.setParameter(0, depth);
        fx.setParameter(1, level);
        fx.setParameter(2, wet);
        return runDouble(fx, constant(1, x, x)).left[0];
    };
    EXPECT_EQ(run(0.0f, 1.0f, 1.0f, 0.7), 0.7);
    EXPECT_EQ(run(0.0f, 0.5f, 1.0f, 0.7), 0.35);
    EXPECT_EQ(run(0.0f, 2.0f, 1.0f, 0.7), 0.7); // above 1 the level does nothing
    EXPECT_EQ(run(0.5f, 1.0f, 0.0f, 0.7), 0.7);
    EXPECT_NEAR(run(0.5f, 1.0f, 0.5f, 0.5), 0.5 * 0.5 + 0.5 * 0.439135, 5e-7);
}
} // namespace
} // namespace taviromnivar::testing
