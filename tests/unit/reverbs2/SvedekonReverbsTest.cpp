#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs2/Svedekon.h"
#include "host/effects/reverbs2/Svedekon2.h"

#include <gtest/gtest.h>

#include <vector>

namespace taviromnivar::testing
{
namespace
{
// A float-exact ramp, so that the single-precision network carries it unchanged.
std::vector<double> ramp(int n)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = static_cast<double>((i % 200) + 1) / 256.0;
    return x;
}

TEST(Svedekon, DryOnlyOutputIsOneTickLateAtAndBelow48k)
{
    for (float rate : {44100.0f, 48000.0f})
    {
        auto fx = makeAt<Probe<Svedekon::Svedekon>>(rate, {{5, 0.0f}});
        const auto in = ramp(600);
        const auto out = runDouble(*fx, in);
        EXPECT_EQ(out.left[0], 0.0);
        for (std::size_t i = 1; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i - 1]) << rate << " " << i;
    }
}

TEST(Svedekon, AtDoubleRateTicksFallOnEverySecondFrameAndTheFramesBetweenInterpolate)
{
    auto fx = makeAt<Probe<Svedekon::Svedekon>>(96000.0f, {{5, 0.0f}});
    const auto in = ramp(400);
    const auto out = runDouble(*fx, in);
    // Ticks on frames 1, 3, 5...: a tick frame carries the tick before, the frame after
    // it the mean of the two.
    for (std::size_t i = 3; i + 1 < in.size(); i += 2)
    {
        ASSERT_EQ(out.left[i], in[i - 2]) << i;
        ASSERT_EQ(out.left[i + 1], (in[i - 2] + in[i]) * 0.5) << i;
    }
}

TEST(Svedekon, RaisingDistancePresetsTheNewStages)
{
    auto fx = makeAt<Probe<Svedekon::Svedekon>>(48000.0f, {{5, 0.0f}});
    runDouble(*fx, constant(200, 0.5));
    fx->setParameter(6, 1.0f);
    const auto out = runDouble(*fx, constant(200, 0.5));
    for (double v : out.left) ASSERT_EQ(v, 0.5);
}

TEST(Svedekon, TheRightSeedIsKeptApartFromTheLeft)
{
    // Seeds that stay close after their advance: the right one advances once more.
    auto fx = probeAt<Svedekon::Svedekon>(48000.0f, 123456789u, 123456789u);
    runDouble(*fx, constant(1, 0.1));
    EXPECT_EQ(fx->seedL(), xorshift32(123456789u));
    EXPECT_EQ(fx->seedR(), xorshift32(xorshift32(123456789u)));
}

TEST(Svedekon, FloatOperationAddsOnlyAFineDither)
{
    const auto in = testSignal(3000);
    auto a = probeAt<Svedekon::Svedekon>(48000.0f);
    auto b = probeAt<Svedekon::Svedekon>(48000.0f);
    const auto d = runDouble(*a, Stereo<double>{in, in});
    const auto f = runFloat(*b, Stereo<double>{in, in});
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(f.left[i], d.left[i], 1e-6) << i;
}

TEST(Svedekon, LowestRt60WithoutWallFiltersHoldsTheTail)
{
    // Step 0 makes the loop gain exactly 1; both wall steps at 4 filter nothing.
    const auto tail = [](float rt60)
    {
        auto fx = makeAt<Probe<Svedekon::Svedekon>>(48000.0f,
                                                    {{0, rt60}, {2, 1.0f}, {3, 1.0f}, {4, 0.0f}, {5, 1.0f}});
        auto in = constant(96000, kQuiet, kQuiet);
        for (std::size_t i = 0; i < 50; ++i) in.left[i] = in.right[i] = 0.5;
        const auto out = runDouble(*fx, in);
        double early = 0.0;
        double late = 0.0;
        for (std::size_t i = 24000; i < 48000; ++i) early += out.left[i] * out.left[i];
        for (std::size_t i = 72000; i < 96000; ++i) late += out.left[i] * out.left[i];
        return late / early;
    };
    EXPECT_GT(tail(0.0f), 0.9);
    EXPECT_LT(tail(1.0f), 1e-6);
}

