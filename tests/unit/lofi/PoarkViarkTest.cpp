#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/PoarkViark.h"
#include "host/effects/lofi/PoarkViark2.h"
#include "host/effects/lofi/PoarkViark3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Crusher = PoarkViark::PoarkViark;
using Hardware = PoarkViark2::PoarkViark2;
using Spline = PoarkViark3::PoarkViark3;

// Noise at -20 dBFS.
std::vector<double> quietNoise(std::size_t frames, uint32 seed)
{
    std::vector<double> v = noise(frames, seed);
    for (double& x : v) x *= 0.1;
    return v;
}

std::size_t firstNonZero(const std::vector<double>& v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] != 0.0) return i;
    return v.size();
}

// ---- PoarkViark -----------------------------------------------------------------------

TEST(PoarkViark, TheClockFadesInAndFirstCapturesWhereItsGlideCrossesOne)
{
    // Frame numbers count from 1: the first capture is frame 45 at Rate 1, 129 at 0.5 and
    // 2947 at 0, until which the output holds 0.
    for (const auto& [rate, frame] : {std::pair{1.0f, 45u}, std::pair{0.5f, 129u}, std::pair{0.0f, 2947u}})
    {
        SCOPED_TRACE(rate);
        auto fx = makeAt<Crusher>(44100.0f, {{0, rate}});
        const std::vector<double> out = runMono(*fx, constant(4000, 0.5));
        EXPECT_EQ(firstNonZero(out) + 1, frame);
    }
}

TEST(PoarkViark, AtFullRateItSettlesIntoTheInputOneFrameLate)
{
    auto fx = makeAt<Crusher>(44100.0f);
    const std::vector<double> in = noise(100000, 3u);
    const std::vector<double> out = runMono(*fx, in);
    // 1000 of the first 100000 frames pass without a capture, the last of them frame 30901.
    std::size_t held = 0;
    std::size_t lastHeld = 0;
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i] == out[i - 1])
        {
            ++held;
            lastHeld = i + 1;
        }
    EXPECT_NEAR(static_cast<double>(held), 1000.0, 2.0);
    EXPECT_EQ(lastHeld, 30901u);
    for (std::size_t i = 31000; i < out.size(); ++i) ASSERT_NEAR(out[i], in[i - 1], 1e-7) << i;
}

TEST(PoarkViark, ZeroRezStepsByAThirdAndScalesByTwoThirds)
{
    for (const double x : {0.1, -0.1, 0.0})
    {
        SCOPED_TRACE(x);
        auto fx = makeAt<Crusher>(44100.0f, {{1, 0.0f}});
        const std::vector<double> out = runMono(*fx, constant(40000, x));
        EXPECT_NEAR(out.back(), x == 0.0 ? 0.0 : (x > 0.0 ? 2.0 / 9.0 : -2.0 / 9.0), 1e-12);
    }
}

TEST(PoarkViark, TheGuardLiftsSilenceOnlyWhileTheGridIsOffForGood)
{
    auto open = makeAt<Crusher>(44100.0f);
    const std::vector<double> lifted = runMono(*open, constant(3000, 0.0));
    EXPECT_GT(lifted.back(), 0.0);
    auto stepped = makeAt<Crusher>(44100.0f, {{1, 0.9f}});
    for (double v : runMono(*stepped, constant(3000, 0.0))) ASSERT_EQ(v, 0.0);
}

TEST(PoarkViark, AnInfiniteOrHugeSampleOnAGridDoesNotStopTheBlock)
{
    // The grid once counted its steps one at a time, for ever on an infinite sample.
    auto fx = makeAt<Crusher>(44100.0f, {{1, 0.0f}});
    std::vector<double> in = constant(45000, 0.25);
    in[30000] = std::numeric_limits<double>::infinity();
    in[31000] = -1e300;
    const std::vector<double> out = runMono(*fx, in);
    for (std::size_t i = 32000; i < out.size(); ++i) ASSERT_NEAR(out[i], 2.0 / 9.0, 1e-12) << i;
}

TEST(PoarkViark, FrameConventions)
{
    expectSeedsStepOncePerFrame<Crusher>(noise(64, 2u));
    expectNoFramesChangeNothing<Crusher>();
    expectInPlaceMatchesSeparate<Crusher>(noise(64, 2u));
    expectFloatIsTheDoubleDithered<Crusher>(noise(64, 4u), Side::left);
}

