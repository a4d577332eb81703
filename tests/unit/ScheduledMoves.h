// A control moved on a schedule (a jump, a jump and back, or a fast wobble) at a chosen rate
// and block length, against the same render with either end held from the start: a move is
// heard as a move when it stays within 12 dB of the louder end held, and leaves no offset,
// tone or tail the end setting held does not.
#pragma once

#include "unit/MoveTails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
// The control between two values: held at `from` from the start and taken to `to` half way
// through the sound, and to `from` again at backSeconds where that is above 0; or, with
// wobbleSeconds above 0, taken to and fro at that period until the sound stops.
struct ScheduledCase
{
    const char* effect;
    std::vector<float> controls; // the rest at 0.5
    int32 control;
    float from;
    float to;
    MovedRenderSetup setup;
    double wobbleSeconds = 0.0;
    double backSeconds = 0.0;
};

inline std::vector<TimedMove> scheduleOf(const ScheduledCase& c)
{
    std::vector<TimedMove> moves;
    if (c.wobbleSeconds > 0.0)
    {
        bool atTo = true;
        for (double t = c.wobbleSeconds; t < c.setup.noiseSeconds; t += c.wobbleSeconds, atTo = !atTo)
            moves.push_back({t, c.control, atTo ? c.to : c.from});
        return moves;
    }
    moves.push_back({0.5 * c.setup.noiseSeconds, c.control, c.to});
    if (c.backSeconds > 0.0) moves.push_back({c.backSeconds, c.control, c.from});
    return moves;
}

inline std::string describeScheduled(const ScheduledCase& c)
{
    return std::string(c.effect) + " #" + std::to_string(c.control) + " " + std::to_string(c.from) + " -> " +
           std::to_string(c.to) + (c.wobbleSeconds > 0.0 ? " wobbling" : "") + " at " +
           std::to_string(c.setup.rate) + " Hz, blocks of " + std::to_string(c.setup.block);
}

inline void PrintTo(const ScheduledCase& c, std::ostream* out)
{
    *out << describeScheduled(c);
}

// The case moved, either end held from the start, and the one the schedule ends at.
struct ScheduledComparison
{
    MovedRender moved;
    MovedRender heldFrom;
    MovedRender heldTo;
    MovedRender heldEnd;
};

inline ScheduledComparison compareScheduled(const ScheduledCase& c)
{
    ScheduledComparison r;
    std::vector<float> from = c.controls;
    from[static_cast<std::size_t>(c.control)] = c.from;
    std::vector<float> to = c.controls;
    to[static_cast<std::size_t>(c.control)] = c.to;
    const std::vector<TimedMove> moves = scheduleOf(c);
    r.moved = renderMoved(c.effect, from, moves, c.setup);
    r.heldFrom = renderMoved(c.effect, from, {}, c.setup);
    r.heldTo = renderMoved(c.effect, to, {}, c.setup);
    r.heldEnd = moves.back().value == c.from ? r.heldFrom : r.heldTo;
    return r;
}

// No louder than 12 dB above the louder end held; at the end no offset or tail beyond what
// the end setting held leaves (a little more for the noise of a tail itself), and a tail
// that is left falls rather than grows.
inline void expectHeardAsAMove(const ScheduledCase& c)
{
    SCOPED_TRACE(describeScheduled(c));
    const ScheduledComparison r = compareScheduled(c);
    ASSERT_TRUE(r.moved.finite);
    const double louderEnd = std::max(r.heldFrom.peakDb, r.heldTo.peakDb);
    EXPECT_LE(r.moved.peakDb, louderEnd + 12.0)
        << "either end held peaks at " << r.heldFrom.peakDb << " and " << r.heldTo.peakDb << " dBFS";
    EXPECT_LE(r.moved.endOffset, std::max(0.001, 2.0 * r.heldEnd.endOffset))
        << "the end held leaves an offset of " << r.heldEnd.endOffset;
    EXPECT_LE(r.moved.endRmsDb, std::max(r.heldEnd.endRmsDb + 10.0, -100.0))
        << "the end held ends at " << r.heldEnd.endRmsDb << " dBFS";
    if (r.moved.endRmsDb > -100.0)
    {
        EXPECT_LE(r.moved.endRmsDb, r.moved.lateRmsDb) << "the tail grows after the input stopped";
    }
}
} // namespace taviromnivar::testing
