// The two-channel delay line of the golden-ratio reverbs with both channels' values of a
// slot side by side, so that one store and one read serve the pair, and the stage mix on
// pairs. Lane by lane the same values as DelayLinePair and subtractOthers.
#pragma once

#include "host/StereoPair.h"
#include "host/effects/shared/ReverbFrame.h"

#include <cstddef>

namespace taviromnivar::reverbs1
{
// One write position and one length for both channels: an access stores the new pair,
// moves the position on (back to 0 past the length) and reads the pair there, so a line
// of length L gives back what was written L accesses earlier.
template <int32 Capacity> struct StereoLine
{
    static_assert(Capacity > 0);
    static constexpr int32 capacity = Capacity;

    StereoPair slots[Capacity] = {};
    int32 position = 1;
    int32 length = 0;

    void setLength(double runs) { length = wholeRunsWithin(runs, Capacity); }

    // As advanceRingPosition: setLength never leaves the length negative, so one unsigned
    // comparison catches a position below 0 as well as one past the length.
    void advance()
    {
        ++position;
        if (static_cast<uint32>(position) > static_cast<uint32>(length)) position = 0;
    }

    StereoPair access(StereoPair in)
    {
        slots[position] = in;
        advance();
        return slots[position];
    }
};

// A line's position held for a block of accesses as its slot's offset in bytes, beside
// the offset of the last slot, so that an access reaches its slot with no scaling of the
// position: the same stores, positions and reads as the line's own access (a position
// is never negative, so the unsigned comparison of positions is this one of offsets).
// The position goes back to the line when the run ends.
template <class Line> class StereoLineRun
{
public:
    explicit StereoLineRun(Line& held)
        : line(held), offset(static_cast<uint32>(held.position) * sizeof(StereoPair)),
          lastOffset(static_cast<uint32>(held.length) * sizeof(StereoPair))
    {
    }
    ~StereoLineRun() { line.position = static_cast<int32>(offset / sizeof(StereoPair)); }
    StereoLineRun(const StereoLineRun&) = delete;
    StereoLineRun& operator=(const StereoLineRun&) = delete;

    StereoPair access(StereoPair in)
    {
        slot() = in;
        offset += sizeof(StereoPair);
        if (offset > lastOffset) offset = 0;
        return slot();
    }

private:
    StereoPair& slot()
    {
        return *reinterpret_cast<StereoPair*>(reinterpret_cast<char*>(line.slots) + offset);
    }

    Line& line;
    std::size_t offset;
    std::size_t lastOffset;
};

// Each output is its own line minus the sum of the other three, added in index order.
inline void subtractOthers(const StereoPair (&in)[4], StereoPair (&out)[4])
{
    out[0] = in[0] - (in[1] + in[2] + in[3]);
    out[1] = in[1] - (in[0] + in[2] + in[3]);
    out[2] = in[2] - (in[0] + in[1] + in[3]);
    out[3] = in[3] - (in[0] + in[1] + in[2]);
}

// The pair with its lanes exchanged: what crosses to the other channel.
inline StereoPair swapped(StereoPair v)
{
    return __builtin_shufflevector(v, v, 1, 0);
}

// One access on each of four lines of a stage.
template <class Line1, class Line2, class Line3, class Line4>
inline void accessFour(Line1& line1, Line2& line2, Line3& line3, Line4& line4, const StereoPair (&in)[4],
                       StereoPair (&out)[4])
{
    out[0] = line1.access(in[0]);
    out[1] = line2.access(in[1]);
    out[2] = line3.access(in[2]);
    out[3] = line4.access(in[3]);
}

// The feedback glides towards what it was after the previous glide by the given share,
// s = (1 - share) s + share p, and is remembered for the next one; the share is one
// double for both channels or a pair of one for each.
template <std::size_t N, class Share>
inline void glideFeedback(StereoPair (&value)[N], StereoPair (&previous)[N], Share share)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        value[i] = (1.0 - share) * value[i] + share * previous[i];
        previous[i] = value[i];
    }
}
} // namespace taviromnivar::reverbs1
