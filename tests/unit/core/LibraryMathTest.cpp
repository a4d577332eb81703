#include "host/LibraryMath.h"
#include "host/effects/shared/PairFloor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace taviromnivar
{
namespace
{
// The library's routines, called through pointers the compiler cannot see through, so
// that no call is folded at compile time.
double (*volatile libraryFmin)(double, double) = static_cast<double (*)(double, double)>(std::fmin);
double (*volatile libraryFmax)(double, double) = static_cast<double (*)(double, double)>(std::fmax);
double (*volatile librarySin)(double) = static_cast<double (*)(double)>(std::sin);

// Zeros of both signs, numbers, subnormals, the largest double, infinities,
// and non-numbers quiet and signalling of both signs and several payloads.
const double kEveryKindOfOperand[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    std::nextafter(0.5, 1.0),
    1e-310,
    -1e-310,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::bit_cast<double>(std::uint64_t{0x7ff8000000012345}),
    std::bit_cast<double>(std::uint64_t{0x7ff0000000000001}), // signalling
    std::bit_cast<double>(std::uint64_t{0xfff4000000000abc}), // signalling, negative
};

// Every pair of numbers, zeros of both signs, infinities and non-numbers quiet and
// signalling of both signs and several payloads: the inline forms give the library's
// bits.
TEST(LibraryMath, FminAndFmaxGiveTheLibrarysBitsForEveryKindOfOperand)
{
    const auto& values = kEveryKindOfOperand;
    for (const double x : values)
        for (const double y : values)
        {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(inlineFmin(x, y)),
                      std::bit_cast<std::uint64_t>(libraryFmin(x, y)))
                << std::hexfloat << "fmin(" << x << ", " << y << ")";
            EXPECT_EQ(std::bit_cast<std::uint64_t>(inlineFmax(x, y)),
                      std::bit_cast<std::uint64_t>(libraryFmax(x, y)))
                << std::hexfloat << "fmax(" << x << ", " << y << ")";
        }
}
// The pair forms give each lane the library's bits, with any kind of operand in one lane
// beside a number or beside the same kinds swapped in the other.
TEST(LibraryMath, PairFminAndFmaxGiveEachLaneTheLibrarysBits)
{
    const auto& values = kEveryKindOfOperand;
    const auto expectLanes = [](StereoPair x, StereoPair y)
    {
        const StereoPair smaller = inlineFmin(x, y);
        const StereoPair larger = inlineFmax(x, y);
        for (int lane = 0; lane < 2; ++lane)
        {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(smaller[lane]),
                      std::bit_cast<std::uint64_t>(libraryFmin(x[lane], y[lane])))
                << std::hexfloat << "fmin(" << x[lane] << ", " << y[lane] << ") in lane " << lane;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(larger[lane]),
                      std::bit_cast<std::uint64_t>(libraryFmax(x[lane], y[lane])))
                << std::hexfloat << "fmax(" << x[lane] << ", " << y[lane] << ") in lane " << lane;
        }
    };
    for (const double x : values)
        for (const double y : values)
        {
            expectLanes(pairOf(x, 0.5), pairOf(y, -2.0));
            expectLanes(pairOf(0.5, x), pairOf(-2.0, y));
            expectLanes(pairOf(x, y), pairOf(y, x));
        }
}

// The zeros keep their sign, and every other operand, non-numbers and infinities
// included, goes to the library.
TEST(LibraryMath, SineSkippingZeroGivesTheLibrarysBits)
{
    const double values[] = {
        0.0,
        -0.0,
        1e-310,
        -1e-310,
        0.25,
        -1.5,
        1e22,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        std::bit_cast<double>(std::uint64_t{0xfff4000000000abc}), // signalling, negative
    };
    for (const double x : values)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(sineSkippingZero(x)),
                  std::bit_cast<std::uint64_t>(librarySin(x)))
            << std::hexfloat << "sin(" << x << ")";
}
// The pair forms of std::max and std::min give each lane std::max's and std::min's bits
// for every pair of operands, either way round, whatever the other lane holds.
TEST(LibraryMath, PairMaxAndMinGiveEachLaneWhatStdMaxAndMinGive)
{
    const auto& values = kEveryKindOfOperand;
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const double x : values)
        for (const double y : values)
        {
            const StereoPair largest = pairMax(pairOf(x, y), pairOf(y, x));
            const StereoPair smallest = pairMin(pairOf(x, y), pairOf(y, x));
            EXPECT_EQ(bits(largest[0]), bits(std::max(x, y)))
                << std::hexfloat << "max(" << x << ", " << y << ")";
            EXPECT_EQ(bits(largest[1]), bits(std::max(y, x)))
                << std::hexfloat << "max(" << y << ", " << x << ")";
            EXPECT_EQ(bits(smallest[0]), bits(std::min(x, y)))
                << std::hexfloat << "min(" << x << ", " << y << ")";
            EXPECT_EQ(bits(smallest[1]), bits(std::min(y, x)))
                << std::hexfloat << "min(" << y << ", " << x << ")";
        }
}
} // namespace
} // namespace taviromnivar