// ---- PoarkViark2 ----------------------------------------------------------------------

TEST(PoarkViark2, AtItsDefaultsItIsThePlainCrusher)
{
    Seeded<Crusher> plain;
    Seeded<Hardware> hardware;
    const std::vector<double> in = noise(40000, 8u);
    EXPECT_EQ(runDouble(plain, in).left, runDouble(hardware, in).left);
}

TEST(PoarkViark2, ZeroRezOnTheLinearAndTheMuLawGrid)
{
    // Hard 1: 1/3 × 2/3. Hard 0: compress(0.1) = 0.59099 steps to 2/3, is scaled to 4/9
    // and expands to about 0.04219.
    for (const auto& [hard, expected] : {std::pair{1.0f, 2.0 / 9.0}, std::pair{0.0f, 0.042190}})
    {
        SCOPED_TRACE(hard);
        auto fx = makeAt<Hardware>(44100.0f, {{1, 0.0f}, {2, hard}});
        const std::vector<double> out = runMono(*fx, constant(20000, 0.1));
        EXPECT_NEAR(out.back(), expected, 1e-5);
    }
    const double compressed = std::log(1.0 + 255.0 * 0.1) / std::log(256.0);
    EXPECT_NEAR(compressed, 0.59099, 1e-5);
    EXPECT_NEAR((std::pow(256.0, 4.0 / 9.0) - 1.0) / 255.0, 0.04219, 1e-5);
}

// As in PoarkViark, the guard lifts silence only while the grid is off for good: on a
// grid its stand-in, always above zero, was moved to a whole step and held there, an
// offset of 0.22 at Rez 0 for as long as the silence lasts.
TEST(PoarkViark2, OnAGridSilenceAfterTheInputStaysSilent)
{
    struct Case
    {
        float rez;
        float hard;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{0.9f, 1.0f}})
    {
        SCOPED_TRACE(::testing::Message() << "Rez " << c.rez << ", Hard " << c.hard);
        auto fx = makeAt<Hardware>(44100.0f, {{1, c.rez}, {2, c.hard}});
        std::vector<double> in = noise(8000, 21u);
        in.resize(20000, 0.0);
        const std::vector<double> out = runMono(*fx, in);
        for (std::size_t i = 16000; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0) << i;
    }
    auto open = makeAt<Hardware>(44100.0f);
    EXPECT_GT(runMono(*open, constant(3000, 0.0)).back(), 0.0);
}

TEST(PoarkViark2, DryWetMixesWithTheGuardedInput)
{
    const std::vector<double> in = noise(5000, 12u);
    Seeded<Hardware> full;
    full.setParameter(1, 0.3f);
    Seeded<Hardware> half;
    half.setParameter(1, 0.3f);
    half.setParameter(3, 0.5f);
    const std::vector<double> a = runDouble(full, in).left;
    const std::vector<double> b = runDouble(half, in).left;
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_DOUBLE_EQ(b[i], 0.5 * in[i] + 0.5 * a[i]) << i;
}

