#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/Lael.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Edge = Lael::Lael;

TEST(Lael, AtTheCentreTheInputComesFourSamplesLate)
{
    auto fx = makeAt<Edge>(44100.0f, {{1, 0.5f}});
    const std::vector<double> in = noise(1000, 3u);
    const std::vector<double> out = runMono(*fx, in);
    for (std::size_t i = 4; i < in.size(); ++i) ASSERT_EQ(out[i], in[i - 4] * 0.5) << i;
}

TEST(Lael, AnImpulseThroughTheNinePositions)
{
    // Lael 1 at 44.1 kHz: e = 1.3. Each term is 0 except where the impulse stands as the
    // outer sample of a term (-0.65) or as the centre (all four terms, +0.65 each).
    auto fx = makeAt<Edge>(44100.0f, {{0, 1.0f}});
    std::vector<double> in = constant(12, kQuiet);
    in[0] = 1.0;
    const std::vector<double> out = runMono(*fx, in);
    const double outer = 8.0 * std::sin(-0.65);
    const double expected[] = {outer, 0.0,   outer, 0.0,   8.0 * std::sin(2.6) + 1.0,
                               0.0,   outer, 0.0,   outer, 0.0};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(out[i], expected[i], 1e-12) << i;
}

TEST(Lael, OppositeEndsGiveTheSameEdgeWithOppositeSigns)
{
    const std::vector<double> in = noise(500, 4u);
    auto up = makeAt<Edge>(44100.0f, {{0, 1.0f}});
    auto down = makeAt<Edge>(44100.0f, {{0, 0.0f}});
    const std::vector<double> a = runMono(*up, in);
    const std::vector<double> b = runMono(*down, in);
    for (std::size_t i = 4; i < in.size(); ++i)
        ASSERT_NEAR(a[i] - in[i - 4], -(b[i] - in[i - 4]), 1e-12) << i;
}

TEST(Lael, AStraightRampPassesUnchanged)
{
    auto fx = makeAt<Edge>(44100.0f, {{0, 1.0f}});
    // Steps of a quarter keep every mean and midpoint exact, so each term is exactly 0 (the
    // ramp never meets 0, which the guard would lift).
    std::vector<double> straight(100);
    for (std::size_t i = 0; i < straight.size(); ++i) straight[i] = 0.25 * static_cast<double>(i) - 10.125;
    const std::vector<double> out = runMono(*fx, straight);
    for (std::size_t i = 8; i < straight.size(); ++i) ASSERT_EQ(out[i], straight[i - 4]) << i;
}

TEST(Lael, TheEdgeGrowsWithTheRate)
{
    // Lael 0.75 at 88.2 kHz is the same edge as Lael 1 at 44.1 kHz.
    const std::vector<double> in = noise(500, 9u);
    auto base = makeAt<Edge>(44100.0f, {{0, 1.0f}});
    auto twice = makeAt<Edge>(88200.0f, {{0, 0.75f}});
    const std::vector<double> a = runMono(*base, in);
    const std::vector<double> b = runMono(*twice, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-12) << i;
}

TEST(Lael, FrameConventions)
{
    expectSeedsStepOncePerFrame<Edge>(noise(64, 2u));
    expectNoFramesChangeNothing<Edge>();
    expectInPlaceMatchesSeparate<Edge>(noise(64, 2u));
    expectFloatIsTheDoubleDithered<Edge>(noise(64, 3u), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