TEST(Svedekon, LowestRt60WithSolidWallsOnlyHoldsTheTailWithoutGrowing)
{
    // The solid walls on every line and no reflective wall: the walls lower the lows and
    // leave the top as it is, so the tail neither grows nor dies.
    auto fx = makeAt<Probe<Svedekon::Svedekon>>(
        48000.0f, {{0, 0.0f}, {1, 1.0f}, {2, 0.0f}, {3, 1.0f}, {4, 0.0f}, {5, 1.0f}});
    auto in = constant(4 * 48000, kQuiet, kQuiet);
    for (std::size_t i = 0; i < 50; ++i) in.left[i] = in.right[i] = 0.5;
    const auto out = runDouble(*fx, in);
    double early = 0.0;
    double late = 0.0;
    for (std::size_t i = 48000; i < 96000; ++i) early += out.left[i] * out.left[i];
    for (std::size_t i = 3 * 48000; i < 4 * 48000; ++i) late += out.left[i] * out.left[i];
    EXPECT_LT(late / early, 1.0);
    EXPECT_GT(late / early, 0.1);
}

TEST(Svedekon2, PreDelayPrimesFollowTheControl)
{
    struct Case
    {
        float predlay;
        int32 ringD, ringC, ringB, ringA;
    };
    const Case cases[] = {{0.0f, 4, 4, 4, 4},           {0.1f, 548, 440, 450, 480},
                          {0.25f, 1598, 500, 600, 828}, {0.54f, 3908, 572, 744, 1298},
                          {1.0f, 7920, 618, 888, 1874}, {3.0f, 7920, 618, 888, 1874}};
    for (const Case& c : cases)
    {
        const auto p = Svedekon2::preLengthsOf(c.predlay);
        EXPECT_EQ(p.p0 + 1, c.ringD) << c.predlay;
        EXPECT_EQ(p.p3 + 1, c.ringC) << c.predlay;
        EXPECT_EQ(p.p2 + 1, c.ringB) << c.predlay;
        EXPECT_EQ(p.p1 + 1, c.ringA) << c.predlay;
    }
}

// At 64 kHz both networks step on every frame, as at 48 kHz: on every second one they ran
// at 32 kHz, and their tails lasted half as long again as at 48 kHz. Svedekon dry only,
// Svedekon2 at its lowest damping without pre-delay: the dry input comes out one frame
// late, with no dither.
TEST(SvedekonReverbs, AtAndJustAbove48kTheDryInputComesOutOneFrameLate)
{
    struct Case
    {
        bool second;
        float rate;
    };
    const Case cases[] = {{false, 48000.0f}, {false, 64000.0f}, {true, 48000.0f}, {true, 64000.0f}};
    const auto in = ramp(500);
    for (const Case& c : cases)
        for (bool asFloat : {false, true})
        {
            const auto run = [&](auto& fx) {
                return asFloat ? runFloat(fx, Stereo<double>{in, in}) : runDouble(fx, Stereo<double>{in, in});
            };
            const auto out =
                c.second
                    ? run(*makeAt<Probe<Svedekon2::Svedekon2>>(c.rate, {{0, 0.0f}, {3, 0.0f}, {4, 1.0f}}))
                    : run(*makeAt<Probe<Svedekon::Svedekon>>(c.rate, {{5, 0.0f}}));
            for (std::size_t i = 1; i < in.size(); ++i)
                ASSERT_EQ(out.right[i], in[i - 1])
                    << (c.second ? "Svedekon2 " : "Svedekon ") << c.rate << " " << asFloat << " " << i;
        }
}

TEST(Svedekon2, TheTailDecaysAndBothOperationsAgree)
{
    auto a = probeAt<Svedekon2::Svedekon2>(44100.0f);
    auto b = probeAt<Svedekon2::Svedekon2>(44100.0f);
    auto in = constant(108000, 0.0, 0.0);
    for (std::size_t i = 0; i < 2000; ++i) in.left[i] = in.right[i] = ramp(2000)[i] - 0.4;
    const auto d = runDouble(*a, in);
    const auto f = runFloat(*b, in);
    double early = 0.0;
    double late = 0.0;
    for (std::size_t i = 0; i < d.left.size(); ++i)
    {
        ASSERT_EQ(d.left[i], f.left[i]) << i;
        if (i >= 8000 && i < 16000) early += d.left[i] * d.left[i];
        if (i >= 100000) late += d.left[i] * d.left[i];
    }
    EXPECT_GT(early, 1e3 * late);
}
} // namespace
} // namespace taviromnivar::testing
