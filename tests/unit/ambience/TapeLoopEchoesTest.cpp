/*
 * Sends short signals through two tape echo effects and judges the sound that comes back. A test
 * builds an effect at a sample rate with pairs of control number and value, runs a mono buffer
 * through it, then compares the output with the input or measures it. Echo times come from the
 * first loud frame after a burst, regeneration from the peaks of two time windows.
 */
#include "host/effects/ambience/GiaskFleikvork2.h"
#include "host/effects/ambience/GloupraekFleikvork.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace taviromnivar::testing
{
namespace
{
using Flutter = GiaskFleikvork2::GiaskFleikvork2;
using Pitched = GloupraekFleikvork::GloupraekFleikvork;

// The window runs from `from` up to but not including `to`, cut at the buffer's end; an empty
// window gives 0. A NaN sample leaves m as it was, so finiteness needs its own check.
double peak(const std::vector<double>& y, std::size_t from, std::size_t to)
{
    double m = 0.0;
    for (std::size_t i = from; i < std::min(to, y.size()); ++i) m = std::max(m, std::fabs(y[i]));
    return m;
}

// A short burst, then near silence; the output's first clear sound.
template <class Effect>
std::size_t firstEcho(float rate, std::initializer_list<std::pair<int32, float>> params, std::size_t frames)
{
    auto fx = makeAt<Probe<Effect>>(rate, params);
    std::vector<double> x(frames, kQuiet);
    for (std::size_t i = 0; i < 300; ++i) x[i] = 0.5 * std::sin(0.2 * static_cast<double>(i));
    const std::vector<double> y = runMono(*fx, x);
    // The threshold is a tenth of the output's own peak, so the echo's gain does not move the
    // result. The burst starts from a sine's zero and takes a few frames to reach it, which the
    // callers' tolerances absorb. A silent output gives level 0 and the answer 0.
    const double level = peak(y, 0, frames) * 0.1;
    std::size_t i = 0;
    while (i < y.size() && std::fabs(y[i]) < level) ++i;
    return i;
}

TEST(TapeLoopEchoes, EchoLastsTheLoopOverTheSpeed)
{
    // Time 1: 26 positions a frame (88200 / 26 = 3392); Time 0: one position a frame.
    EXPECT_NEAR(static_cast<double>(firstEcho<Flutter>(44100.0f, {}, 8000)), 3392.0, 80.0);
    EXPECT_NEAR(static_cast<double>(firstEcho<Flutter>(44100.0f, {{0, 0.0f}}, 92000)), 88200.0, 120.0);
    // The pitched member tops out at 21 positions a frame (4200).
    EXPECT_NEAR(static_cast<double>(firstEcho<Pitched>(44100.0f, {}, 9000)), 4200.0, 80.0);
    // At 96 kHz the engine runs on every second frame, so the echo keeps its time.
    EXPECT_NEAR(static_cast<double>(firstEcho<Flutter>(96000.0f, {}, 12000)), 2.0 * 3392.0, 160.0);
}

TEST(TapeLoopEchoes, DryWetZeroIsTheInput)
{
    const std::vector<double> x = testSignal(5000);
    auto a = makeAt<Probe<Flutter>>(44100.0f, {{5, 0.0f}});
    EXPECT_EQ(runMono(*a, x), x);
    auto b = makeAt<Probe<Pitched>>(44100.0f, {{5, 0.0f}});
    EXPECT_EQ(runMono(*b, x), x);
}

TEST(TapeLoopEchoes, RegenerationRepeatsTheEcho)
{
    auto fx = makeAt<Probe<Flutter>>(44100.0f, {{1, 1.0f}});
    std::vector<double> x(12000, kQuiet);
    for (std::size_t i = 0; i < 300; ++i) x[i] = 0.5 * std::sin(0.2 * static_cast<double>(i));
    const std::vector<double> y = runMono(*fx, x);
    // The first echo comes near frame 3392 and its repeat near 6784, so each window holds one
    // whole pass of the 300-frame burst.
    EXPECT_GT(peak(y, 6700, 7400), 0.1 * peak(y, 3300, 4000));
    auto none = makeAt<Probe<Flutter>>(44100.0f);
    const std::vector<double> z = runMono(*none, x);
    // With control 1 at its default the second window must be almost empty, which shows that the
    // repeat above comes from regeneration.
    EXPECT_LT(peak(z, 6700, 7400), 1e-3 * peak(z, 3300, 4000));
}

TEST(TapeLoopEchoes, ControlsOutsideTheirRangeStayBounded)
{
    for (float v : {-5.0f, 40.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        auto a = makeAt<Probe<Flutter>>(44100.0f, {{0, v}, {1, v}, {2, v}, {3, v}, {4, v}});
        auto b = makeAt<Probe<Pitched>>(192000.0f, {{0, v}, {1, v}, {2, v}, {3, v}, {4, v}});
        for (double s : runMono(*a, testSignal(20000))) ASSERT_TRUE(std::isfinite(s));
        for (double s : runMono(*b, testSignal(20000))) ASSERT_TRUE(std::isfinite(s));
    }
}

TEST(TapeLoopEchoes, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Flutter>(testSignal(4000));
    expectFloatIsTheDoubleDitheredOnHeap<Pitched>(testSignal(4000), 132300.0f);
    expectSeedsStepOncePerFrameOnHeap<Pitched>(300, 88200.0f);
}
} // namespace
} // namespace taviromnivar::testing
