/*
 * Puts three related bus monitors through the same checks, selecting one of 17 modes through
 * parameter 0. monitorAt builds a new instance for each case, because filters, delay buffers and
 * reducers carry history between blocks. The shared loops cover the output grid, the mixing modes,
 * float against double, extreme rates and empty blocks. Separate tables pin where the three
 * differ: clamping at full scale, the reduction of silence and the stepping of seeds.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/utility/Treisynurk.h"
#include "host/effects/utility/Treisynurk2.h"
#include "host/effects/utility/Treisynurk3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const char* const kMonitors[] = {"Treisynurk", "Treisynurk2", "Treisynurk3"};
// 2^-23 and 2^-15, the steps of 24 and 16 bit samples with full scale at 1. As powers of two they
// divide a sample without rounding, which onGrid relies on.
constexpr double kStep24 = 1.1920928955078125e-07;
constexpr double kStep16 = 3.0517578125e-05;

float modeValue(int mode)
{
    // The extra half puts the value midway between two modes, so float rounding cannot tip it into
    // a neighbour: mode 2 gives 2.5 / 16.999, about 0.147. Mode 16 uses 1.0 instead, to cover the
    // very end of the control.
    return mode == 16 ? 1.0f : static_cast<float>((mode + 0.5) / 16.999);
}

std::unique_ptr<TavirOmnivarBase> monitorAt(const char* name, int mode, float rate = 44100.0f)
{
    auto fx = makeEffect(name);
    // Set before the first block, so that no audio runs at another rate.
    fx->sampleRate = rate;
    fx->setParameter(0, modeValue(mode));
    return fx;
}

bool onGrid(double v, double step)
{
    // True when v is a whole number of steps; a NaN compares unequal to itself and fails.
    return std::floor(v / step) == v / step;
}
} // namespace

TEST(FinalBusMonitors, OutputsLieOnTheGridOfTheirMode)
{
    for (const char* name : kMonitors)
        for (int mode : {0, 1, 2, 4, 7, 12, 16})
        {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
            auto fx = monitorAt(name, mode);
            std::vector<double> l(64);
            std::vector<double> r(64);
            for (std::size_t i = 0; i < l.size(); ++i)
            {
                l[i] = 0.4 * std::sin(0.3 * static_cast<double>(i));
                r[i] = 0.3 * std::cos(0.17 * static_cast<double>(i));
            }
            const auto out = runInPlace<double>(*fx, l, r);
            // Mode 1 alone is held to the coarse grid. One 16 bit step is 256 of the fine ones, so
            // output reduced to 24 bits would fail here.
            const double step = mode == 1 ? kStep16 : kStep24;
            for (std::size_t i = 0; i < l.size(); ++i)
            {
                ASSERT_TRUE(onGrid(out.left[i], step)) << i;
                ASSERT_TRUE(onGrid(out.right[i], step)) << i;
            }
            // Modes 0 and 1 reduce the word length without reshaping the signal, so the output
            // must stay within a few steps of the input.
            if (mode <= 1)
            {
                EXPECT_NEAR(out.left[10], l[10], 3 * step);
            }
        }
}

TEST(FinalBusMonitors, OnlyTheFirstClampsFullScale)
{
    struct Case
    {
        const char* name;
        double out;
    };
    // 1.5 lies on the grid, so where nothing clamps it must come back exactly.
    const Case cases[] = {{"Treisynurk", 1.0}, {"Treisynurk2", 1.5}, {"Treisynurk3", 1.5}};
    for (const Case& c : cases)
    {
        auto fx = monitorAt(c.name, 0);
        const auto out = runConstant<double>(*fx, 1, 1.5, -1.5);
        EXPECT_EQ(out.left[0], c.out) << c.name;
        EXPECT_NEAR(out.right[0], -c.out, kStep24) << c.name; // floor(x + 1) may win below zero
    }
}

TEST(FinalBusMonitors, MixingModesBeforeReduction)
{
    for (const char* name : kMonitors)
    {
        SCOPED_TRACE(name);
        // Inverted mono: left -(L + R)/2, right (L + R)/2.
        auto inverted = monitorAt(name, 16);
        auto out = runConstant<double>(*inverted, 1, 0.5, 0.3);
        // 0.4 is not a multiple of the step, so the reduced value can only come close to it.
        EXPECT_NEAR(out.left[0], -0.4, 2 * kStep24);
        EXPECT_NEAR(out.right[0], 0.4, 2 * kStep24);

        // Mono: both channels see the same value and the same reducer state.
        auto mono = monitorAt(name, 5);
        out = runInPlace<double>(*mono, {0.5, 0.1, -0.7}, {0.3, 0.2, 0.1});
        EXPECT_EQ(out.left, out.right);
        // The third frame is (-0.7 + 0.1) / 2 = -0.3.
        EXPECT_NEAR(out.left[2], -0.3, 3 * kStep24);

        // Side: the right channel is the negative of the left.
        auto side = monitorAt(name, 6);
        out = runInPlace<double>(*side, {0.5, 0.1, -0.7}, {0.3, 0.2, 0.1});
        // A tolerance is needed because each channel is reduced by itself, and rounding a value
        // and its negative need not give mirrored results.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(out.right[i], -out.left[i], 3 * kStep24) << i;
        EXPECT_NEAR(out.left[0], 0.1, 3 * kStep24);
    }
}

TEST(FinalBusMonitors, MonoInTheRightChannelLeavesTheLeftToTheReducer)
{
    struct Case
    {
        const char* name;
        double silentLeft;
    };
    // Benford reduces 0 to one step; Snoum keeps it at 0.
    const Case cases[] = {{"Treisynurk", kStep24}, {"Treisynurk2", 0.0}, {"Treisynurk3", 0.0}};
    for (const Case& c : cases)
    {
        auto fx = monitorAt(c.name, 9);
        const auto out = runConstant<double>(*fx, 8, 0.5, 0.5);
        for (double v : out.left) EXPECT_EQ(v, c.silentLeft) << c.name;
        // Asks just for a clear signal, so the check does not depend on the exact level this mode
        // gives the right channel.
        EXPECT_GT(std::fabs(out.right[7]), 0.01);
    }
}

TEST(FinalBusMonitors, SlewAndSubsThroughTheEffect)
{
    auto slew = monitorAt("Treisynurk2", 3);
    // Slew mode outputs the change from the previous sample times ln 10. The left jump of 0.5
    // would give 1.15 and is clipped to 1; once the input holds still the output returns to about
    // 0.
    auto out = runInPlace<double>(*slew, {0.0, 0.5, 0.5, 0.5}, {0.1, 0.1, 0.1, 0.1});
    EXPECT_EQ(out.left[1], 1.0); // clip(0.5 x ln 10)
    EXPECT_NEAR(out.left[3], 0.0, 2 * kStep24);
    // The first frame is measured against a silent past, so the step from 0 to 0.1 shows up as
    // 0.23.
    EXPECT_NEAR(out.right[0], 0.1 * 2.302585092994046, kStep24);
    EXPECT_NEAR(out.right[3], 0.0, 2 * kStep24);

    auto subs = monitorAt("Treisynurk2", 4);
    // A constant input over 30000 frames, about 0.7 s, gives the low-frequency chain time to
    // settle on the level expected below. Inputs of opposite sign must settle on mirrored levels.
    out = runConstant<double>(*subs, 30000, 0.1, -0.1);
    EXPECT_NEAR(out.left.back(), 0.45330037, 2e-7);
    EXPECT_NEAR(out.right.back(), -0.45330037, 2e-7);
}

TEST(FinalBusMonitors, PhoneModeKeepsItsCentreAtEveryRate)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        auto fx = monitorAt("Treisynurk2", 11, rate);
        const std::size_t n = 40000;
        std::vector<double> in(n);
        for (std::size_t i = 0; i < n; ++i)
            in[i] = 0.05 * std::sin(2.0 * 3.141592653589793 * 5490.45 * static_cast<double>(i) / rate);
        const auto out = runInPlace<double>(*fx, in, in);
        double peak = 0.0;
        // Skips the first 35000 samples while the filter settles. The remaining 5000 span hundreds
        // of cycles, so some sample falls close enough to a crest for the 2e-4 tolerance.
        for (std::size_t i = n - 5000; i < n; ++i) peak = std::max(peak, std::fabs(out.left[i]));
        EXPECT_NEAR(peak, 0.05, 2e-4);
    }
}

TEST(FinalBusMonitors, SeedsAdvanceOnlyInTheLaterTwo)
{
    Probe<Treisynurk::Treisynurk> first;
    Probe<Treisynurk2::Treisynurk2> second;
    Probe<Treisynurk3::Treisynurk3> third;
    first.setSeeds(5000u, 6000u);
    second.setSeeds(5000u, 6000u);
    third.setSeeds(5000u, 6000u);
    runConstant<double>(first, 3, 0.0, 0.0);
    runConstant<float>(second, 3, 0.0f, 0.0f);
    runConstant<double>(third, 3, 0.0, 0.0);
    uint32 l = 5000u;
    uint32 r = 6000u;
    // One step per frame and channel, whichever precision is used: the second monitor runs in
    // float, the third in double.
    for (int i = 0; i < 3; ++i) advanceSeeds(l, r);
    EXPECT_EQ(first.seedL(), 5000u);
    EXPECT_EQ(second.seedL(), l);
    EXPECT_EQ(third.seedR(), r);
}

TEST(FinalBusMonitors, FloatOutputIsTheDoubleOutputNarrowed)
{
    for (const char* name : kMonitors)
        for (int mode : {0, 2, 8, 13})
        {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
            // Two instances are needed, since one run after the other on a single instance would
            // start from different filter and reducer history.
            auto a = monitorAt(name, mode);
            auto b = monitorAt(name, mode);
            std::vector<float> lf(200);
            std::vector<float> rf(200);
            for (std::size_t i = 0; i < lf.size(); ++i)
            {
                lf[i] = static_cast<float>(0.6 * std::sin(0.05 * static_cast<double>(i)));
                rf[i] = static_cast<float>(0.2 + 0.3 * std::cos(0.11 * static_cast<double>(i)));
            }
            // No input is small enough for the guard, so the instances' seeds do not matter.
            const auto outF = runInPlace<float>(*a, lf, rf);
            // Widening float to double is exact, so both instances get identical input and may
            // differ only in the final narrowing.
            const auto outD = runInPlace<double>(*b, std::vector<double>(lf.begin(), lf.end()),
                                                 std::vector<double>(rf.begin(), rf.end()));
            for (std::size_t i = 0; i < lf.size(); ++i)
            {
                ASSERT_EQ(outF.left[i], static_cast<float>(outD.left[i])) << i;
                ASSERT_EQ(outF.right[i], static_cast<float>(outD.right[i])) << i;
            }
        }
}

TEST(FinalBusMonitors, RatesBeyondTheBuffersStayInside)
{
    for (const char* name : kMonitors)
        for (int mode : {2, 12, 15})
        {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
            // 384 kHz is almost nine times the default rate, so a delay length that grows with the
            // rate has to be held within its buffer.
            auto fx = monitorAt(name, mode, 384000.0f);
            std::vector<double> in(6000);
            for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.001 * static_cast<double>(i));
            const auto out = runInPlace<double>(*fx, in, in);
            for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
        }
}

TEST(FinalBusMonitors, AnEmptyBlockWritesNothing)
{
    for (const char* name : kMonitors)
    {
        auto fx = monitorAt(name, 2);
        double sentinel = 0.123;
        // Input and output of both channels all point at one variable, so a write from either
        // channel would show.
        double* channels[2] = {&sentinel, &sentinel};
        fx->processDoubleReplacing(channels, channels, 0);
        EXPECT_EQ(sentinel, 0.123) << name;
    }
}
// The crossfeed and the peak chain share the A and D all-pass buffers, so a change of
// mode carries the crossfeed's history into the peaks; a fresh instance starts silent.
TEST(FinalBusMonitors, AModeChangeCarriesTheSharedBuffersOver)
{
    std::vector<double> in(400);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.5 * std::sin(0.2 * static_cast<double>(i) + 0.3);
    auto carried = monitorAt("Treisynurk2", 12);
    // Fills the buffers in mode 12; the switch to mode 2 that follows must not clear them.
    runInPlace<double>(*carried, in, in);
    carried->setParameter(0, modeValue(2));
    auto fresh = monitorAt("Treisynurk2", 2);
    // The fresh instance's reducer history differs too; compare far beyond one step.
    const auto a = runInPlace<double>(*carried, in, in);
    const auto b = runInPlace<double>(*fresh, in, in);
    double largest = 0.0;
    // Compares just the first half of the block, where the carried history is still fresh.
    for (std::size_t i = 0; i < 200; ++i) largest = std::max(largest, std::fabs(a.left[i] - b.left[i]));
    // 1e-3 is more than 8000 steps, far more than a different reducer history could explain.
    EXPECT_GT(largest, 1e-3);
}

} // namespace taviromnivar::testing