TEST(PoarkViark2, AnInfiniteSampleOnTheLinearShareDoesNotStopTheBlock)
{
    auto fx = makeAt<Hardware>(44100.0f, {{1, 0.0f}, {2, 0.5f}});
    std::vector<double> in = constant(8000, 0.1);
    in[5000] = std::numeric_limits<double>::infinity();
    const std::vector<double> out = runMono(*fx, in);
    for (std::size_t i = 6000; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << i;
}

TEST(PoarkViark2, FrameConventions)
{
    expectSeedsStepOncePerFrame<Hardware>(noise(64, 2u));
    expectNoFramesChangeNothing<Hardware>();
    expectInPlaceMatchesSeparate<Hardware>(noise(64, 2u));
}

// ---- PoarkViark3 ----------------------------------------------------------------------

class OpenSpline : public Spline
{
public:
    using Spline::picksL;
};

TEST(PoarkViark3, AtFullRateSixteenBitsSettleOnTheGridBelowTheInput)
{
    // Every frame picks, so the output is the mean of the last two grid samples: the
    // 16-bit point below 0.3 plus half a step, from the first block on, once the picks have
    // come in. A fresh instance starts at its setting: it used to glide its first block from
    // a 1-bit grid with the dry signal at full level, and rose above the input.
    auto fx = makeAt<Spline>(44100.0f);
    Stereo<double> first = constant(256, 0.3, 0.3);
    processInPlace(*fx, first);
    for (double v : first.left) EXPECT_LE(v, 0.3);
    for (std::size_t i = 2; i < first.size(); ++i) ASSERT_NEAR(first.left[i], 0.29998779296875, 1e-12) << i;
    Stereo<double> second = constant(256, 0.3, 0.3);
    processInPlace(*fx, second);
    for (double v : second.left) ASSERT_NEAR(v, 0.29998779296875, 1e-12);
}

TEST(PoarkViark3, AFreshInstanceOnQuietNoiseStartsAsItGoesOn)
{
    // -20 dBFS noise at the defaults: its first block used to come out at up to -6 dBFS.
    for (const float rate : {44100.0f, 96000.0f})
    {
        auto fx = makeAt<Spline>(rate);
        Stereo<double> in{quietNoise(static_cast<std::size_t>(rate), 5u),
                          quietNoise(static_cast<std::size_t>(rate), 6u)};
        processInPlace(*fx, in);
        double start = 0.0;
        double later = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            double& peak = i < 2048 ? start : later;
            peak = std::max({peak, std::fabs(in.left[i]), std::fabs(in.right[i])});
        }
        EXPECT_LE(start, later * 1.5) << rate;
    }
}

TEST(PoarkViark3, AtZeroRateOnePickInTwoThousandFrames)
{
    auto fx = makeAt<OpenSpline>(44100.0f, {{0, 0.0f}});
    std::vector<double> ramp(19000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<double>(i) * 1e-5;
    std::size_t picks = 0;
    double last = -1.0;
    Stereo<double> frame = constant(1, 0.0, 0.0);
    for (const double v : ramp)
    {
        frame.left[0] = frame.right[0] = v;
        processInPlace(*fx, frame);
        if (fx->picksL.newest != last) ++picks;
        last = fx->picksL.newest;
    }
    EXPECT_EQ(picks, 10u);
}

TEST(PoarkViark3, HalfDryWetKeepsBothAtFullLevel)
{
    auto fx = makeAt<Spline>(44100.0f, {{2, 0.5f}});
    Stereo<double> warm = constant(512, 0.3, 0.3);
    processInPlace(*fx, warm);
    Stereo<double> steady = constant(512, 0.3, 0.3);
    processInPlace(*fx, steady);
    EXPECT_NEAR(steady.left.back(), 0.3 + 0.29998779296875, 1e-12);
}

TEST(PoarkViark3, FrameConventions)
{
    expectSeedsStepOncePerFrame<Spline>(noise(64, 2u));
    expectNoFramesChangeNothing<Spline>();
    expectInPlaceMatchesSeparate<Spline>(noise(64, 2u));
}
// ---- At every host rate ------------------------------------------------------------------

// The clocks' increments are divided by the rate, so below 44.1 kHz Rate 1 asks for more
// than one capture a frame; a frame captures once, and the phase ran further past 1 on
// every frame until the captures reached far beyond the input. At every host rate, with
// Rate at the top, full-scale noise comes out no louder than at 44.1 kHz and silence
// follows it.
TEST(PoarkViarks, AtEveryHostRateTheyStayAsLoudAsAt44kAndFallSilent)
{
    for (const char* effect : {"PoarkViark", "PoarkViark2", "PoarkViark3"})
        for (const HostSetting& setting : {HostSetting{1.0f}, HostSetting{0.5f, {{0, 1.0f}}}})
        {
            SCOPED_TRACE(std::string(effect) + ", " + describeSetting(setting));
            const NoiseThenSilence reference = noiseThenSilence(effect, 44100.0f, setting, 0.5, 0.5);
            for (const float rate : kHostRates)
            {
                SCOPED_TRACE(rate);
                const NoiseThenSilence out = noiseThenSilence(effect, rate, setting, 0.5, 0.5);
                EXPECT_TRUE(out.finite);
                EXPECT_LE(decibels(out.peak), decibels(reference.peak) + 1.0);
                EXPECT_LE(decibels(out.endRms), std::max(decibels(reference.endRms) + 10.0, -100.0));
                EXPECT_LE(out.endOffset, std::max(reference.endOffset * 2.0, 1e-6));
            }
        }
}
} // namespace
} // namespace taviromnivar::testing
