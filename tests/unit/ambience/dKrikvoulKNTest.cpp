#include "host/effects/ambience/dKrikvoulKN.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace taviromnivar::testing
{
namespace
{
using Effect = dKrikvoulKN::dKrikvoulKN;
using Networks = dKrikvoulKN::DelayNetworks;

// The index of the first call whose output on the chosen side is not zero.
int firstSound(bool impulseLeft, bool readLeft)
{
    auto net = std::make_unique<Networks>();
    net->setRate(44100.0);
    for (int i = 0; i < 2000; ++i)
    {
        const double x = i == 0 ? 1.0 : 0.0;
        double l = 0.0;
        double r = 0.0;
        net->process(impulseLeft ? x : 0.0, impulseLeft ? 0.0 : x, l, r);
        if ((readLeft ? l : r) != 0.0) return i;
    }
    return -1;
}

TEST(dKrikvoulKN, NetworkPathsHaveTheirShortestDelays)
{
    // A line of top index T writes its slot and reads the next one, so a value comes
    // back T calls after the call that wrote it. Right: the early path C, H, A
    // (43 + 5 + 17). Left: the chamber path C, H, K, S, W (43 + 11 + 5 + 3 + 17) comes
    // before the early one through A, D, H (93).
    EXPECT_EQ(firstSound(false, false), 65);
    EXPECT_EQ(firstSound(true, true), 79);
}

TEST(dKrikvoulKN, LeftMaterialReachesTheRightTail)
{
    auto net = std::make_unique<Networks>();
    net->setRate(44100.0);
    double energy = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        double l = 0.0;
        double r = 0.0;
        net->process(i == 0 ? 1.0 : 0.0, 0.0, l, r);
        energy += r * r;
    }
    EXPECT_GT(energy, 0.0);
}

TEST(dKrikvoulKN, WetnessZeroPassesTheInput)
{
    auto fx = probeAt<Effect>(44100.0f);
    fx->setParameter(4, 0.0f);
    const std::vector<double> x = testSignal(6000);
    EXPECT_EQ(runMono(*fx, x), x);
}

double peak(const std::vector<double>& y, std::size_t from, std::size_t to)
{
    double m = 0.0;
    for (std::size_t i = from; i < to && i < y.size(); ++i) m = std::max(m, std::fabs(y[i]));
    return m;
}

TEST(dKrikvoulKN, EchoComesAfterOneTripOfTheHead)
{
    // Defaults at 44.1 kHz: speed 11, so the tape gives the input back about 4009 frames on.
    auto fx = probeAt<Effect>(44100.0f);
    fx->setParameter(4, 1.0f);
    std::vector<double> x(12000, kQuiet);
    for (std::size_t i = 0; i < 200; ++i) x[i] = 0.5 * std::sin(0.3 * static_cast<double>(i));
    const std::vector<double> y = runMono(*fx, x);
    EXPECT_LT(peak(y, 0, 3900), 1e-9);
    EXPECT_GT(peak(y, 4000, 9000), 1e-4);
}

TEST(dKrikvoulKN, LongestDelayIsOneSecond)
{
    auto fx = probeAt<Effect>(48000.0f);
    fx->setParameter(1, 1.0f);
    fx->setParameter(4, 1.0f);
    std::vector<double> x(60000, kQuiet);
    for (std::size_t i = 0; i < 400; ++i) x[i] = 0.5 * std::sin(0.2 * static_cast<double>(i));
    const std::vector<double> y = runMono(*fx, x);
    EXPECT_LT(peak(y, 0, 47000), 1e-9);
    EXPECT_GT(peak(y, 48000, 60000), 1e-4);
}

TEST(dKrikvoulKN, ControlsAndRatesOutsideTheirRangeStayBounded)
{
    const float rates[] = {44100.0f, 64000.0f, 1000.0f, 400000.0f};
    const float values[] = {-3.0f, 5.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float rate : rates)
        for (float v : values)
        {
            SCOPED_TRACE(rate);
            auto fx = probeAt<Effect>(rate);
            for (int32 i = 0; i < 4; ++i) fx->setParameter(i, v);
            const std::vector<double> y = runMono(*fx, testSignal(20000));
            for (double s : y) ASSERT_TRUE(std::isfinite(s));
        }
}

TEST(dKrikvoulKN, NonNumberInputDoesNotStayInTheTail)
{
    auto fx = probeAt<Effect>(44100.0f);
    std::vector<double> x = testSignal(30000);
    x[100] = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> y = runMono(*fx, x);
    for (std::size_t i = 0; i < y.size(); ++i) ASSERT_TRUE(std::isfinite(y[i])) << i;
}

TEST(dKrikvoulKN, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDitheredOnHeap<Effect>(testSignal(6000));
    expectFloatIsTheDoubleDitheredOnHeap<Effect>(testSignal(3000), 96000.0f);
    expectSeedsStepOncePerFrameOnHeap<Effect>(500, 176400.0f);
}
} // namespace
} // namespace taviromnivar::testing
