// A block longer than the host announced in setupProcessing goes to a compact plug-in in pieces no
// longer than that, so that neither the layer's scratch buffers nor the plug-in's own are overrun.
// Each piece comes with the MIDI events that fall in it, at frames within the piece. Called on the
// audio thread: nothing here allocates.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kesh::vst3
{

// The events of the piece [start, start + length) from first on, their frames made the piece's own;
// returns the end of them. The events are in the order of their frames; one the host placed past
// the block's end goes with the last piece, at its last frame. Event has a `uint32_t frame`.
template <class Event>
uint32_t eventsOfPiece(Event* const events, const uint32_t count, const uint32_t first, const uint32_t start,
                       const uint32_t length, const bool lastPiece) noexcept
{
    uint32_t end = first;
    for (; end < count && (lastPiece || events[end].frame < start + length); ++end)
        events[end].frame = std::min(events[end].frame - std::min(events[end].frame, start), length - 1);
    return end;
}

// Hands a block of `frames` to run(start, length, events, eventCount) in pieces of at most `most`
// frames (at least one), each with its events (see eventsOfPiece).
template <class Event, class Run>
void runInPieces(const uint32_t frames, const uint32_t most, Event* const events, const uint32_t eventCount,
                 Run&& run)
{
    uint32_t eventsDone = 0;
    for (uint32_t start = 0; start < frames;)
    {
        const uint32_t length = std::min(frames - start, most);
        const uint32_t eventsEnd =
            eventsOfPiece(events, eventCount, eventsDone, start, length, start + length >= frames);
        run(start, length, events + eventsDone, eventsEnd - eventsDone);
        eventsDone = eventsEnd;
        start += length;
    }
}

// The ports of one piece: each host buffer from the piece's first frame on; a port that has the
// scratch buffer keeps it (it holds one piece).
template <class T>
void portsOfPiece(T* const* const ports, T** const piecePorts, const uint32_t count, const uint32_t start,
                  const float* const scratch) noexcept
{
    for (uint32_t i = 0; i < count; ++i) piecePorts[i] = ports[i] == scratch ? ports[i] : ports[i] + start;
}

} // namespace kesh::vst3
