#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/PoarkViark4.h"
#include "host/effects/lofi/PoarkViark5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Decimator = PoarkViark4::PoarkViark4;
using Follower = PoarkViark5::PoarkViark5;

TEST(DecimatingFilters, BlockValuesFromBrightAndBassis)
{
    // The defaults of PoarkViark4 at 44.1 kHz: a low-pass point every 2 frames and a cut
    // point every 187.
    const lofi::DecimatingSettings defaults(0.618f, 0.382f, 1.0);
    EXPECT_NEAR(defaults.brightShare, 0.499999995, 1e-15);
    EXPECT_NEAR(defaults.brightDivisor, 1.0 - 2.0 / 3.0 * 0.499999995, 1e-15);
    EXPECT_NEAR(defaults.bassShare, 0.99999999 / 187.0, 1e-15);
    // Bright 0: a point every 4 frames; Bassis 1: a cut point every 4 frames.
    const lofi::DecimatingSettings ends(0.0f, 1.0f, 1.0);
    EXPECT_NEAR(ends.brightShare, 0.2499999975, 1e-15);
    EXPECT_NEAR(ends.brightDivisor, 0.800000002, 1e-12);
    EXPECT_NEAR(ends.bassShare, 0.2499999975, 1e-15);
    EXPECT_NEAR(ends.bassDivisor, 0.800000002, 1e-12);
    // Bright 1 and Bassis 0 switch both off; Bright above about 0.866 does too.
    const lofi::DecimatingSettings off(1.0f, 0.0f, 1.0);
    EXPECT_FALSE(off.brightOn());
    EXPECT_FALSE(off.bassOn());
    EXPECT_FALSE(lofi::DecimatingSettings(0.87f, 0.0f, 1.0).brightOn());
    EXPECT_TRUE(lofi::DecimatingSettings(0.86f, 0.0f, 1.0).brightOn());
    // A very small Bassis still cuts, one point per 999999 frames.
    EXPECT_NEAR(lofi::DecimatingSettings(1.0f, 0.03f, 1.0).bassShare, 0.99999999 / 999999.0, 1e-18);
}

double settled(TavirOmnivarBase& fx, double level, std::size_t frames = 40000)
{
    return runMono(fx, constant(frames, level)).back();
}

// ---- PoarkViark4 ----------------------------------------------------------------------

TEST(PoarkViark4, ConstantLevelsAfterTheStages)
{
    // The defaults settle at about 0.29997; with the filters off the ramp is raised by
    // 1 / e = 1.25.
    auto defaults = makeAt<Decimator>(44100.0f);
    EXPECT_NEAR(settled(*defaults, 1.0), 0.29997, 1e-5);
    auto holdOnly = makeAt<Decimator>(44100.0f, {{1, 1.0f}, {2, 0.0f}});
    EXPECT_NEAR(settled(*holdOnly, 1.0), 1.25, 1e-7);
}

TEST(PoarkViark4, FullDownRezHoldsThePreviousFrameAtNearlyTwiceItsLevel)
{
    auto fx = makeAt<Decimator>(44100.0f, {{0, 1.0f}, {1, 1.0f}, {2, 0.0f}});
    const std::vector<double> in = noise(500, 4u);
    const std::vector<double> out = runMono(*fx, in);
    for (std::size_t i = 1; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i - 1] / 0.500000005, 1e-12) << i;
}

TEST(PoarkViark4, ZeroDownRezFallsSilent)
{
    auto fx = makeAt<Decimator>(44100.0f, {{0, 0.0f}, {1, 1.0f}, {2, 0.0f}});
    for (double v : runMono(*fx, noise(500, 4u))) ASSERT_EQ(v, 0.0);
}

class OpenDecimator : public Decimator
{
public:
    using Decimator::holdPhase;
};

TEST(PoarkViark4, AtTwiceTheRateTheIntervalGrowsAsFarAsAt48kHz)
{
    // The exponent of K is the rate factor plus 2: 0.5^3 gives a capture every 8 frames at
    // 44.1 kHz, 0.5^3.09 every 8 at 48 kHz. 0.5^4 would give one every 16 at 88.2 kHz and
    // 0.5^10 every 1024 at 352.8 kHz; from 48 kHz up the captures come at least as often as
    // at 48 kHz (every 8.5 frames of 48 kHz), every 15 and 62 frames.
    for (const auto& [rate, interval] : {std::pair{44100.0f, 8u}, std::pair{48000.0f, 8u},
                                         std::pair{88200.0f, 15u}, std::pair{352800.0f, 62u}})
    {
        SCOPED_TRACE(rate);
        auto fx = makeAt<OpenDecimator>(rate, {{0, 0.5f}, {1, 1.0f}, {2, 0.0f}});
        std::size_t captures = 0;
        for (int i = 0; i < 1240; ++i)
        {
            runMono(*fx, constant(1, 0.5));
            if (fx->holdPhase == 0.0) ++captures;
        }
        EXPECT_EQ(captures, 1240u / interval);
    }
}

