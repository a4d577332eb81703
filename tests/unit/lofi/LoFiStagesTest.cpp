// The shared lo-fi stages, and every effect of the family meeting undefined samples.
#include "unit/EffectTestSupport.h"
#include "EveryWord.h"
#include "host/effects/lofi/LoFiStages.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using lofi::gridAwayFromZero;

TEST(LoFiGrid, StepsAwayFromZeroOntoTheNextWholeStep)
{
    const double third = 1.0 / 3.0;
    EXPECT_NEAR(gridAwayFromZero(0.1, third), third, 1e-15);
    EXPECT_NEAR(gridAwayFromZero(-0.1, third), -third, 1e-15);
    EXPECT_NEAR(gridAwayFromZero(0.4, third), 2.0 * third, 1e-15);
    EXPECT_EQ(gridAwayFromZero(0.5, 0.25), 0.5);
    EXPECT_EQ(gridAwayFromZero(0.0, third), 0.0);
    EXPECT_TRUE(std::isnan(gridAwayFromZero(std::numeric_limits<double>::quiet_NaN(), third)));
}

TEST(LoFiGrid, AnInfiniteOrHugeSampleIsMovedInOneDivision)
{
    // Counting steps one at a time would never end on an infinite sample and would take
    // some 10^12 passes here.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(gridAwayFromZero(inf, 0.001), inf);
    EXPECT_EQ(gridAwayFromZero(-inf, 0.001), -inf);
    const double huge = gridAwayFromZero(1e9, 0.001);
    EXPECT_NEAR(huge, 1e9, 1e-3);
    EXPECT_GE(huge, 1e9);
    EXPECT_LE(gridAwayFromZero(-1e9, 0.001), -1e9);
    // Just inside the bound the steps are still counted.
    const double inside = 0.001 * lofi::kMaxGridSteps * 0.999;
    EXPECT_NEAR(gridAwayFromZero(inside, 0.001), std::ceil(inside / 0.001) * 0.001, 1e-9);
}

// The count of steps as the grid rule states it, one subtraction at a time.
double countedSteps(double v, double step)
{
    if (v > 0.0)
    {
        double r = v;
        do r -= step;
        while (r > 0.0);
        v -= r;
    }
    if (v < 0.0)
    {
        double r = v;
        do r += step;
        while (r < 0.0);
        v -= r;
    }
    return v;
}

TEST(LoFiGrid, TheCountGivesTheBitsOfOneSubtractionAtATime)
{
    // Steps of few bits (where whole numbers stand in for the count) and of many (where
    // it runs), samples over the range the effects meet and subnormal ones.
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double steps[] = {0.000244140625,
                            0.25,
                            0.125 + 0.0625,
                            3.0 * 0.000244140625,
                            1.0 / 3.0,
                            0.000244140625 + 1e-19,
                            0.0016666666666667,
                            0.0026666666666667,
                            0.01,
                            0.6180339887498949,
                            1e-300};
    for (double step : steps)
    {
        for (int i = 0; i < 20000; ++i)
        {
            double v = (unit(random) * 2.0 - 1.0) * 1.5;
            if (i % 7 == 0) v = std::ldexp(unit(random), -static_cast<int>(unit(random) * 60.0));
            if (i % 11 == 0) v = std::round(v / step) * step;
            if (i % 13 == 0) v = std::nextafter(std::round(v / step) * step, 0.0);
            if (std::fabs(v) > step * lofi::kMaxGridSteps) continue;
            const double counted = countedSteps(v, step);
            const double fast = gridAwayFromZero(v, step);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(counted))
                << "v " << v << " step " << step;
        }
    }
    const double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(gridAwayFromZero(3.0 * tiny, 1e-300), countedSteps(3.0 * tiny, 1e-300));
    EXPECT_EQ(gridAwayFromZero(-3.0 * tiny, 2.0 * tiny), countedSteps(-3.0 * tiny, 2.0 * tiny));
    EXPECT_EQ(std::signbit(gridAwayFromZero(-0.0, 0.25)), true);
}

