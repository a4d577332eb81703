#include "host/effects/dynamics/T2Krizz.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Fx = T2Krizz::T2Krizz;

class T2KrizzState : public Seeded<Fx>
{
public:
    using Seeded::Seeded;
    double faderFrom() const { return fader.paramFrom; }
    double faderTo() const { return fader.paramTo; }
    double fastPhaseNow() const { return fastPhase; }
    double lowPole() const { return lowCross.poleL; }
};

TEST(T2Krizz, AtItsDefaultsOnlyTheCurveAndTheOneSampleDelayRemain)
{
    T2KrizzState fx(44100.0f);
    runDouble(fx, constant(64, 0.5)); // the first block glides the fader from 0.5
    const Stereo<double> out = runDouble(fx, constant(64, 0.5));
    const double curved = 1.0 - std::pow(0.5, 0.6180339887498949);
    EXPECT_NEAR(curved, 0.3484, 1e-4);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_NEAR(out.left[i], curved, 1e-12) << i;

    T2KrizzState first(44100.0f);
    const Stereo<double> start = runDouble(first, constant(4, 0.5));
    EXPECT_EQ(start.left[0], 0.0);
    EXPECT_EQ(start.right[0], 0.0);
}

TEST(T2Krizz, OutputsNeverExceedTheCeiling)
{
    T2KrizzState fx(96000.0f);
    fx.setParameter(9, 1.0f); // doubled
    fx.setParameter(0, 1.0f);
    fx.setParameter(3, 1.0f);
    std::vector<double> in = noise(8000, 71);
    for (double& v : in) v *= 3.0;
    for (double v : runDouble(fx, in).left) ASSERT_LE(std::fabs(v), 0.94);
}

TEST(T2Krizz, TheFaderGlidesAcrossTheBlockAndZeroFramesStillShiftIt)
{
    T2KrizzState fx(44100.0f);
    runEmpty(fx);
    EXPECT_EQ(fx.faderFrom(), 1.0); // a new instance starts at its setting
    EXPECT_EQ(fx.faderTo(), 1.0);
    fx.setParameter(9, 0.0f);
    runEmpty(fx);
    EXPECT_EQ(fx.faderFrom(), 1.0);
    EXPECT_EQ(fx.faderTo(), 0.0);

    T2KrizzState fade(44100.0f);
    runDouble(fade, constant(100, 0.1));
    fade.setParameter(9, 0.0f);
    const Stereo<double> out = runDouble(fade, constant(100, 0.1));
    const double curved = 1.0 - std::pow(0.9, 0.6180339887498949);
    // One sample late: output i carries the gain of frame i - 1, (100 - i) / 100.
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_NEAR(out.left[i], curved * static_cast<double>(100 - i) / 100.0, 1e-9) << i;
    for (double v : runDouble(fade, constant(50, 0.1)).left) EXPECT_EQ(std::fabs(v), 0.0);
}

TEST(T2Krizz, ThreshZeroBoostsAndMakesOneSampleWindows)
{
    T2KrizzState fx(44100.0f);
    fx.setParameter(8, 0.0f);
    runDouble(fx, constant(10, 0.01));
    EXPECT_EQ(fx.fastPhaseNow(), 0.0); // every sample completes a window
    const Stereo<double> out = runDouble(fx, noise(2000, 72));
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

// At Thresh 1 nothing compresses and the slow window spans some 100,000 samples, so half a
// second in it holds nothing yet; moved to 0, the input came through at the full lift of
// 14 dB until new windows were in. It starts from the level that brings the lift back to
// unity instead: no louder than Thresh 0 held there.
TEST(T2Krizz, ThreshMovedDownFromOneStartsNoLouderThanHeldThere)
{
    const auto peakAfter = [](float before)
    {
        Seeded<Fx> fx(48000.0f);
        fx.setParameter(8, before);
        std::vector<double> quiet = noise(24576, 11u);
        for (double& v : quiet) v *= 0.1;
        runDouble(fx, quiet);
        fx.setParameter(8, 0.0f);
        std::vector<double> next = noise(512, 12u);
        for (double& v : next) v *= 0.1;
        const Stereo<double> out = runDouble(fx, next);
        double peak = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i)
            peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
        return peak;
    };
    // Before, the first block after the move peaked 2.6 dB above (on louder and more
    // varied noise, 14 dB above what either end held gives).
    const double held = peakAfter(0.0f);
    EXPECT_LE(peakAfter(1.0f), 1.05 * held) << "held at 0: " << held;
}

// A fresh instance has heard nothing, and its empty windows let the input through at the
// full lift (14 dB at Thresh 0, 6 dB at 0.2) until the first windows were in: a few samples
// at 44.1 kHz, a hundred and more at 384 kHz. It starts from the level that brings the lift
// back to unity instead: no louder than the input, or than one held at that Thresh for a
// second gives the same noise.
TEST(T2Krizz, AFreshInstanceStartsNoLouderThanOneHeldAtItsThresh)
{
    const auto peakOf = [](const Stereo<double>& out)
    {
        double peak = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i)
            peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
        return peak;
    };
    constexpr double kLevel = 0.3;
    const auto quietNoise = [](std::size_t frames, uint32 seed)
    {
        std::vector<double> samples = noise(frames, seed);
        for (double& v : samples) v *= kLevel;
        return samples;
    };
    for (const float rate : {44100.0f, 384000.0f})
        for (const float thresh : {0.0f, 0.2f})
        {
            const std::vector<double> start = quietNoise(2048, 21u);
            Seeded<Fx> fresh(rate);
            fresh.setParameter(8, thresh);
            const double freshPeak = peakOf(runDouble(fresh, start));

            Seeded<Fx> held(rate);
            held.setParameter(8, thresh);
            runDouble(held, quietNoise(static_cast<std::size_t>(rate), 22u));
            const double heldPeak = peakOf(runDouble(held, start));

            EXPECT_LE(freshPeak, 1.12 * std::max(heldPeak, kLevel))
                << rate << " Hz, Thresh " << thresh << ": held there peaks at " << heldPeak;
        }
}

TEST(T2Krizz, ABandAtZeroIsRemovedAndTheLowestCrossoverCanStop)
{
    // Bass and LMid at 0: those bands vanish, so a steady low input fades away.
    T2KrizzState fx(44100.0f);
    fx.setParameter(2, 0.0f);
    fx.setParameter(3, 0.0f);
    const Stereo<double> out = runDouble(fx, constant(20000, 0.2));
    EXPECT_LT(std::fabs(out.left.back()), 0.001);

    // Both low frequency controls at 0: the low crossover's pole stays where it is.
    T2KrizzState stopped(44100.0f);
    stopped.setParameter(6, 0.0f);
    stopped.setParameter(7, 0.0f);
    runDouble(stopped, noise(500, 73));
    EXPECT_EQ(stopped.lowPole(), 0.0);
}
} // namespace
} // namespace taviromnivar::testing