TEST(PoarkViark4, TheRightSeedIsKeptApartFromTheLeft)
{
    Seeded<Decimator> fx(44100.0f, 1000u, 1001u);
    runDouble(fx, noise(300, 1u));
    uint32 left = 1000u;
    uint32 right = 1001u;
    for (int i = 0; i < 300; ++i)
    {
        advanceSeeds(left, right);
        spreadSeeds(left, right);
    }
    EXPECT_EQ(fx.seedL(), left);
    EXPECT_EQ(fx.seedR(), right);
}

TEST(PoarkViark4, FrameConventions)
{
    expectNoFramesChangeNothing<Decimator>();
    expectInPlaceMatchesSeparate<Decimator>(noise(64, 2u));
}

// ---- PoarkViark5 ----------------------------------------------------------------------

TEST(PoarkViark5, AtItsDefaultsEveryStageStandsAside)
{
    auto fx = makeAt<Follower>(44100.0f);
    const std::vector<double> in = noise(4000, 6u);
    EXPECT_EQ(runMono(*fx, in), in);
}

TEST(PoarkViark5, FullPoarkviarkWithSomeTrimDelaysByOneFrame)
{
    auto fx = makeAt<Follower>(44100.0f, {{1, 0.5f}});
    const std::vector<double> in = noise(4000, 6u);
    const std::vector<double> out = runMono(*fx, in);
    for (std::size_t i = 1; i < in.size(); ++i) ASSERT_EQ(out[i], in[i - 1]) << i;
}

TEST(PoarkViark5, AZeroBrightConstantSettlesAfterBothPasses)
{
    auto fx = makeAt<Follower>(44100.0f, {{3, 0.0f}});
    EXPECT_NEAR(settled(*fx, 1.0), 0.71850, 1e-5);
}

TEST(PoarkViark5, SquareHoldsAStaircaseOfThePreviousCapture)
{
    // Poarkviark 0.5 at 44.1 kHz: K = 0.125 and intervals of 8 frames, which Trim 0 lets
    // a rising ramp keep.
    auto fx = makeAt<Follower>(44100.0f, {{0, 0.5f}, {1, 0.0f}, {2, 1.0f}});
    std::vector<double> ramp(400);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<double>(i + 1) / 1000.0;
    const std::vector<double> out = runMono(*fx, ramp);
    // Captures at frames 0, 8, 16 ...; each interval shows the capture before.
    for (std::size_t i = 0; i < 8; ++i) ASSERT_EQ(out[i], 0.0) << i;
    for (std::size_t i = 8; i < 300; ++i)
    {
        const std::size_t capture = (i / 8) * 8;
        ASSERT_EQ(out[i], ramp[capture - 8]) << i;
    }
}

TEST(PoarkViark5, AtZeroPoarkviarkTheHoldLastsAsLongAsTheRun)
{
    // A triangle of runs of 5 frames up and 5 down: each capture's hold is the run length
    // the channel had at that moment, never more.
    auto fx = makeAt<Follower>(44100.0f, {{0, 0.0f}, {2, 1.0f}});
    std::vector<double> tri(200);
    for (std::size_t i = 0; i < tri.size(); ++i)
    {
        const std::size_t p = i % 10;
        tri[i] = p < 5 ? static_cast<double>(p) * 0.1 : static_cast<double>(10 - p) * 0.1;
    }
    const std::vector<double> out = runMono(*fx, tri);
    std::size_t longest = 0;
    std::size_t run = 1;
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        run = out[i] == out[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 2u);
    EXPECT_LE(longest, 6u);
}

TEST(PoarkViark5, FrameConventions)
{
    expectNoFramesChangeNothing<Follower>();
    expectInPlaceMatchesSeparate<Follower>(noise(64, 2u));
}
} // namespace
} // namespace taviromnivar::testing
