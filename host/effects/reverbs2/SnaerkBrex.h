// A classic artificial reverb that expands the reverb's shape: the bank network with its
// own line lengths and nothing limiting the blended loop ends.
#pragma once

#include "BankReverb.h"

namespace taviromnivar::SnaerkBrex
{
inline constexpr const auto& kParams = reverbs2::kBankParams;

// Lines A to P of the grid, row by row, in network steps.
inline constexpr int32 kLineLengths[16] = {137, 53,   54,   1262, 210,  474, 550,  30,
                                           93,  1138, 1407, 995,  1315, 192, 1264, 104};

class SnaerkBrex : public EffectFrame<SnaerkBrex, reverbs2::kBankParams>
{
public:
    static constexpr const char* effectName = "SnaerkBrex";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kReplace,
        kPoarkviark,
        kFilter,
        kWider,
        kDryWet,
        kParamCount
    };

    reverbs2::BankNetwork<kLineLengths, false> network;
};
} // namespace taviromnivar::SnaerkBrex
