// Delay rings: storage with a position that moves on by one a sample and starts again at
// 0, and the access the delay lines of many effects make of it: store at the position,
// move on, read there. With slots 0 to L in use that gives back what was stored L
// accesses earlier.
#pragma once

#include "host/TavirOmnivarBase.h"

#include <cstddef>

namespace taviromnivar
{
// The position moves on by one and starts again at 0 once it leaves 0..last (a position
// that was already beyond a shortened ring, or negative, comes back to 0 at once).
inline void advanceRingPosition(int32& position, int32 last)
{
    ++position;
    if (position < 0 || position > last) position = 0;
}

// The position moves on by one and starts again at 0 once it passes last. Unlike
// advanceRingPosition a negative position is left to climb: the rings that move this way
// never hold one.
inline void advanceRingPositionPastLast(int32& position, int32 last)
{
    ++position;
    if (position > last) position = 0;
}

// Store x at the position, move on within 0..last, and return the slot there: the value
// stored last accesses earlier.
template <typename T> inline T storeAdvanceRead(T* ring, int32& position, int32 last, T x)
{
    ring[position] = x;
    advanceRingPosition(position, last);
    return ring[position];
}

// storeAdvanceRead with the position moved on by advanceRingPositionPastLast.
template <typename T> inline T storeAdvanceReadPastLast(T* ring, int32& position, int32 last, T x)
{
    ring[position] = x;
    advanceRingPositionPastLast(position, last);
    return ring[position];
}

// A ring per channel in fixed storage sharing one position; the caller gives the last
// slot in use at each access and keeps it below Size.
template <int32 Size, typename T = double> struct DelayRingPair
{
    static_assert(Size > 0);
    T left[Size] = {};
    T right[Size] = {};
    int32 position = 0;

    constexpr DelayRingPair() = default;
    constexpr explicit DelayRingPair(int32 startPosition) : position(startPosition) {}

    // Both channels through the ring: each comes back as it was stored last accesses ago.
    void delay(int32 last, T& valueL, T& valueR)
    {
        left[position] = valueL;
        right[position] = valueR;
        advanceRingPosition(position, last);
        valueL = left[position];
        valueR = right[position];
    }
};

// The slot index of a ring whose size is a power of two: any int32, negative or beyond
// the size, taken modulo the size by its low bits.
template <std::size_t Size> inline constexpr std::size_t maskedRingIndex(int32 index)
{
    static_assert(Size > 0 && (Size & (Size - 1)) == 0, "a masked ring's size is a power of two");
    return static_cast<std::size_t>(index) & (Size - 1);
}
} // namespace taviromnivar
