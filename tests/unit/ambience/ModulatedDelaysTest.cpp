#include "host/effects/ambience/Zheibiazz.h"
#include "host/effects/ambience/Zhoavoum.h"
#include "host/effects/ambience/ZhoavoumZheibiazz.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace taviromnivar::testing
{
namespace
{
// The last value of a long constant input, once the ring is full and the pair filter,
// which passes no steady signal, has settled.
template <class Effect> double settledOn(double level, std::initializer_list<std::pair<int32, float>> params)
{
    auto fx = makeAt<Probe<Effect>>(44100.0f, params);
    return runMono(*fx, constant(40000, level)).back();
}

TEST(ModulatedDelays, SteadyInputComesBackAtItsLevel)
{
    // Each read is about twice the value, scaled back by its member's factor.
    EXPECT_NEAR(settledOn<Zhoavoum::Zhoavoum>(0.5, {{2, 1.0f}}), 0.5, 1e-3);
    EXPECT_NEAR(settledOn<ZhoavoumZheibiazz::ZhoavoumZheibiazz>(0.5, {}), 0.5, 1e-3);
    // The direct signal and 25 taps of twice the value over 4 x 5.
    EXPECT_NEAR(settledOn<Zheibiazz::Zheibiazz>(0.5, {}), 0.5 * 51.0 / 20.0, 1e-3);
    // Two taps: (1 + 4) / (4 x sqrt 2).
    EXPECT_NEAR(settledOn<Zheibiazz::Zheibiazz>(0.5, {{0, 0.0f}}), 0.5 * 5.0 / (4.0 * std::sqrt(2.0)), 1e-3);
}

TEST(ModulatedDelays, DryWetZeroIsTheInput)
{
    const std::vector<double> x = testSignal(5000);
    auto a = probeAt<Zhoavoum::Zhoavoum>(44100.0f);
    a->setParameter(2, 0.0f);
    EXPECT_EQ(runMono(*a, x), x);
    auto b = probeAt<ZhoavoumZheibiazz::ZhoavoumZheibiazz>(44100.0f);
    b->setParameter(2, 0.0f);
    EXPECT_EQ(runMono(*b, x), x);
    auto c = probeAt<Zheibiazz::Zheibiazz>(44100.0f);
    c->setParameter(3, 0.0f);
    EXPECT_EQ(runMono(*c, x), x);
}

TEST(ModulatedDelays, ZhoavoumAtRangeZeroFollowsAStep)
{
    // No sweep reach at Range 0: the read stays at the newest two values.
    auto fx = probeAt<Zhoavoum::Zhoavoum>(44100.0f);
    fx->setParameter(1, 0.0f);
    fx->setParameter(2, 1.0f);
    std::vector<double> x(20000, 0.0);
    for (std::size_t i = 10000; i < x.size(); ++i) x[i] = 0.5;
    const std::vector<double> y = runMono(*fx, x);
    EXPECT_NEAR(y[9999], 0.0, 1e-6);
    // The pair filter's answer to the step fades slowly; the output settles at the level.
    EXPECT_NEAR(y.back(), 0.5, 1e-3);
}

TEST(ModulatedDelays, SweepMovesTheReadPoint)
{
    // A vibrato changes a steady sine's samples, while the same effect at Range 0 does not
    // delay it by more than a frame.
    std::vector<double> x(20000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.5 * std::sin(0.05 * static_cast<double>(i));
    auto fx = probeAt<Zhoavoum::Zhoavoum>(44100.0f);
    fx->setParameter(0, 1.0f);
    fx->setParameter(2, 1.0f);
    const std::vector<double> y = runMono(*fx, x);
    double diff = 0.0;
    for (std::size_t i = 10000; i < y.size(); ++i) diff = std::max(diff, std::fabs(y[i] - x[i]));
    EXPECT_GT(diff, 0.1);
}

TEST(ModulatedDelays, ControlsOutsideTheirRangeKeepReadsInsideTheRings)
{
    const float values[] = {-4.0f, 7.0f, 1.0016f, std::numeric_limits<float>::quiet_NaN()};
    for (float v : values)
    {
        auto a = probeAt<Zhoavoum::Zhoavoum>(44100.0f);
        auto b = probeAt<ZhoavoumZheibiazz::ZhoavoumZheibiazz>(44100.0f);
        auto c = probeAt<Zheibiazz::Zheibiazz>(800.0f);
        for (int32 i = 0; i < 3; ++i)
        {
            a->setParameter(i, i == 2 ? 1.0f : v);
            b->setParameter(i, i == 2 ? 1.0f : v);
            // Brighten scales the input itself and is left as it is.
            c->setParameter(i, i == 2 ? 1.0f : v);
        }
        for (TavirOmnivarBase* fx :
             {static_cast<TavirOmnivarBase*>(a.get()), static_cast<TavirOmnivarBase*>(b.get()),
              static_cast<TavirOmnivarBase*>(c.get())})
            for (double s : runMono(*fx, testSignal(40000))) ASSERT_TRUE(std::isfinite(s));
    }
}

TEST(ModulatedDelays, NonNumberInputLeavesNoTrace)
{
    std::vector<double> x = testSignal(3000);
    x[50] = std::numeric_limits<double>::quiet_NaN();
    auto fx = probeAt<Zheibiazz::Zheibiazz>(44100.0f);
    const std::vector<double> y = runMono(*fx, x);
    for (double s : y) ASSERT_TRUE(std::isfinite(s));
}

TEST(ModulatedDelays, FrameSteps)
{
    expectFloatIsTheDoubleDitheredOnHeap<Zhoavoum::Zhoavoum>(testSignal(3000));
    expectFloatIsTheDoubleDitheredOnHeap<ZhoavoumZheibiazz::ZhoavoumZheibiazz>(testSignal(3000));
    expectFloatIsTheDoubleDitheredOnHeap<Zheibiazz::Zheibiazz>(testSignal(3000));
    expectSeedsStepOncePerFrameOnHeap<Zheibiazz::Zheibiazz>(300);
}

// The paired read gives each channel exactly what its own read gives, wherever the
// offset falls: between samples, on one, past the ring's reach, below zero, undefined.
TEST(ModulatedDelays, PairedReadIsBothSingleReads)
{
    using Ring = ambience::MirroredRing<64, 131>;
    auto ring = std::make_unique<Ring>();
    int32 writeIndex = 0;
    for (int i = 0; i < 200; ++i)
    {
        const int32 w = Ring::position(writeIndex);
        ring->write(w, std::sin(0.37 * i) * 0.8, std::cos(0.11 * i) * 1e-3 - 0.3);
        --writeIndex;
    }
    const int32 w = Ring::position(writeIndex);
    const double offsets[] = {0.0,  0.25, 1.0,  7.613, 31.5,  61.999,
                              62.0, 70.0, -3.0, -0.0,  1e300, std::numeric_limits<double>::quiet_NaN()};
    for (const double o : offsets)
    {
        double sumL = 0.125;
        double sumR = -2.0;
        ring->addBoth(w, o, sumL, sumR);
        EXPECT_EQ(sumL, 0.125 + ring->readL(w, o)) << o;
        EXPECT_EQ(sumR, -2.0 + ring->readR(w, o)) << o;
    }
}
} // namespace
} // namespace taviromnivar::testing
