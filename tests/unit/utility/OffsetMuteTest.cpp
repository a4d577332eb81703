/*
 * Checks an effect that adds a constant offset and one that stays muted except for timed windows.
 * For DakenZhiarvM the tests fix the seed that sets the length of the first cycle, feed a constant
 * so that the output traces the gain, and measure the window in that trace. The timer counts in
 * units of one sample at 44100 Hz, so the same cycle takes proportionally more samples at higher
 * rates.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/utility/DakenZhiarvM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
struct GlimpseProbe : DakenZhiarvM::DakenZhiarvM
{
    void setSeed(uint32 seed) { glimpseSeed = seed; }
    double timer() const { return glimpseTimer; }
};

// Sample index of the first non-zero gain, followed by the lengths of the three phases in samples.
struct Window
{
    std::size_t firstOpen = 0;
    std::size_t rising = 0;
    std::size_t full = 0;
    std::size_t falling = 0;
};

// Reads the first window out of a gain trace.
Window windowOf(const std::vector<double>& gain)
{
    // The open gain is exactly sin(1.57), a hair below 1, and the phases are told apart by exact
    // comparison with it. The trace must come from a constant input of 1. The index runs on from
    // loop to loop, so a trace that ends early leaves the later counts at 0.
    const double full = std::sin(1.57);
    Window w;
    std::size_t i = 0;
    while (i < gain.size() && gain[i] == 0.0) ++i;
    w.firstOpen = i;
    for (; i < gain.size() && gain[i] > 0.0 && gain[i] < full; ++i) ++w.rising;
    for (; i < gain.size() && gain[i] == full; ++i) ++w.full;
    for (; i < gain.size() && gain[i] > 0.0 && gain[i] < full; ++i) ++w.falling;
    return w;
}
} // namespace

TEST(GTTriasvaend, AddsTheVoltage)
{
    struct Case
    {
        float value;
        double in;
        double out;
    };
    // The offset is value * 2 - 1, so 0.75 adds 0.5 and turns 0.25 into 0.75. A value of 1.5 adds
    // 2.0, because the parameter is not clamped.
    const Case cases[] = {
        {0.5f, 0.3, 0.3}, {1.0f, 0.0, 1.0}, {0.0f, 0.0, -1.0}, {0.75f, 0.25, 0.75}, {1.5f, 0.0, 2.0}};
    for (const Case& c : cases)
    {
        auto fx = makeEffect("GTTriasvaend");
        fx->setParameter(0, c.value);
        const auto out = runConstant<double>(*fx, 2, c.in, c.in);
        EXPECT_EQ(out.left[1], c.out);
        EXPECT_EQ(out.right[1], c.out);
        const auto outF = runConstant<float>(*fx, 1, static_cast<float>(c.in), 0.0f);
        EXPECT_EQ(outF.left[0], static_cast<float>(c.out));
    }
}

// The default setting still adds +0.0, and -0.0 + 0.0 is +0.0. Skipping the addition at zero
// offset would keep the sign and fail here; EXPECT_EQ could not see the difference, hence signbit.
TEST(GTTriasvaend, NegativeZeroBecomesPositiveZero)
{
    auto fx = makeEffect("GTTriasvaend");
    const auto out = runConstant<double>(*fx, 1, -0.0, -0.0);
    EXPECT_FALSE(std::signbit(out.left[0]));
}

TEST(DakenZhiarvM, FirstWindowAt44100)
{
    GlimpseProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setSeed(0xFFFF0000u); // a first cycle of 299998.47 units
    const auto out = runConstant<double>(fx, 310000, 1.0, -1.0);
    const Window w = windowOf(out.left);
    // The seed is scaled to 0 to 1, so a cycle lasts between 200000 and 300000 units. Here the
    // window opens at sample 255458.
    const double cycle = (static_cast<double>(0xFFFF0000u) / 4294967295.0 + 2.0) * 100000.0;
    // Muted until the timer falls to 44541 units, counted from the first sample's draw.
    EXPECT_EQ(w.firstOpen, static_cast<std::size_t>(std::ceil(cycle - 44541.0)));
    // The three phases add up to the 44541 units left on the timer at opening: 441 + 43659 + 441.
    EXPECT_EQ(w.rising, 441u);
    EXPECT_EQ(w.full, 43659u);
    EXPECT_EQ(w.falling, 441u);
    EXPECT_EQ(out.right[w.firstOpen + 500], -std::sin(1.57));
    EXPECT_LT(std::sin(1.57), 1.0);
}

TEST(DakenZhiarvM, TheCycleLastsTheSameInSecondsAt96000)
{
    GlimpseProbe fx;
    fx.sampleRate = 96000.0f;
    fx.setSeed(0xFFFF0000u);
    runConstant<double>(fx, 1, 0.0, 0.0);
    const double start = fx.timer();
    runConstant<double>(fx, 1, 0.0, 0.0);
    // Each sample takes 44100 / 96000 = 0.459375 units off the timer.
    EXPECT_NEAR(start - fx.timer(), 0.459375, 1e-9);

    // 700000 samples are about 321,560 units, more than the longest cycle. The tolerances allow
    // for the phase edges falling between samples at this rate.
    const auto out = runConstant<double>(fx, 700000, 1.0, 1.0);
    const Window w = windowOf(out.left);
    EXPECT_NEAR(static_cast<double>(w.full), 43659.0 * 96000.0 / 44100.0, 3.0);
    EXPECT_NEAR(static_cast<double>(w.rising), 441.0 * 96000.0 / 44100.0, 2.0);
}

TEST(DakenZhiarvM, OneSampleBlocksMatchOneLongBlock)
{
    GlimpseProbe whole;
    GlimpseProbe pieces;
    whole.sampleRate = pieces.sampleRate = 48000.0f;
    whole.setSeed(0x12345678u);
    pieces.setSeed(0x12345678u);
    // At 48000 Hz this is 551250 units, more than the longest cycle of 300000, so the timer also
    // has to run out within the comparison. State kept per block instead of per sample would make
    // the traces differ.
    const std::size_t frames = 600000;
    const auto reference = runConstant<double>(whole, frames, 0.5, 0.5);
    for (std::size_t i = 0; i < frames; ++i)
    {
        const auto one = runConstant<double>(pieces, 1, 0.5, 0.5);
        ASSERT_EQ(one.left[0], reference.left[i]) << i;
    }
}

TEST(DakenZhiarvM, SilentBeforeTheFirstWindowWhateverTheSeed)
{
    auto fx = makeEffect("DakenZhiarvM");
    fx->sampleRate = 44100.0f;
    // A freshly drawn seed makes the first cycle nearly 300000 units long.
    const auto out = runConstant<double>(*fx, 255000, 0.9, 0.9);
    for (double v : out.left) ASSERT_EQ(v, 0.0);
}
} // namespace taviromnivar::testing
