// Sixteen delay lines per channel in a four-by-four grid, traversed in four stages and
// mixed after each stage so that each line becomes itself minus the other three, the
// last stage fed back into the first. The left channel walks the grid by rows, the right
// by columns from the last column. A selector picks one of seventeen sets of lengths.
#pragma once

#include "Reverbs2Common.h"
#include "host/effects/shared/GridLengths.h"
#include "host/StereoPair.h"
#include "host/effects/shared/DelayRing.h"
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace taviromnivar::reverbs2
{
inline constexpr int32 kGridRows = kGridChoices;

// The selector's row: trunc(select × 16.999), held within the table.
inline int32 gridRowOf(float select)
{
    return stepOf(select, 16.999);
}

// Where each line starts in its channel's storage.
inline constexpr auto kGridOffsets = []
{
    std::array<int32, 17> offsets{};
    for (int k = 0; k < 16; ++k) offsets[k + 1] = offsets[k] + kGridLineSizes[k];
    return offsets;
}();
constexpr int32 gridOffsetOf(int line)
{
    return kGridOffsets[line];
}

// tickBoth relies on every last position being at least 0.
static_assert(
    []
    {
        for (const auto& row : kGridLengths)
            for (const int32 last : row)
                if (last < 0) return false;
        return true;
    }());

// Where each of a channel's sixteen lines stands. A line's slot in its channel's storage
// is slots[k] + run: a run of ticks on which no line passes its last position moves every
// line on by one with run alone, for runLeft more ticks.
struct GridPositions
{
    static constexpr auto kStartSlots = []
    {
        std::array<uint32, 16> slots{};
        for (int k = 0; k < 16; ++k) slots[k] = static_cast<uint32>(gridOffsetOf(k) + 1);
        return slots;
    }();

    std::array<uint32, 16> slots = kStartSlots;
    int32 run = 0;
    int32 runLeft = 0;

    // Line k's position within the line.
    int32 operator[](int k) const { return static_cast<int32>(slots[k]) + run - gridOffsetOf(k); }

    // Every line at the position given, the run started again.
    void setAll(const int32 (&positions)[16])
    {
        for (int k = 0; k < 16; ++k) slots[k] = static_cast<uint32>(gridOffsetOf(k) + positions[k]);
        run = 0;
        runLeft = 0;
    }
};

class SelectableGrid
{
public:
    enum Channel
    {
        kLeft,
        kRight
    };

    static constexpr int32 offsetOf(int line) { return gridOffsetOf(line); }
    static constexpr int32 kStorage = gridOffsetOf(16);

    // The line at stage s, slot j: rows for the left channel, columns from the last for
    // the right.
    static constexpr int lineAt(Channel channel, int s, int j)
    {
        return channel == kLeft ? 4 * s + j : (3 - s) + 4 * j;
    }

    // On a new row every grid line is emptied and restarts at position 1; the feedback
    // values carry over.
    void select(int32 row)
    {
        if (row == prevSelect) return;
        for (double& v : linesL) v = 0.0;
        for (double& v : linesR) v = 0.0;
        for (int k = 0; k < 16; ++k) lastPos[k] = kGridLengths[row][k];
        writePosL = GridPositions{};
        writePosR = GridPositions{};
        prevSelect = row;
    }

    // One tick of one channel's network: gives the sum of the four last-stage readings.
    // The channels tick in turn, the left one first.
    double tick(Channel channel, double input, double feedScale)
    {
        double* lines = channel == kLeft ? linesL : linesR;
        GridPositions& positions = channel == kLeft ? writePosL : writePosR;
        double* feedback = channel == kLeft ? feedbackL : feedbackR;
        int32 writePos[16];
        for (int k = 0; k < 16; ++k) writePos[k] = positions[k];

        for (int j = 0; j < 4; ++j)
        {
            const int line = lineAt(channel, 0, j);
            lines[offsetOf(line) + writePos[line]] = (feedScale * feedback[j]) + input;
        }
        double y[4] = {};
        for (int s = 0; s < 4; ++s)
        {
            for (int j = 0; j < 4; ++j)
            {
                const int line = lineAt(channel, s, j);
                advanceRingPosition(writePos[line], lastPos[line]);
                y[j] = lines[offsetOf(line) + writePos[line]];
            }
            double* target = feedback;
            double mixed[4];
            mixed[0] = y[0] - (y[1] + y[2] + y[3]);
            mixed[1] = y[1] - (y[0] + y[2] + y[3]);
            mixed[2] = y[2] - (y[0] + y[1] + y[3]);
            mixed[3] = y[3] - (y[0] + y[1] + y[2]);
            if (s < 3)
                for (int j = 0; j < 4; ++j)
                {
                    const int line = lineAt(channel, s + 1, j);
                    lines[offsetOf(line) + writePos[line]] = mixed[j];
                }
            else
                for (int j = 0; j < 4; ++j) target[j] = mixed[j];
        }
        positions.setAll(writePos);
        return y[0] + y[1] + y[2] + y[3];
    }

    // One tick of both channels' networks side by side, the left channel in the low lane:
    // each lane takes the operations tick takes for its channel, in the same order.
    StereoPair tickBoth(StereoPair input, double feedScale)
    {
        // A line's two positions move alike: select sets both, and every tick (a left and
        // a right one, or one of these) moves each once within the same last position. So
        // each line's positions are kept once for both channels: a tick writes the line
        // where it stood and reads it one on. Between two ticks on which some line passes
        // its last position every line moves on by one, so the lines' slots are then their
        // bases moved on by the run of ticks, with nothing per line to compare or store.
        // The right channel's positions are kept equal to the left's.
        GridPositions& at = writePosL;
        if (at.runLeft > 0)
        {
            --at.runLeft;
            double* const left = linesL + at.run;
            double* const right = linesR + at.run;
            ++at.run;
            writePosR.run = at.run;
            writePosR.runLeft = at.runLeft;
            return network(input, feedScale, left, right, at.slots.data(), at.slots.data(), 1);
        }
        // Some line passes its last position: each line's positions are found on their own
        // (the table's last positions are never negative, so one unsigned comparison catches
        // a position below 0 as well as one past the last), four lines at a time, and the
        // run starts again from there.
        using Lanes = uint32 __attribute__((vector_size(16)));
        using SignedLanes = int32 __attribute__((vector_size(16)));
        const auto lanesAt = [](const auto* from)
        {
            Lanes lanes;
            std::memcpy(&lanes, from, sizeof lanes);
            return lanes;
        };
        uint32 written[16];
        uint32 read[16];
        SignedLanes least = {};
        for (int g = 0; g < 16; g += 4)
        {
            const Lanes offsets = lanesAt(kLineOffsets.data() + g);
            const Lanes last = lanesAt(lastPos + g);
            const Lanes slots = lanesAt(at.slots.data() + g) + static_cast<uint32>(at.run);
            Lanes position = slots - offsets + 1u;
            position &= ~reinterpret_cast<Lanes>(position > last);
            const Lanes next = offsets + position;
            std::memcpy(written + g, &slots, sizeof slots);
            std::memcpy(read + g, &next, sizeof next);
            std::memcpy(at.slots.data() + g, &next, sizeof next);
            const SignedLanes ahead = reinterpret_cast<SignedLanes>(last - position);
            least = g == 0 ? ahead : (ahead < least ? ahead : least);
        }
        at.runLeft = std::min(std::min(least[0], least[1]), std::min(least[2], least[3]));
        at.run = 0;
        writePosR = at;
        return network(input, feedScale, linesL, linesR, written, read, 0);
    }

    // Each line's first slot, four lines to a load.
    static constexpr auto kLineOffsets = []
    {
        std::array<uint32, 16> offsets{};
        for (int k = 0; k < 16; ++k) offsets[k] = static_cast<uint32>(gridOffsetOf(k));
        return offsets;
    }();

    double linesL[kStorage] = {};
    double linesR[kStorage] = {};
    double feedbackL[4] = {};
    double feedbackR[4] = {};
    GridPositions writePosL;
    GridPositions writePosR;
    int32 lastPos[16] = {336, 1660, 386, 623, 693, 1079, 891, 1574, 24, 2641, 1239, 775, 11, 3104, 55, 2366};
    int32 prevSelect = -1;

private:
    // Both channels' network on the slots given: line k is written at left[written[k]] and
    // right[written[k]], and read at left[read[k] + readStep] and right[read[k] + readStep].
    [[gnu::always_inline]] StereoPair network(StereoPair input, double feedScale, double* left, double* right,
                                              const uint32* written, const uint32* read, std::size_t readStep)
    {
        for (int j = 0; j < 4; ++j)
        {
            const int lineL = lineAt(kLeft, 0, j);
            const int lineR = lineAt(kRight, 0, j);
            const StereoPair fed = (feedScale * pairOf(feedbackL[j], feedbackR[j])) + input;
            left[written[lineL]] = fed[0];
            right[written[lineR]] = fed[1];
        }
        StereoPair y[4] = {};
#pragma GCC unroll 4
        for (int s = 0; s < 4; ++s)
        {
            for (int j = 0; j < 4; ++j)
            {
                const int lineL = lineAt(kLeft, s, j);
                const int lineR = lineAt(kRight, s, j);
                y[j] = pairOf(left[std::size_t{read[lineL]} + readStep],
                              right[std::size_t{read[lineR]} + readStep]);
            }
            StereoPair mixed[4];
            mixed[0] = y[0] - (y[1] + y[2] + y[3]);
            mixed[1] = y[1] - (y[0] + y[2] + y[3]);
            mixed[2] = y[2] - (y[0] + y[1] + y[3]);
            mixed[3] = y[3] - (y[0] + y[1] + y[2]);
            if (s < 3)
                for (int j = 0; j < 4; ++j)
                {
                    const int lineL = lineAt(kLeft, s + 1, j);
                    const int lineR = lineAt(kRight, s + 1, j);
                    left[written[lineL]] = mixed[j][0];
                    right[written[lineR]] = mixed[j][1];
                }
            else
                for (int j = 0; j < 4; ++j)
                {
                    feedbackL[j] = mixed[j][0];
                    feedbackR[j] = mixed[j][1];
                }
        }
        return y[0] + y[1] + y[2] + y[3];
    }
};
} // namespace taviromnivar::reverbs2
