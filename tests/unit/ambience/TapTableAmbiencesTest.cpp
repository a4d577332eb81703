#include "host/effects/ambience/TwoatetJykrilt2.h"
#include "host/effects/ambience/TwoatetJykrilt3.h"

#include "AmbienceTestSupport.h"
#include "unit/AtHostRates.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace taviromnivar::testing
{
namespace
{
using ambience::kTapTables;
using Second = TwoatetJykrilt2::TwoatetJykrilt2;
using Third = TwoatetJykrilt3::TwoatetJykrilt3;

TEST(TapTables, HoldTheirCheckValues)
{
    const int32 left0[] = {5, 5, 13, 17, 37, 41, 61, 67};
    const int32 right0[] = {3, 7, 11, 19, 31, 43, 59, 71};
    for (std::size_t k = 0; k < 8; ++k)
    {
        EXPECT_EQ(kTapTables.left[k], left0[k]) << k;
        EXPECT_EQ(kTapTables.right[k], right0[k]) << k;
    }
    const int32 left387[] = {24071, 24109, 24137, 24151};
    const int32 right387[] = {24077, 24107, 24133, 24169};
    for (std::size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(kTapTables.left[387 + k], left387[k]);
        EXPECT_EQ(kTapTables.right[387 + k], right387[k]);
    }
    const int32 left485[] = {32327, 32341, 32537, 32603, 32749};
    const int32 right485[] = {32323, 32353, 32533, 32609, 32719};
    for (std::size_t k = 0; k < 5; ++k)
    {
        EXPECT_EQ(kTapTables.left[485 + k], left485[k]);
        EXPECT_EQ(kTapTables.right[485 + k], right485[k]);
    }
    EXPECT_EQ(kTapTables.left[248], 13307);
    EXPECT_EQ(kTapTables.right[248], 13297);
    for (std::size_t k = 1; k < 490; ++k)
    {
        EXPECT_GE(kTapTables.left[k], kTapTables.left[k - 1]);
        EXPECT_GT(kTapTables.right[k], kTapTables.right[k - 1]);
    }
}

TEST(TapTables, RunsStayInsideTheSelectableEntries)
{
    ambience::TapRun run;
    run.select(20, 20);
    EXPECT_EQ(run.first, 20);
    EXPECT_EQ(run.count, 20);
    run.select(481, 481);
    EXPECT_EQ(run.first, 7);
    run.select(88, 488);
    EXPECT_EQ(run.first, 0);
    run.select(-50, 9000);
    EXPECT_EQ(run.first, 0);
    EXPECT_EQ(run.count, 488);
    run.select(-50, 3);
    EXPECT_EQ(run.first, 0);
}

TEST(TwoatetJykrilt2, OneTapAtStartAndLengthZero)
{
    // Entry 1: left 5 frames, right 7 frames, at unity gain, half wet.
    auto fx = makeAt<Probe<Second>>(44100.0f, {{0, 0.0f}, {1, 0.0f}});
    Stereo<double> in = constant(40, kQuiet, kQuiet);
    in.left[3] = 1.0;
    in.right[3] = 1.0;
    const Stereo<double> out = runDouble(*fx, in);
    EXPECT_NEAR(out.left[8], 0.5, 1e-12);
    EXPECT_NEAR(out.right[10], 0.5, 1e-12);
    EXPECT_NEAR(out.left[10], 0.0, 1e-12);
    EXPECT_NEAR(out.right[8], 0.0, 1e-12);
}

TEST(TwoatetJykrilt2, DefaultTapsSpanTheirEntries)
{
    auto fx = makeAt<Probe<Second>>(44100.0f, {{3, 1.0f}});
    Stereo<double> in = constant(1200, kQuiet, kQuiet);
    in.left[0] = 1.0;
    const Stereo<double> out = runDouble(*fx, in);
    const double tap = 1.0 / std::sqrt(20.0);
    EXPECT_NEAR(out.left[373], tap, 1e-7);
    EXPECT_NEAR(out.left[1031], tap, 1e-7);
    EXPECT_NEAR(out.left[372], 0.0, 1e-12);
    EXPECT_NEAR(out.left[1100], 0.0, 1e-12);
}

TEST(TwoatetJykrilt2, FeedbackCrossesToTheOtherChannel)
{
    auto fx = makeAt<Probe<Second>>(44100.0f, {{0, 0.0f}, {1, 0.0f}, {2, 1.0f}, {3, 1.0f}});
    Stereo<double> in = constant(200, kQuiet, kQuiet);
    in.left[0] = 0.5;
    const Stereo<double> out = runDouble(*fx, in);
    // The left tap sounds at 5; the right ring receives it through the sine one frame
    // later and gives it back 7 frames after that.
    EXPECT_NEAR(out.left[5], 0.5, 1e-7);
    EXPECT_NEAR(out.right[13], std::sin(0.5) / std::sqrt(2.0), 1e-6);
}

TEST(TwoatetJykrilt2, WithoutFeedbackLongBlocksGiveWhatSingleFramesGive)
{
    // Long blocks take their taps' sums many frames at once, wide or in pairs; single
    // frames one at a time. Over two laps of the ring, so that the write position wraps
    // inside blocks, with long and short runs of taps, and with a sample too large for
    // the ring's floats in one channel, whose non-finite sums reach the feedback.
    const bool wideBefore = wideLanesSwitchedOn;
    const std::vector<double> signal = testSignal(70000);
    for (const float length : {0.2f, 1.0f, 0.02f})
        for (const bool wide : {true, false})
        {
            wideLanesSwitchedOn = wide;
            Stereo<double> in{signal, signal};
            in.left[40000] = 1e300;
            Stereo<double> blocks = in;
            Stereo<double> frames = in;
            auto a = makeAt<Probe<Second>>(44100.0f, {{1, length}});
            auto b = makeAt<Probe<Second>>(44100.0f, {{1, length}});
            processInBlocks(*a, blocks, {512, 61, 64, 1000, 7});
            processInBlocks(*b, frames, {1});
            for (std::size_t i = 0; i < signal.size(); ++i)
            {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(blocks.left[i]),
                          std::bit_cast<std::uint64_t>(frames.left[i]))
                    << length << " " << wide << " " << i;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(blocks.right[i]),
                          std::bit_cast<std::uint64_t>(frames.right[i]))
                    << length << " " << wide << " " << i;
            }
        }
    wideLanesSwitchedOn = wideBefore;
}