TEST(LoFiGrid, AFixedStepCountsLikeTheGridRule)
{
    // The runs worked out once per step, against one subtraction at a time: steps of few
    // bits and of many, one an odd number of 2^-54 (halfway between whole units of the
    // binade below 1), and the ones that take no count at all.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double steps[] = {0.0016666666666667,
                            0.0026666666666667,
                            0.000244140625,
                            1.0 / 3.0,
                            0.000244140625 + 1e-19,
                            0.6180339887498949,
                            std::ldexp(2.0 * std::floor(0.001 * std::ldexp(1.0, 53)) + 1.0, -54),
                            1e-300};
    for (double step : steps)
    {
        const lofi::StepCount count(step);
        for (int i = 0; i < 20000; ++i)
        {
            double v = (unit(random) * 2.0 - 1.0) * 1.5;
            if (i % 5 == 0) v = (unit(random) * 2.0 - 1.0) * step * lofi::kMaxGridSteps;
            if (i % 7 == 0) v = std::ldexp(unit(random), -static_cast<int>(unit(random) * 60.0));
            if (i % 11 == 0) v = std::round(v / step) * step;
            if (i % 13 == 0) v = std::nextafter(std::round(v / step) * step, 0.0);
            const double expected =
                std::fabs(v) > step * lofi::kMaxGridSteps ? gridAwayFromZero(v, step) : countedSteps(v, step);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(count.awayFromZero(v)),
                      std::bit_cast<std::uint64_t>(expected))
                << "v " << v << " step " << step;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(lofi::StepCount(0.001).awayFromZero(-inf), -inf);
    EXPECT_TRUE(std::isnan(lofi::StepCount(0.001).awayFromZero(nan)));
    EXPECT_EQ(std::signbit(lofi::StepCount(0.25).awayFromZero(-0.0)), true);
    for (double odd : {0.0, -0.5, inf, nan})
        for (double v : {0.3, -0.3, 0.0})
            EXPECT_EQ(std::bit_cast<std::uint64_t>(lofi::StepCount(odd).awayFromZero(v)),
                      std::bit_cast<std::uint64_t>(gridAwayFromZero(v, odd)))
                << odd << " " << v;
}

TEST(LoFiGrid, CountsTakenTogetherGiveWhatEachGivesAlone)
{
    // Groups of values on counts of different steps, some left out, with the values that
    // take no count (zero, not a number, infinite, too far, exact) among those that do.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Among the steps one an odd number of 2^-54, halfway between whole units of the
    // binade below 1.
    const lofi::StepCount stepCounts[] = {
        lofi::StepCount(0.0016666666666667),
        lofi::StepCount(0.0026666666666667),
        lofi::StepCount(0.000244140625 + 1e-19),
        lofi::StepCount(1.0 / 3.0),
        lofi::StepCount(std::ldexp(2.0 * std::floor(0.001 * std::ldexp(1.0, 53)) + 1.0, -54)),
        lofi::StepCount(1e-300),
        lofi::StepCount(0.0)};
    const double odd[] = {0.0, -0.0, nan, inf, -inf, 1e6, -0.25, 0.5, 1e-310, -1e-200};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int group = 0; group < 4000; ++group)
    {
        const lofi::StepCount* counts[8];
        double values[8];
        bool wanted[8];
        double expected[8];
        for (int k = 0; k < 8; ++k)
        {
            counts[k] = &stepCounts[random() % 7];
            double v = (unit(random) * 2.0 - 1.0) * std::ldexp(1.0, -static_cast<int>(unit(random) * 12.0));
            if (random() % 6 == 0) v = odd[random() % 10];
            values[k] = v;
            wanted[k] = random() % 5 != 0;
            expected[k] = wanted[k] ? counts[k]->awayFromZero(v) : v;
        }
        lofi::StepCount::awayFromZeroEach(counts, values, wanted);
        for (int k = 0; k < 8; ++k)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(values[k]), std::bit_cast<std::uint64_t>(expected[k]))
                << group << " " << k;
    }
    // Powers of two and their neighbours and multiples, where the exact count starts and
    // stops being possible for each step.
    for (const lofi::StepCount& count : stepCounts)
        for (int e = -70; e <= 3; ++e)
            for (const double v : {std::ldexp(1.0, e), std::nextafter(std::ldexp(1.0, e), 0.0),
                                   std::nextafter(std::ldexp(1.0, e), 1.0), 3.0 * std::ldexp(1.0, e),
                                   -5.0 * std::ldexp(1.0, e)})
            {
                const lofi::StepCount* counts[2] = {&count, &count};
                double values[2] = {v, -v};
                const bool wanted[2] = {true, true};
                lofi::StepCount::awayFromZeroEach(counts, values, wanted);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(values[0]),
                          std::bit_cast<std::uint64_t>(count.awayFromZero(v)))
                    << v;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(values[1]),
                          std::bit_cast<std::uint64_t>(count.awayFromZero(-v)))
                    << v;
            }
}

