// The chain of squares and remainders that several effects draw a tiny deterministic
// noise from: a counter c gives ((((c² % 170003)² % 17011)² % 1709)² % 173)² % 17, a whole
// number from 0 to 16, with 32-bit products that wrap and remainders that take the sign
// of the dividend.
#pragma once

#include "host/TavirOmnivarBase.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace taviromnivar
{
// A signed 32-bit product that wraps around.
inline int32 wrappedSquare(int32 k)
{
    const uint32 u = static_cast<uint32>(k);
    return static_cast<int32>(u * u);
}

namespace residue
{
// Past its second remainder the value is below 17011 in magnitude: its square neither
// wraps nor goes negative, and so is every square after it, so what the rest of the chain
// gives depends on that magnitude alone and is looked up.
inline constexpr int32 kTailSpan = 17011;
struct Tail
{
    std::uint8_t last[kTailSpan] = {};
};
constexpr Tail makeTail()
{
    Tail tail;
    for (int32 m = 0; m < kTailSpan; ++m)
    {
        int32 k = (m * m) % 1709;
        k = (k * k) % 173;
        k = (k * k) % 17;
        tail.last[m] = static_cast<std::uint8_t>(k);
    }
    return tail;
}
inline constexpr Tail kTail = makeTail();

// The noise of each value of the chain, k x 1e-8 x 1e-8 (each product rounded as at run
// time), looked up in place of the conversion and the two products.
inline constexpr std::array<double, 17> kNoise = []
{
    std::array<double, 17> noise{};
    for (int k = 0; k < 17; ++k) noise[static_cast<std::size_t>(k)] = static_cast<double>(k) * 1e-8 * 1e-8;
    return noise;
}();
} // namespace residue

// The whole chain for one counter value, 0 to 16.
inline int32 residueChain(int32 counter)
{
    int32 k = wrappedSquare(counter) % 170003;
    k = wrappedSquare(k) % residue::kTailSpan;
    return residue::kTail.last[k < 0 ? -k : k];
}

// The usual draw: the counter steps on through 1..1700021 and its chain gives a multiple
// of 1e-16 from 0 to 16e-16.
inline double residueNoise(int32& counter)
{
    // Below 1700021 (where the counter stays once it has stepped) the remainder is the
    // counter itself: the division is left for the values outside.
    counter = counter >= 0 && counter < 1700021 ? counter + 1 : (counter % 1700021) + 1;
    return residue::kNoise[static_cast<std::size_t>(residueChain(counter))];
}
} // namespace taviromnivar