TEST(TwoatetJykrilt3, DefaultsAreOneCleanEchoPerChannel)
{
    auto fx = makeAt<Probe<Third>>(44100.0f);
    Stereo<double> in = constant(33000, kQuiet, kQuiet);
    in.left[2] = 0.75;
    in.right[2] = -0.5;
    const Stereo<double> out = runDouble(*fx, in);
    EXPECT_NEAR(out.left[2 + 32537], 0.75, 1e-12);
    EXPECT_NEAR(out.right[2 + 32533], -0.5, 1e-12);
    for (std::size_t i = 0; i < 32000; ++i) ASSERT_NEAR(out.left[i], 0.0, 1e-12) << i;
}

TEST(TwoatetJykrilt3, TicksComeEverySecondFrameAt96k)
{
    // A step in the input shows as a step in the echo, one tick late and rebuilt by a
    // midpoint and one average: 0, 0.25, 0.75, 1.
    auto fx = makeAt<Probe<Third>>(96000.0f);
    std::vector<double> x(70000, kQuiet);
    for (std::size_t i = 1000; i < x.size(); ++i) x[i] = 1.0;
    const std::vector<double> y = runMono(*fx, x);
    std::size_t rise = 0;
    while (rise < y.size() && y[rise] < 0.1) ++rise;
    ASSERT_LT(rise, y.size());
    EXPECT_NEAR(static_cast<double>(rise - 1000), 2.0 * 32537.0, 4.0);
    EXPECT_NEAR(y[rise], 0.25, 1e-9);
    EXPECT_NEAR(y[rise + 1], 0.75, 1e-9);
    EXPECT_NEAR(y[rise + 2], 1.0, 1e-9);
}

// Below 44.1 kHz a tick is a frame, as at 44.1 kHz, and the taps keep their ticks: the
// feedback's band-pass keeps its place among them too, so the frames come out as they do
// at 44.1 kHz, and the feedback at the top of Length and Feedback settles as it does
// there (near -30 dBFS) instead of holding itself up at full scale.
TEST(TwoatetJykrilt3, BelowFortyFourKilohertzTheFramesAreThoseOf44k)
{
    const Stereo<double> in{noise(60000, 5u), noise(60000, 6u)};
    for (const float value : {1.0f, 0.6f})
    {
        SCOPED_TRACE(value);
        const std::initializer_list<std::pair<int32, float>> controls = {{1, value}, {2, value}};
        auto reference = makeAt<Probe<Third>>(44100.0f, controls);
        const Stereo<double> expected = runDouble(*reference, in);
        for (const float rate : {22050.0f, 32000.0f})
        {
            SCOPED_TRACE(rate);
            auto fx = makeAt<Probe<Third>>(rate, controls);
            const Stereo<double> out = runDouble(*fx, in);
            EXPECT_TRUE(out.left == expected.left);
            EXPECT_TRUE(out.right == expected.right);
        }
    }
    const NoiseThenSilence top = noiseThenSilence("TwoatetJykrilt3", 22050.0f, HostSetting{1.0f}, 1.0, 4.0);
    EXPECT_LT(decibels(top.endRms), -20.0);
}

TEST(TapTableAmbiences, ControlsOutsideTheirRangeStayBounded)
{
    for (float v : {-2.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        auto a = makeAt<Probe<Second>>(44100.0f, {{0, v}, {1, v}, {2, v}});
        auto b = makeAt<Probe<Third>>(96000.0f, {{0, v}, {1, v}, {2, v}});
        for (double s : runMono(*a, testSignal(40000))) ASSERT_TRUE(std::isfinite(s));
        for (double s : runMono(*b, testSignal(40000))) ASSERT_TRUE(std::isfinite(s));
    }
}

TEST(TapTableAmbiences, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Second>(testSignal(2000));
    expectFloatIsTheDoubleDitheredOnHeap<Third>(testSignal(2000), 176400.0f);
    expectSeedsStepOncePerFrameOnHeap<Third>(300, 96000.0f);
}
} // namespace
} // namespace taviromnivar::testing
