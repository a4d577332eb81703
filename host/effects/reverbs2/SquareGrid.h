// A square grid of plain delay lines per channel, walked in stages: the left channel
// row by row, the right channel column by column from the last column to the first.
// Each line is a ring of N + 1 values that gives back what it was handed N ticks ago.
#pragma once

#include "Reverbs2Common.h"
#include "host/effects/shared/DelayRing.h"

#include <algorithm>
#include <array>

namespace taviromnivar::reverbs2
{
template <int S, const int32 (&Lengths)[S * S]> constexpr int32 squareOffsetOf(int cell)
{
    int32 offset = 0;
    for (int k = 0; k < cell; ++k) offset += Lengths[k] + 5;
    return offset;
}

// Every cell's offset, for cells chosen at run time.
template <int S, const int32 (&Lengths)[S * S]> constexpr std::array<int32, S * S> squareOffsets()
{
    std::array<int32, S * S> offsets{};
    for (int cell = 0; cell < S * S; ++cell) offsets[cell] = squareOffsetOf<S, Lengths>(cell);
    return offsets;
}

template <int S, const int32 (&Lengths)[S * S]> class SquareGrid
{
public:
    static constexpr int kCells = S * S;
    static constexpr int32 kStorage = squareOffsetOf<S, Lengths>(kCells);
    static constexpr std::array<int32, kCells> kOffsets = squareOffsets<S, Lengths>();

    // The cell of line j at stage k (0-based) of each channel.
    static constexpr int leftCell(int k, int j) { return k * S + j; }
    static constexpr int rightCell(int k, int j) { return j * S + (S - 1 - k); }

    // How many ticks ahead a line asks for the slots it will read.
    static constexpr int32 kPrefetchAhead = 32;

    // Stores v, moves the position on and reads what was stored N ticks earlier. The
    // lines together outgrow the caches and are too many walks for the processor to
    // foresee, so each asks in advance for the slot it reads some ticks later.
    static double operate(double* lines, int32* positions, int cell, double v)
    {
        double* line = lines + kOffsets[cell];
        int32& p = positions[cell];
        line[p] = v;
        advanceRingPosition(p, Lengths[cell]);
        __builtin_prefetch(line + std::min(p + kPrefetchAhead, Lengths[cell]));
        return line[p];
    }

    // One stage of the left channel: line j is handed in[j] and its reading goes to out[j].
    void stageLeft(int k, const double (&in)[S], double (&out)[S])
    {
        for (int j = 0; j < S; ++j) out[j] = operate(linesL, posL, leftCell(k, j), in[j]);
    }
    void stageRight(int k, const double (&in)[S], double (&out)[S])
    {
        for (int j = 0; j < S; ++j) out[j] = operate(linesR, posR, rightCell(k, j), in[j]);
    }

    double linesL[kStorage] = {};
    double linesR[kStorage] = {};
    int32 posL[kCells] = {};
    int32 posR[kCells] = {};

    SquareGrid()
    {
        for (int k = 0; k < kCells; ++k)
        {
            posL[k] = 1;
            posR[k] = 1;
        }
    }
};
} // namespace taviromnivar::reverbs2
