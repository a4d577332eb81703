// Sixteen delay lines per channel in a four-by-four grid, traversed in four stages and
// mixed after each stage so that each line becomes itself minus the other three, the
// last stage fed back into the first. The left channel walks the grid by rows, the right
// by columns from the last column. A selector picks one of seventeen sets of lengths.
#pragma once

#include "Reverbs2Common.h"
#include <array>

namespace taviromnivar::reverbs2
{
inline constexpr int32 kGridRows = 17;

// The declared size of each line.
inline constexpr int32 kGridElements[16] = {355, 1715, 1615, 840,  705, 1265, 1115, 1773,
                                            285, 2650, 1415, 1180, 17,  3115, 125,  2375};

// Row r: the last position before wrapping of lines 0 to 15 (every one below its size).
inline constexpr int32 kGridLastPositions[kGridRows][16] = {
    {65, 124, 83, 180, 200, 291, 108, 189, 73, 410, 479, 310, 11, 928, 23, 654},
    {114, 205, 498, 195, 205, 318, 143, 254, 64, 721, 512, 324, 11, 782, 26, 394},
    {118, 272, 292, 145, 200, 241, 204, 504, 50, 678, 424, 412, 11, 1124, 47, 766},
    {19, 474, 301, 275, 260, 321, 371, 571, 50, 410, 697, 414, 11, 986, 47, 522},
    {112, 387, 452, 289, 173, 476, 321, 593, 73, 343, 829, 91, 11, 1055, 43, 862},
    {60, 368, 295, 272, 210, 284, 326, 830, 125, 236, 737, 486, 11, 1178, 75, 902},
    {73, 311, 472, 251, 134, 509, 393, 591, 124, 1070, 340, 525, 11, 1367, 75, 816},
    {159, 518, 514, 165, 275, 494, 296, 667, 75, 1101, 116, 414, 11, 1261, 79, 998},
    {41, 741, 274, 59, 306, 332, 291, 767, 42, 881, 959, 422, 11, 1237, 45, 958},
    {251, 437, 783, 189, 130, 272, 244, 761, 128, 1190, 320, 491, 11, 1409, 58, 455},
    {316, 510, 1087, 349, 359, 74, 79, 1269, 34, 693, 749, 511, 11, 1751, 93, 403},
    {254, 651, 845, 316, 373, 267, 182, 857, 215, 1535, 1127, 315, 11, 1649, 97, 829},
    {113, 101, 673, 357, 340, 229, 278, 1008, 265, 1890, 155, 267, 11, 2233, 116, 600},
    {218, 1058, 862, 505, 297, 580, 532, 1387, 120, 576, 1409, 473, 11, 1991, 76, 685},
    {78, 760, 982, 528, 445, 1128, 130, 708, 22, 2144, 354, 1169, 11, 2782, 58, 1515},
    {330, 107, 1110, 371, 620, 143, 1014, 1763, 184, 2068, 1406, 595, 11, 2639, 33, 1594},
    {336, 1660, 386, 623, 693, 1079, 891, 1574, 24, 2641, 1239, 775, 11, 3104, 55, 2366},
};

// The selector's row: trunc(select × 16.999), held within the table.
inline int32 gridRowOf(float select)
{
    return stepOf(select, 16.999);
}

// Where each line starts in its channel's storage.
inline constexpr auto kGridOffsets = []
{
    std::array<int32, 17> offsets{};
    for (int k = 0; k < 16; ++k) offsets[k + 1] = offsets[k] + kGridElements[k];
    return offsets;
}();
constexpr int32 gridOffsetOf(int line)
{
    return kGridOffsets[line];
}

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
            lastPos[k] = kGridLastPositions[row][k];
        }
        prevSelect = row;
    }

    // One tick of one channel's network: gives the sum of the four last-stage readings.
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
                advanceWrap(writePos[line], lastPos[line]);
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
