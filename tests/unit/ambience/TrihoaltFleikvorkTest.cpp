/*
 * Checks a plain delay line whose four controls set a coarse delay, a fine delay, a fraction
 * between frames and an inverted, dry or wet output. Each test sets controls on an effect it has
 * just built, runs a mono buffer through it and reads the delay from where samples reappear. Most
 * comparisons are exact, since a whole-frame delay only moves samples.
 */
#include "host/effects/ambience/TrihoaltFleikvork.h"

#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
using Effect = TrihoaltFleikvork::TrihoaltFleikvork;

TEST(TrihoaltFleikvork, DefaultsPassTheInputThrough)
{
    auto fx = probeAt<Effect>(44100.0f);
    const std::vector<double> x = testSignal(300);
    EXPECT_EQ(runMono(*fx, x), x);
}

// The controls ms and samples are positions from 0 to 1, not units; expectedDelay counts frames.
struct DelayCase
{
    float rate;
    float ms;
    float samples;
    int expectedDelay;
};

TEST(TrihoaltFleikvork, DelayIsTheSumOfMillisecondsAndSamples)
{
    // Full scale is 100 ms on control 0 and 10 frames on control 1: at 44.1 kHz, 1 and 1 give 4410
    // + 10 = 4420. At 192 kHz, 100 ms would be 19200 frames, but the delay is held at 16380.
    const DelayCase cases[] = {
        {44100.0f, 0.0f, 0.1f, 1},    {44100.0f, 1.0f, 0.0f, 4410},   {44100.0f, 1.0f, 1.0f, 4420},
        {48000.0f, 0.5f, 0.0f, 2400}, {192000.0f, 1.0f, 0.0f, 16380}, {44100.0f, 0.0f, 0.0f, 0},
    };
    for (const DelayCase& c : cases)
    {
        SCOPED_TRACE(c.expectedDelay);
        auto fx = probeAt<Effect>(c.rate);
        fx->setParameter(0, c.ms);
        fx->setParameter(1, c.samples);
        // The buffer must outlast the longest delay: the impulse at frame 3 comes back at 16383 at
        // the latest.
        std::vector<double> x(20000, kQuiet);
        x[3] = 1.0;
        const std::vector<double> y = runMono(*fx, x);
        for (std::size_t i = 0; i < y.size(); ++i)
            EXPECT_NEAR(y[i], i == 3u + static_cast<std::size_t>(c.expectedDelay) ? 1.0 : 0.0, 1e-15) << i;
    }
}

// The delay is one frame and the fraction one half, so an output is the mean of the inputs one and
// two frames back: y[2] = (2 + 1) / 2 = 1.5 and y[4] = (8 + 4) / 2 = 6.
TEST(TrihoaltFleikvork, FractionInterpolatesBetweenNeighbours)
{
    auto fx = probeAt<Effect>(44100.0f);
    fx->setParameter(1, 0.1f);
    fx->setParameter(2, 0.5f);
    const std::vector<double> x = {1.0, 2.0, 4.0, 8.0, 16.0};
    const std::vector<double> y = runMono(*fx, x);
    EXPECT_EQ(y[1], 0.5);
    EXPECT_EQ(y[2], 1.5);
    EXPECT_EQ(y[3], 3.0);
    EXPECT_EQ(y[4], 6.0);
}

// At 0.5 on control 3 the delayed signal drops out and the input remains, although a one-frame
// delay is set; at 0 the delayed signal comes out alone with its sign turned.
TEST(TrihoaltFleikvork, InvWetBlends)
{
    const std::vector<double> x = testSignal(64);
    auto dryOnly = probeAt<Effect>(44100.0f);
    dryOnly->setParameter(1, 0.1f);
    dryOnly->setParameter(3, 0.5f);
    EXPECT_EQ(runMono(*dryOnly, x), x);

    auto inverted = probeAt<Effect>(44100.0f);
    inverted->setParameter(1, 0.1f);
    inverted->setParameter(3, 0.0f);
    const std::vector<double> y = runMono(*inverted, x);
    for (std::size_t i = 1; i < x.size(); ++i) EXPECT_EQ(y[i], -x[i - 1]);
}

TEST(TrihoaltFleikvork, RingWrapsOverItsPositions)
{
    // A delay longer than one pass of the write position over the ring's bottom.
    auto fx = probeAt<Effect>(44100.0f);
    fx->setParameter(0, 1.0f); // 4410 samples
    std::vector<double> x(40000, kQuiet);
    x[20000] = 1.0;
    const std::vector<double> y = runMono(*fx, x);
    // The impulse goes in at 20000 and returns 4410 frames later at full height; a wrong wrap
    // would move it, lose it or repeat it, and the sum over the other frames catches a repeat.
    EXPECT_EQ(y[24410], 1.0);
    double others = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i)
        if (i != 24410) others += std::fabs(y[i]);
    EXPECT_LT(others, 1e-12);
}

TEST(TrihoaltFleikvork, OutOfRangeDelaysStayInsideTheRing)
{
    for (float ms : {-5.0f, 1000.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        auto fx = probeAt<Effect>(44100.0f);
        fx->setParameter(0, ms);
        fx->setParameter(1, ms);
        const std::vector<double> y = runMono(*fx, testSignal(2000));
        for (double v : y) EXPECT_TRUE(std::isfinite(v));
    }
    // A negative delay counts as none.
    auto fx = probeAt<Effect>(44100.0f);
    fx->setParameter(0, -1.0f);
    const std::vector<double> x = testSignal(50);
    EXPECT_EQ(runMono(*fx, x), x);
}

TEST(TrihoaltFleikvork, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<Effect>(testSignal(200), Side::left);
    expectFloatIsTheDoubleDithered<Effect>(testSignal(200), Side::right);
}

TEST(TrihoaltFleikvork, FrameBasics)
{
    expectSeedsStepOncePerFrame<Effect>(testSignal(100));
    expectNoFramesChangeNothing<Effect>();
}
} // namespace
} // namespace taviromnivar::testing
