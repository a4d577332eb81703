#include "host/effects/ambience/GliazzSvavresk.h"
#include "host/effects/ambience/GliazzSvavresk2.h"

#include "unit/ControlJumps.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace taviromnivar::testing
{
namespace
{
using Plain = GliazzSvavresk::GliazzSvavresk;
using Reduced = GliazzSvavresk2::GliazzSvavresk2;

// Reads the block's working values and the tap table.
struct Opened : Plain
{
    int32 taps() const { return tapCount; }
    float spacing() const { return tapSpacing; }
    float divisor() const { return wetDivisor; }
    int32 offset(int k) const { return tapOffset[k]; }
    double kernel(int i) const { return grainKernel[i]; }
    int32 prime(int k) const { return primeTable[k]; }
};

TEST(GliazzSvavresk, BlockValuesAtTheDefaults)
{
    auto fx = std::make_unique<Opened>();
    fx->sampleRate = 44100.0f;
    runMono(*fx, constant(1, 0.0));
    EXPECT_EQ(fx->taps(), 83);
    EXPECT_NEAR(fx->spacing(), 41.518074f, 1e-5f);
    EXPECT_EQ(fx->offset(1), 456);
    EXPECT_EQ(fx->prime(83), 449);
    EXPECT_EQ(fx->offset(83), 18641);
    EXPECT_NEAR(fx->divisor(), 3024.664f, 1e-3f);
    EXPECT_NEAR(fx->kernel(0), 1.0 / 3.7, 1e-6);
    EXPECT_NEAR(fx->kernel(3), 0.7 / 3.7, 1e-6);
    EXPECT_EQ(fx->kernel(4), 0.0);
    EXPECT_EQ(fx->prime(1), 11);
    EXPECT_EQ(fx->prime(164), 997);
}

TEST(GliazzSvavresk, GrainEndsSetTapCountAndKernel)
{
    auto fx = std::make_unique<Opened>();
    fx->setParameter(1, 0.0f);
    runMono(*fx, constant(1, 0.0));
    EXPECT_EQ(fx->taps(), 7);
    EXPECT_NEAR(fx->divisor(), 74.08104f, 1e-4f);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(fx->kernel(i), 0.1, 1e-7);
    fx->setParameter(1, 1.0f);
    fx->setParameter(0, 0.0f);
    runMono(*fx, constant(1, 0.0));
    EXPECT_EQ(fx->taps(), 163);
    EXPECT_EQ(fx->spacing(), 2.0f);
    EXPECT_EQ(fx->kernel(0), 1.0);
    EXPECT_EQ(fx->kernel(1), 0.0);
    EXPECT_EQ(fx->offset(1), 22);
}

TEST(GliazzSvavresk, FirstTapIsTheRightHandElevenTimesTheSum)
{
    auto fx = probeAt<Plain>(44100.0f);
    Stereo<double> in = constant(600, kQuiet, kQuiet);
    in.left[10] = 1.0;
    in.right[10] = 1.0;
    const Stereo<double> out = runDouble(*fx, in);
    // The tap returns the sum of offset - 1 frames ago while its read stays below the mirror.
    const double wet = (22.0 / 3.7 + 44.0) / 3024.664;
    EXPECT_NEAR(out.right[465], 0.2 * wet, 1e-6);
    EXPECT_NEAR(out.left[465], 0.0, 1e-15);
    for (std::size_t i = 11; i < 465; ++i) EXPECT_NEAR(out.right[i], 0.0, 1e-15) << i;
}

// A tap's share beyond 32 bits is held at the end of the range on its own side, before
// the sum: 11 times an impulse summing to 2e9 either way.
TEST(GliazzSvavresk, ATapShareBeyondThirtyTwoBitsIsHeldAtTheEnd)
{
    for (const auto& [impulse, held] : {std::pair{1e9, 2147483647.0}, {-1e9, -2147483648.0}})
    {
        auto fx = probeAt<Plain>(44100.0f);
        Stereo<double> in = constant(600, kQuiet, kQuiet);
        in.left[10] = impulse;
        in.right[10] = impulse;
        const Stereo<double> out = runDouble(*fx, in);
        const double wet = (held / 3.7 + 2.0 * held) / 3024.664;
        EXPECT_NEAR(out.right[465], 0.2 * wet, 1e-6 * std::fabs(wet)) << impulse;
        EXPECT_NEAR(out.left[465], 0.0, 1e-15) << impulse;
    }
}

TEST(GliazzSvavresk, QuietInputGivesNoWetSignal)
{
    // Below 1/991 the truncation of every tap's share leaves nothing.
    auto fx = probeAt<Plain>(44100.0f);
    fx->setParameter(2, 1.0f);
    const std::vector<double> x(30000, 0.0004);
    for (double v : runMono(*fx, x)) EXPECT_EQ(v, 0.0);
}

TEST(GliazzSvavresk, DryWetZeroIsTheInput)
{
    auto fx = probeAt<Plain>(44100.0f);
    fx->setParameter(2, 0.0f);
    const std::vector<double> x = testSignal(3000);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(GliazzSvavresk, OutOfRangeControlsStayInsideTheRing)
{
    for (float v : {5.0f, -3.0f, 1.01f})
    {
        auto fx = probeAt<Plain>(44100.0f);
        fx->setParameter(0, v);
        fx->setParameter(1, v);
        fx->setParameter(2, 1.0f);
        Stereo<double> in{noise(40000, 7u), noise(40000, 9u)};
        for (double& s : in.left) s *= 100.0;
        const Stereo<double> out = runDouble(*fx, in);
        for (double s : out.left) ASSERT_TRUE(std::isfinite(s));
    }
}

TEST(GliazzSvavresk2, MatchesTheFirstAtBaseRatesWhenTheKernelAgrees)
{
    // At grain 0 both kernels are ten taps of 0.1.
    auto a = probeAt<Plain>(48000.0f);
    auto b = probeAt<Reduced>(48000.0f);
    a->setParameter(1, 0.0f);
    b->setParameter(1, 0.0f);
    Stereo<double> in{noise(20000, 3u), noise(20000, 5u)};
    const Stereo<double> outA = runDouble(*a, in);
    const Stereo<double> outB = runDouble(*b, in);
    EXPECT_EQ(outA.left, outB.left);
    EXPECT_EQ(outA.right, outB.right);
}

TEST(GliazzSvavresk2, InBetweenOutputsLieOnTheLineAt96k)
{
    auto fx = probeAt<Reduced>(96000.0f);
    fx->setParameter(2, 1.0f);
    Stereo<double> in{noise(20000, 3u), noise(20000, 5u)};
    const Stereo<double> out = runDouble(*fx, in);
    bool anyWet = false;
    for (std::size_t i = 2; i + 1 < out.size(); i += 2)
    {
        EXPECT_NEAR(out.right[i], (out.right[i - 1] + out.right[i + 1]) * 0.5, 1e-12) << i;
        anyWet = anyWet || out.right[i] != 0.0;
    }
    EXPECT_TRUE(anyWet);
}

TEST(GliazzSvavresk2, ThirdsAt132k)
{
    auto fx = probeAt<Reduced>(132300.0f);
    fx->setParameter(2, 1.0f);
    Stereo<double> in{noise(20000, 3u), noise(20000, 5u)};
    const Stereo<double> out = runDouble(*fx, in);
    // Engine frames are 2, 5, 8, ...; the two frames after each step a third of the way.
    for (std::size_t i = 5; i + 3 < out.size(); i += 3)
    {
        const double from = out.left[i];
        const double to = out.left[i + 3];
        EXPECT_NEAR(out.left[i + 1], (2.0 * from + to) / 3.0, 1e-12);
        EXPECT_NEAR(out.left[i + 2], (from + 2.0 * to) / 3.0, 1e-12);
    }
}

// A jump of Grain changes the tap count and the divisor of the tap sum at once: the last
// sum and the grain stage's differences held from the old count must not leave divided by
// the new one.
TEST(GliazzSvavresk, GrainJumpsAreHeardAsMoves)
{
    for (const char* effect : {"GliazzSvavresk", "GliazzSvavresk2"})
        for (const auto& [from, to] : {std::pair{1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.3f}})
            expectJumpHeardAsMove({effect, 1, from, to});
}

TEST(GliazzSvavresk, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<Plain>(testSignal(2000), Side::right);
    expectFloatIsTheDoubleDithered<Reduced>(testSignal(2000), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