TEST(LoFiGrid, FloorOntoAPowerOfTwoGrid)
{
    // At one bit the offset is a quarter, half a grid step.
    EXPECT_EQ(lofi::gridFloor(0.3, 2.0, 0.25), 0.0);
    EXPECT_EQ(lofi::gridFloor(0.5, 2.0, 0.25), 0.5);
    EXPECT_EQ(lofi::gridFloor(-0.1, 2.0, 0.25), 0.0);
    EXPECT_EQ(lofi::gridFloor(-0.2, 2.0, 0.25), -0.5);
    // The bipolar control: the centre is 16 bits without offset, the quarter marks 8 bits.
    const lofi::PowerGrid centre(0.0);
    EXPECT_EQ(centre.scale, 65536.0);
    EXPECT_EQ(centre.offset, 0.0);
    const lofi::PowerGrid upper(0.5);
    EXPECT_EQ(upper.scale, 256.0);
    EXPECT_EQ(upper.offset, 0.0);
    EXPECT_EQ(upper(1e-9), 0.0);
    EXPECT_EQ(upper(-1e-9), -1.0 / 256.0);
    const lofi::PowerGrid lower(-0.5);
    EXPECT_EQ(lower.scale, 256.0);
    EXPECT_EQ(lower.offset, 0.001953125);
    for (const double end : {-1.0, 1.0}) EXPECT_DOUBLE_EQ(lofi::PowerGrid(end).scale, 1.4142135623730951);
    EXPECT_DOUBLE_EQ(lofi::PowerGrid(-1.0).offset, 0.35355339059327373);
}

// The grid's floor in the AVX forms, called from a function compiled for them.
[[gnu::target("avx")]] StereoPair gridFloorInAvxOf(const lofi::PowerGrid& grid, StereoPair x)
{
    return grid.inAvx(x);
}

// The grid's floor in the AVX forms gives the plain form's bits in each lane: on every
// float there is (each beside its negation) on two grids, and on doubles at and next to every power of
// two and halfway between whole numbers, on several grids, infinities and a non-number
// included.
TEST(LoFiGrid, TheFloorInTheAvxFormsIsThePlainOne)
{
    if (!kWideLanesOnThisProcessor) GTEST_SKIP() << "no AVX on this processor";
    const auto same = [](StereoPair a, StereoPair b)
    {
        return std::bit_cast<std::uint64_t>(a[0]) == std::bit_cast<std::uint64_t>(b[0]) &&
               std::bit_cast<std::uint64_t>(a[1]) == std::bit_cast<std::uint64_t>(b[1]);
    };
    const lofi::PowerGrid grids[] = {lofi::PowerGrid(0.0), lofi::PowerGrid(-0.5), lofi::PowerGrid(0.93),
                                     lofi::PowerGrid(-1.0)};
    for (const lofi::PowerGrid& grid : grids)
    {
        // Every float on the plain grid and on one with an offset.
        if (&grid - grids < 2)
        {
            const std::uint64_t firstBad =
                firstWordFailing(kWordStride,
                                 [&](std::uint32_t u)
                                 {
                                     const auto x = static_cast<double>(std::bit_cast<float>(u));
                                     const StereoPair v = pairOf(x, -x);
                                     return same(gridFloorInAvxOf(grid, v), grid(v));
                                 });
            EXPECT_EQ(firstBad, kEveryWord) << "first float bits that differ: " << firstBad;
        }
        for (int e = -1074; e <= 1023; ++e)
        {
            const double q = std::ldexp(1.0, e);
            for (const double v :
                 {q, std::nextafter(q, 0.0), std::nextafter(q, 2.0 * q), q + 0.5, q - 0.5, q + 0.25})
            {
                const StereoPair pair = pairOf(v, -v);
                EXPECT_TRUE(same(gridFloorInAvxOf(grid, pair), grid(pair))) << std::hexfloat << v;
            }
        }
        const double inf = std::numeric_limits<double>::infinity();
        const StereoPair odd = pairOf(inf, std::numeric_limits<double>::quiet_NaN());
        EXPECT_TRUE(same(gridFloorInAvxOf(grid, odd), grid(odd)));
        EXPECT_TRUE(same(gridFloorInAvxOf(grid, -odd), grid(-odd)));
    }
}

