// A classic artificial reverb, opaque and textured: two banks of 32 delay lines walked by
// rows and by columns, stepped once per period of the rate control, with a soft curve
// on the blended loop ends.
#pragma once

#include "BankReverb.h"

namespace taviromnivar::SnaerkFa
{
inline constexpr const auto& kParams = reverbs2::kBankParams;

// Lines A to P of the grid, row by row, in network steps.
inline constexpr int32 kLineLengths[16] = {1440, 4,   260, 579, 1563, 1153, 190, 4,
                                           10,   102, 35,  639, 720,  1155, 39,  531};

class SnaerkFa : public EffectFrame<SnaerkFa, reverbs2::kBankParams>
{
public:
    static constexpr const char* effectName = "SnaerkFa";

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

    reverbs2::BankNetwork<kLineLengths, true> network;
};
} // namespace taviromnivar::SnaerkFa
