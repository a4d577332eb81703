// Sixteen delay lines per channel in a four-by-four grid, traversed in four stages and
// mixed after each stage so that each line becomes itself minus the other three, the
// last stage fed back into the first. The left channel walks the grid by rows, the right
// by columns from the last column. A selector picks one of seventeen sets of lengths.
#pragma once

#include "Reverbs2Common.h"
#include "host/effects/shared/GridLengths.h"
#include "host/StereoPair.h"
#include "host/effects/shared/DelayRing.h"
#include <array>
#include <cstddef>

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
        for (int k = 0; k < 16; ++k)
        {
            writePosL[k] = 1;
            writePosR[k] = 1;
            lastPos[k] = kGridLengths[row][k];
        }
        prevSelect = row;
    }

    // One tick of one channel's network: gives the sum of the four last-stage readings.
    // The channels tick in turn, the left one first.
    double tick(Channel channel, double input, double feedScale)
    {
        double* lines = channel == kLeft ? linesL : linesR;
        int32* writePos = channel == kLeft ? writePosL : writePosR;
        double* feedback = channel == kLeft ? feedbackL : feedbackR;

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
        return y[0] + y[1] + y[2] + y[3];
    }

    // One tick of both channels' networks side by side, the left channel in the low lane:
    // each lane takes the operations tick takes for its channel, in the same order.
    StereoPair tickBoth(StereoPair input, double feedScale)
    {
        // A line's two positions move alike: select sets both, and every tick (a left and
        // a right one, or one of these) moves each once within the same last position. So
        // each line's positions are found once for both channels: a tick writes the line
        // where it stood and reads it one on. The table's last positions are never
        // negative, so one unsigned comparison catches a position below 0 as well as one
        // past the last.
        // The positions as unsigned indices (none is negative), which address the lines
        // without widening.
        std::size_t written[16];
        std::size_t read[16];
        for (int k = 0; k < 16; ++k)
        {
            written[k] = static_cast<uint32>(writePosL[k]);
            int32 position = writePosL[k] + 1;
            if (static_cast<uint32>(position) > static_cast<uint32>(lastPos[k])) position = 0;
            read[k] = static_cast<uint32>(position);
            writePosL[k] = position;
            writePosR[k] = position;
        }
        for (int j = 0; j < 4; ++j)
        {
            const int lineL = lineAt(kLeft, 0, j);
            const int lineR = lineAt(kRight, 0, j);
            const StereoPair fed = (feedScale * pairOf(feedbackL[j], feedbackR[j])) + input;
            linesL[offsetOf(lineL) + written[lineL]] = fed[0];
            linesR[offsetOf(lineR) + written[lineR]] = fed[1];
        }
        StereoPair y[4] = {};
        for (int s = 0; s < 4; ++s)
        {
            for (int j = 0; j < 4; ++j)
            {
                const int lineL = lineAt(kLeft, s, j);
                const int lineR = lineAt(kRight, s, j);
                y[j] = pairOf(linesL[offsetOf(lineL) + read[lineL]], linesR[offsetOf(lineR) + read[lineR]]);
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
                    linesL[offsetOf(lineL) + written[lineL]] = mixed[j][0];
                    linesR[offsetOf(lineR) + written[lineR]] = mixed[j][1];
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

    double linesL[kStorage] = {};
    double linesR[kStorage] = {};
    double feedbackL[4] = {};
    double feedbackR[4] = {};
    int32 writePosL[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32 writePosR[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32 lastPos[16] = {336, 1660, 386, 623, 693, 1079, 891, 1574, 24, 2641, 1239, 775, 11, 3104, 55, 2366};
    int32 prevSelect = -1;
};
} // namespace taviromnivar::reverbs2
