#include "unit/EffectTestSupport.h"
#include "host/effects/utility/PoarkSoazhaelt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
using Fx = Seeded<PoarkSoazhaelt::PoarkSoazhaelt>;

Stereo<double> sine(std::size_t n, double amplitudeL, double amplitudeR, double hz = 440.0,
                    double rate = 44100.0)
{
    Stereo<double> s = constant(n, 0.0, 0.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        // Starting off zero keeps the first samples clear of the denormal guard.
        const double v = std::sin(2.0 * 3.141592653589793 * hz * static_cast<double>(i) / rate + 0.3);
        s.left[i] = amplitudeL * v;
        s.right[i] = amplitudeR * v;
    }
    return s;
}

struct DelayCase
{
    float rate;
    float window;
    std::size_t delay;
};

TEST(PoarkSoazhaelt, OutputPointDelaysByHalfTheWindow)
{
    // With the threshold at its top nothing counts as a click, and with Surface 0 nothing
    // is smoothed, so the output is exactly the delayed input.
    const DelayCase cases[] = {{44100.0f, 0.5f, 49},
                               {44100.0f, 1.0f, 99},
                               {48000.0f, 0.5f, 53},
                               {96000.0f, 0.5f, 108},
                               {44100.0f, 0.0f, 0}};
    for (const DelayCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.window));
        Fx fx(c.rate);
        fx.setParameter(PoarkSoazhaelt::kWindow, c.window);
        fx.setParameter(PoarkSoazhaelt::kThresld, 1.0f);
        fx.setParameter(PoarkSoazhaelt::kSurface, 0.0f);
        const Stereo<double> in = sine(1000, 0.25, -0.2, 440.0, c.rate);
        const Stereo<double> out = runDouble(fx, in);
        // Without a window the very first sample goes to a slot that is not read.
        const std::size_t first = c.delay == 0 ? 1 : c.delay;
        for (std::size_t i = first; i < in.left.size(); ++i)
        {
            ASSERT_EQ(out.left[i], in.left[i - c.delay]) << "frame " << i;
            ASSERT_EQ(out.right[i], in.right[i - c.delay]) << "frame " << i;
        }
        for (std::size_t i = 0; i < c.delay; ++i) ASSERT_EQ(out.left[i], 0.0);
    }
}

TEST(PoarkSoazhaelt, MatchedChannelsPassNearlyUntouched)
{
    Fx fx;
    const Stereo<double> in = sine(6000, 0.5, 0.5);
    const Stereo<double> out = runDouble(fx, in);
    double worst = 0.0;
    for (std::size_t i = 2000; i < in.left.size(); ++i)
    {
        worst = std::max(worst, std::fabs(out.left[i] - in.left[i - 49]));
        worst = std::max(worst, std::fabs(out.right[i] - in.right[i - 49]));
    }
    EXPECT_LT(worst, 1e-4);
}

TEST(PoarkSoazhaelt, AOneSidedSineCountsAsClicks)
{
    Fx fx;
    const Stereo<double> in = sine(6000, 0.5, 0.0);
    const Stereo<double> out = runDouble(fx, in);
    double worst = 0.0;
    for (std::size_t i = 2000; i < in.left.size(); ++i)
        worst = std::max(worst, std::fabs(out.left[i] - in.left[i - 49]));
    EXPECT_GT(worst, 0.05);
}

Stereo<double> quietWithClick(std::size_t n, std::size_t at, double clickL, double clickR)
{
    Stereo<double> s = sine(n, 0.05, 0.05);
    s.left[at] += clickL;
    s.right[at] += clickR;
    return s;
}

