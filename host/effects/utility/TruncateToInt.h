// Truncation of a double toward zero into a 32-bit integer that stays defined for every
// input: a value beyond the range is held at its end and a non-number gives 0.
#pragma once

#include "host/TavirOmnivarBase.h"

namespace taviromnivar
{
inline int32 truncateToInt(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return static_cast<int32>(-2147483647 - 1);
    return static_cast<int32>(v);
}

// A parameter value held within 0..1 (a non-number counts as 0), for the laws whose
// results are only defined over that range.
inline double unitRange(double v)
{
    if (!(v > 0.0)) return 0.0;
    return v < 1.0 ? v : 1.0;
}
} // namespace taviromnivar
