// Both channels' values of one step in one register: GCC's vector extension over two
// doubles. Every operation works lane by lane with the rounding of the double one, so a
// step written for a double gives, on a pair, the left and the right results it gives
// on each, and the processor does both at once.
#pragma once

namespace taviromnivar
{
using StereoPair = double __attribute__((vector_size(16)));

inline StereoPair pairOf(double left, double right)
{
    return StereoPair{left, right};
}

// A value for both lanes, or the double itself.
template <class V> inline V splat(double v)
{
    if constexpr (sizeof(V) == sizeof(double))
        return v;
    else
        return V{v, v};
}
} // namespace taviromnivar
