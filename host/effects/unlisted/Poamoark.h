// A stereo echo network of sixteen delay lines: the left channel passes the grid of lines
// row by row, the right one column by column, and each channel's last stage feeds the
// other's first, so both form one loop. The network advances one step every few samples
// as "Speed" sets, "Select" loads one of 17 sets of line lengths, "Regen" sets the
// feedback and "Dry/Wet" the mix.
#pragma once

#include "SixteenLineNetwork.h"

namespace taviromnivar::Poamoark
{
using namespace unlisted;

enum
{
    kSelect,
    kRegen,
    kSpeed,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    presetParam(0.5f),
    numberParam("Regen", "", 0.5f),
    numberParam("Speed", "", 0.5f),
    numberParam("Dry/Wet", "", 0.5f),
};

// Two more entries than the longest length each line takes in any preset.
inline constexpr LineTable kCapacity = {6656, 7452, 7000, 6652, 7138, 7200, 7255, 7223,
                                        7357, 4840, 7071, 7177, 7309, 6821, 7106, 7445};

inline constexpr PresetTable kPresets = {{
    {17, 19, 23, 29, 19, 106, 41, 6361, 47, 53, 59, 61, 67, 5824, 6257, 653},
    {17, 7450, 1692, 29, 64, 37, 41, 43, 47, 4838, 776, 61, 67, 6307, 1158, 79},
    {17, 19, 23, 29, 6111, 6237, 41, 5973, 47, 53, 59, 768, 67, 71, 73, 6822},
    {17, 19, 23, 29, 5841, 37, 41, 43, 794, 53, 59, 6160, 7230, 71, 73, 6473},
    {17, 3, 6854, 6650, 31, 6854, 41, 765, 47, 53, 59, 61, 67, 71, 73, 809},
    {756, 19, 6998, 29, 31, 37, 6808, 43, 47, 53, 59, 61, 6978, 71, 269, 79},
    {5824, 652, 739, 6086, 31, 37, 41, 6852, 47, 75, 59, 61, 67, 71, 73, 6589},
    {17, 19, 6906, 29, 6361, 37, 6098, 43, 47, 53, 59, 765, 67, 71, 6133, 79},
    {6617, 19, 315, 29, 31, 5982, 41, 676, 47, 53, 7069, 61, 67, 71, 73, 79},
    {17, 19, 6171, 29, 31, 37, 41, 43, 7355, 53, 906, 61, 7307, 71, 1911, 79},
    {744, 649, 433, 29, 31, 37, 41, 6974, 47, 53, 59, 61, 7203, 71, 6478, 79},
    {848, 19, 23, 29, 7136, 7187, 41, 43, 726, 53, 59, 7175, 67, 71, 73, 79},
    {17, 19, 23, 6428, 31, 7198, 7253, 7087, 47, 53, 59, 878, 67, 71, 13, 79},
    {962, 19, 23, 29, 31, 37, 41, 7221, 47, 53, 59, 6437, 67, 71, 7104, 79},
    {17, 19, 4995, 29, 20, 37, 41, 5153, 47, 53, 5325, 61, 67, 71, 958, 7443},
    {17, 19, 23, 5994, 5965, 37, 41, 6324, 47, 664, 59, 61, 5693, 71, 73, 79},
    {6654, 19, 23, 29, 31, 37, 41, 43, 47, 21, 59, 740, 67, 6819, 6662, 79},
}};

inline constexpr double kFeedbackScale = 0.0625;
inline constexpr double kOutputScale = 0.125;

using Network = SixteenLineNetwork<kCapacity, kPresets>;

class Poamoark : public EffectFrame<Poamoark, kParams>
{
public:
    static constexpr const char* effectName = "Poamoark";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // The lines (about 1.8 MB) are part of the object: build it on the heap.
    Network network;
};
} // namespace taviromnivar::Poamoark
