#include "unit/EffectTestSupport.h"
#include "host/effects/lofi/PoarkFylt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Sampler = PoarkFylt::PoarkFylt;

class Open : public Sampler
{
public:
    using Sampler::holdPhase;
};

// A first block lets the glides reach their targets; the second shows the settled level.
double settled(float poarkFylt, double level)
{
    auto fx = makeAt<Sampler>(44100.0f, {{0, poarkFylt}});
    runMono(*fx, constant(512, level));
    return runMono(*fx, constant(20000, level)).back();
}

TEST(PoarkFylt, ConstantLevelsThroughTheSplineAndTheTwoFrameSum)
{
    // Default: a capture every second frame on a 16-bit grid, level kept.
    EXPECT_NEAR(settled(0.5f, 1.0), 1.0, 1e-12);
    // Nine-frame holds (n = 8) give 0.5625; n = 2000 about 0.50024; long fractional
    // holds about 0.5.
    EXPECT_NEAR(settled(0.25f, 1.0), 0.5625, 1e-9);
    EXPECT_NEAR(settled(0.0f, 1.0), 0.50024, 1e-5);
    EXPECT_NEAR(settled(1.0f, 1.0), 0.5, 1e-3);
}

TEST(PoarkFylt, WholeNumberHoldsLastOneFrameLongerUnlessTheSumOvershoots)
{
    // An increment of 1 / n: the n-th sum lands exactly on 1.0 for n = 1 to 8 (a hold of
    // n + 1 frames) and just above it for n = 9 and 11 (n frames).
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
    {
        SCOPED_TRACE(n);
        const double e = std::cbrt(1.0 / (static_cast<double>(n) + 0.5));
        auto fx = makeAt<Open>(44100.0f, {{0, static_cast<float>(e * 0.5)}});
        std::vector<int> captures;
        for (int frame = 0; frame < 60; ++frame)
        {
            runMono(*fx, constant(1, 0.25));
            if (fx->holdPhase == 0.0) captures.push_back(frame);
        }
        ASSERT_GE(captures.size(), 3u);
        const int hold = captures[captures.size() - 1] - captures[captures.size() - 2];
        EXPECT_EQ(hold, n <= 8 ? n + 1 : n);
    }
}

TEST(PoarkFylt, InvWetZeroTakesTheProcessedSignalFromTheDryOne)
{
    const std::vector<double> in = noise(4000, 5u);
    Seeded<Sampler> wet;
    Seeded<Sampler> inverted;
    inverted.setParameter(2, 0.0f);
    runDouble(wet, constant(64, 0.0));
    runDouble(inverted, constant(64, 0.0));
    const std::vector<double> a = runDouble(wet, in).left;
    const std::vector<double> b = runDouble(inverted, in).left;
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(b[i], in[i] - a[i], 1e-15) << i;
}

TEST(PoarkFylt, TheEndsOfPoarkViarkGiveHalfABitWithAndWithoutTheOffset)
{
    auto coarse = [](float poarkViark, double level)
    {
        auto fx = makeAt<Sampler>(44100.0f, {{1, poarkViark}});
        runMono(*fx, constant(512, level));
        return runMono(*fx, constant(4000, level)).back();
    };
    // A constant of 0.3 is a hold mean of 0.6: floor(0.6 × 1.41421) / 1.41421 = 0 without
    // the offset, floor(0.6 × 1.41421 + 0.35355) = 1 with it.
    EXPECT_NEAR(coarse(1.0f, 0.3), 0.0, 1e-12);
    EXPECT_NEAR(coarse(0.0f, 0.3), 0.5 / std::sqrt(2.0), 1e-12);
}

TEST(PoarkFylt, FrameConventions)
{
    expectSeedsStepOncePerFrame<Sampler>(noise(64, 2u));
    expectNoFramesChangeNothing<Sampler>();
    expectInPlaceMatchesSeparate<Sampler>(noise(64, 2u));
    expectFloatIsTheDoubleDithered<Sampler>(noise(64, 3u), Side::left);
}
} // namespace
} // namespace taviromnivar::testing
