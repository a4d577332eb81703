// Inline stand-ins for math library calls that give the library's result to the bit,
// for the per-sample paths where the call itself is the cost: no compiler setting that
// keeps results the same inlines these calls.
#pragma once

#include "host/StereoPair.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar
{
// What std::fmin and std::fmax give when an operand is not a number: the other operand
// when only one is and it is a quiet one; otherwise what the processor's addition of
// the two gives, the first non-number of the two made quiet.
[[gnu::noinline, gnu::cold]] inline double libraryNonNumber(double x, double y)
{
    constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
    const auto quiet = [](double v) { return (std::bit_cast<std::uint64_t>(v) & kQuietBit) != 0; };
    const auto quieted = [](double v)
    { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) | kQuietBit); };
    if (!std::isnan(y)) return quiet(x) ? y : quieted(x);
    if (!std::isnan(x)) return quiet(y) ? x : quieted(y);
    return quieted(x);
}

// std::fmin and std::fmax: between numbers the smaller (larger) one, and the second
// operand when they compare equal (so a +0 and a -0 come out as the library gives them).
inline double inlineFmin(double x, double y)
{
    if (std::isnan(x) || std::isnan(y)) [[unlikely]]
        return libraryNonNumber(x, y);
    return x < y ? x : y;
}

inline double inlineFmax(double x, double y)
{
    if (std::isnan(x) || std::isnan(y)) [[unlikely]]
        return libraryNonNumber(x, y);
    return x > y ? x : y;
}

// Both for the two lanes of a pair at once, each lane as the double one gives it: where
// neither lane holds a non-number the packed choice is the comparison's.
inline StereoPair inlineFmin(StereoPair x, StereoPair y)
{
    if (anyLane(x != x) || anyLane(y != y)) [[unlikely]]
        return pairOf(inlineFmin(x[0], y[0]), inlineFmin(x[1], y[1]));
    return x < y ? x : y;
}

inline StereoPair inlineFmax(StereoPair x, StereoPair y)
{
    if (anyLane(x != x) || anyLane(y != y)) [[unlikely]]
        return pairOf(inlineFmax(x[0], y[0]), inlineFmax(x[1], y[1]));
    return x > y ? x : y;
}

// Whether a weight is anything but +0. A term weighted by +0 with a finite partner is a
// zero, which leaves what it is added to as it is (a -0 becoming +0), so a block whose
// weight is +0 can leave out the library call that makes the partner.
inline bool drivenAt(double weight)
{
    return std::bit_cast<std::uint64_t>(weight) != 0;
}

// std::sin where the argument is often exactly zero (a control at the setting that
// turns a term off): the sine of a zero of either sign is that zero, the library's
// result, so the call is left out for it.
inline double sineSkippingZero(double x)
{
    return x == 0.0 ? x : std::sin(x);
}

// std::sin of y where a sine of x is already taken and y is often the same argument (the
// other channel of a centred sound, or of one that is the other's negative, where the
// argument is a magnitude): for the same bits the library gives the same result, so the
// call is left out for them.
inline double sineSharingArgument(double y, double x, double sineOfX)
{
    return std::bit_cast<std::uint64_t>(y) == std::bit_cast<std::uint64_t>(x) ? sineOfX : std::sin(y);
}

// The same for std::cos.
inline double cosineSharingArgument(double y, double x, double cosineOfX)
{
    return std::bit_cast<std::uint64_t>(y) == std::bit_cast<std::uint64_t>(x) ? cosineOfX : std::cos(y);
}
} // namespace taviromnivar
