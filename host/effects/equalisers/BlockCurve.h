// The block curve the curve-shelving equalisers split the signal with: one value kept
// per finished block, the last three held as control points, and a quadratic Bezier
// curve through them read at each sample's position in the current block.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::equalisers
{
// The three control points of one channel.
struct CurvePoints
{
    double newest = 0.0;
    double middle = 0.0;
    double oldest = 0.0;

    void shift(double value)
    {
        oldest = middle;
        middle = newest;
        newest = value;
    }

    // The Bezier curve from oldest (t = 0) over middle to newest (t = 1), plus middle.
    double value(double t) const
    {
        return ((1.0 - t) * oldest + t * middle) * (1.0 - t) + middle + ((1.0 - t) * middle + t * newest) * t;
    }
};

// The step per sample for a block count: 1 / n for the truncated count.
inline double stepForCount(double count)
{
    return 1.0 / count;
}

// What is left of the block after the stretch: h / (h + 1), written as the curves use it.
inline double stretchForCount(double h, double step)
{
    return 1.0 - (h / (h + 1.0)) * step;
}
} // namespace taviromnivar::equalisers