TEST(PoarkSoazhaelt, DeltaIsExactlyZeroUntilAClickIsSeenAhead)
{
    Fx fx;
    fx.setParameter(PoarkSoazhaelt::kDryWet, 0.0f);
    const Stereo<double> in = quietWithClick(3000, 1000, 0.5, 0.5);
    const Stereo<double> out = runDouble(fx, in);
    // The click reaches the detection point 37 samples after it arrives, 12 before the
    // output point. (The first few hundred samples, while the level envelope rises from
    // zero, count as clicks of their own.)
    for (std::size_t i = 600; i < 1037; ++i)
    {
        ASSERT_EQ(out.left[i], 0.0) << "frame " << i;
        ASSERT_EQ(out.right[i], 0.0) << "frame " << i;
    }
    double removed = 0.0;
    for (std::size_t i = 1037; i < 1100; ++i) removed = std::max(removed, std::fabs(out.left[i]));
    EXPECT_GT(removed, 0.15);
    // Once the hold and the fade have closed, the delta is exactly zero again.
    for (std::size_t i = 1500; i < in.left.size(); ++i) ASSERT_EQ(out.left[i], 0.0) << "frame " << i;
}

TEST(PoarkSoazhaelt, ClicksAreReplacedByTheLowpassedSignal)
{
    Fx fx;
    const Stereo<double> in = quietWithClick(3000, 1000, 0.5, 0.5);
    const Stereo<double> out = runDouble(fx, in);
    // At the output point the click arrives 49 samples late; most of it is gone.
    EXPECT_LT(std::fabs(out.left[1049] - in.left[1000] + 0.5), 0.25);
    EXPECT_LT(std::fabs(out.left[1049]), 0.25);
}

TEST(PoarkSoazhaelt, AClickInOneChannelOpensTheOtherChannelsHold)
{
    Fx fx;
    fx.setParameter(PoarkSoazhaelt::kDryWet, 0.0f);
    const Stereo<double> in = quietWithClick(3000, 1000, 1.0, 0.0);
    const Stereo<double> out = runDouble(fx, in);
    double rightRemoved = 0.0;
    for (std::size_t i = 1037; i < 1100; ++i) rightRemoved = std::max(rightRemoved, std::fabs(out.right[i]));
    EXPECT_GT(rightRemoved, 0.0);
    for (std::size_t i = 600; i < 1037; ++i) ASSERT_EQ(out.right[i], 0.0);
}

TEST(PoarkSoazhaelt, OutOfRangeWindowsStayInsideTheRings)
{
    for (float window : {-50.0f, -0.5f, 2.0f, std::nanf("")})
    {
        SCOPED_TRACE(window);
        Fx fx(384000.0f);
        fx.setParameter(PoarkSoazhaelt::kWindow, window);
        const Stereo<double> out = runDouble(fx, sine(5000, 0.3, 0.2));
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(PoarkSoazhaelt, LowRatesKeepTheFiltersStable)
{
    // At 11.025 kHz the top Filter and the bottom Window would give coefficients above 2.
    for (float rate : {8000.0f, 11025.0f, 22050.0f})
    {
        SCOPED_TRACE(rate);
        Fx fx(rate);
        fx.setParameter(PoarkSoazhaelt::kFilter, 1.0f);
        fx.setParameter(PoarkSoazhaelt::kWindow, 0.0f);
        const Stereo<double> out = runDouble(fx, sine(20000, 0.8, 0.1, 440.0, rate));
        for (double v : out.left) ASSERT_LT(std::fabs(v), 4.0);
        for (double v : out.right) ASSERT_LT(std::fabs(v), 4.0);
    }
}

TEST(PoarkSoazhaelt, FloatOperationDithersTheSameSignal)
{
    Fx a;
    Fx b;
    Stereo<double> in = sine(3000, 0.5, 0.45);
    for (double& v : in.left) v = static_cast<float>(v);
    for (double& v : in.right) v = static_cast<float>(v);
    const Stereo<double> d = runDouble(a, in);
    const Stereo<double> f = runFloat(b, in);
    for (std::size_t i = 0; i < in.left.size(); ++i) ASSERT_NEAR(f.left[i], d.left[i], 1e-6);
    EXPECT_EQ(a.seedL(), b.seedL());
}
} // namespace
} // namespace taviromnivar::testing