TEST(LoFiSpline, TheQuadraticSplineThroughThreePoints)
{
    lofi::SplinePoints p;
    p.push(1.0);
    p.push(2.0);
    p.push(4.0);
    // Twice the spline: the oldest and the middle at 0, a quarter, three halves and a
    // quarter at the midpoint; equal points give twice their value anywhere.
    EXPECT_DOUBLE_EQ(p.at(0.0), 1.0 + 2.0);
    EXPECT_DOUBLE_EQ(p.at(0.5), 0.25 * 1.0 + 1.5 * 2.0 + 0.25 * 4.0);
    lofi::SplinePoints flat;
    for (int i = 0; i < 3; ++i) flat.push(3.0);
    EXPECT_DOUBLE_EQ(flat.at(0.3), 6.0);
}

TEST(LoFiCompander, FullScaleAndItsInverse)
{
    EXPECT_DOUBLE_EQ(lofi::compand255(1.0), 1.0007063189269452);
    EXPECT_DOUBLE_EQ(lofi::compand255(-7.0), -1.0007063189269452);
    EXPECT_EQ(lofi::compand255(0.0), 0.0);
    EXPECT_EQ(lofi::expand256(1.0007063189269452), 1.0);
    EXPECT_EQ(lofi::expand256(-1.0), -1.0);
    EXPECT_EQ(lofi::expand256(0.0), 0.0);
}

// Each effect of the family, with settings that exercise its stages, meets a NaN and an
// infinity: the block ends, and a little later the output is finite again.
struct Settings
{
    const char* effect;
    std::vector<std::pair<int32, float>> params;
};

TEST(LoFiEffects, AnUndefinedSampleEndsAndDoesNotStick)
{
    const Settings cases[] = {
        {"HoaRiplasSkypaet2", {}},
        {"LyvrutRiplas", {}},
        {"PoarkViark", {{1, 0.0f}}},
        {"PoarkViark2", {{1, 0.0f}, {2, 0.5f}, {3, 0.5f}}},
        {"PoarkViark3", {{0, 0.7f}, {1, 0.2f}}},
        {"PoarkViark4", {}},
        {"PoarkViark5", {{0, 0.5f}, {3, 0.0f}, {4, 1.0f}}},
        {"PoarkFylt", {{0, 0.7f}}},
        {"ShiaTweiskaek", {{1, 0.7f}, {2, 0.8f}, {4, 0.7f}, {5, 0.2f}, {7, 0.7f}}},
        {"SniskBreproult", {{1, 0.5f}}},
        {"Lael", {{0, 1.0f}}},
        {"Mebraesk", {{0, 0.5f}, {1, 0.5f}}},
        {"Mebraesk2", {{0, 0.7f}}},
        {"SheshongBos", {{0, 1.0f}}},
        {"SnitwulmSheshongBos", {{0, 1.0f}}},
        {"BlorvSaekreik", {{0, 0.5f}}},
        {"Koaplougu", {{0, 1.0f}}},
    };
    for (const Settings& c : cases)
    {
        SCOPED_TRACE(c.effect);
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        fx->sampleRate = 44100.0f;
        for (const auto& [index, value] : c.params) fx->setParameter(index, value);
        std::vector<double> in = noise(12000, 9u);
        for (double& v : in) v *= 0.5;
        in[9] = std::numeric_limits<double>::quiet_NaN();
        in[19] = std::numeric_limits<double>::infinity();
        in[29] = -std::numeric_limits<double>::infinity();
        const Stereo<double> out = runDouble(*fx, in);
        const Stereo<float> outF =
            runFloat(*fx, std::vector<float>(in.begin(), in.end()), std::vector<float>(in.begin(), in.end()));
        for (std::size_t i = 6000; i < in.size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
            ASSERT_TRUE(std::isfinite(outF.left[i]) && std::isfinite(outF.right[i])) << i;
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
