// State kept at the scale a control sets. Some effects scale their input by a gain or a
// grid a control chooses, hold the scaled signal in rings, filters or rounding memories,
// and divide by the same scale on the way out. When the control moves, what the state
// holds was scaled by the old value and would come out divided by the new one: a jump from
// the top of such a control to its bottom reads what it holds back tens of decibels too
// loud. The state is carried to the new scale instead, so that it leaves at the level it
// came in at, and the move is heard as a move.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace taviromnivar
{
// The scale the state was last written at, and the ratio that carries it to the next.
struct HeldScale
{
    double scale = 0.0; // 0 until the first block: nothing was written yet

    // The ratio the held state is multiplied by to stand at the scale next; 1 when the
    // scale stays, at the first block and when either scale is not a usable one.
    double ratioTo(double next)
    {
        const double previous = scale;
        scale = next;
        if (previous == next || !(previous > 0.0) || !(next > 0.0)) return 1.0;
        const double ratio = next / previous;
        return std::isfinite(ratio) ? ratio : 1.0;
    }
};

// Carries count held values by ratio, within the ceiling the effect keeps them to: a value
// carried up beyond it is what the new scale would have clipped.
inline void carryScaled(double* values, std::size_t count, double ratio, double ceiling)
{
    for (std::size_t i = 0; i < count; ++i) values[i] = std::clamp(values[i] * ratio, -ceiling, ceiling);
}
} // namespace taviromnivar
