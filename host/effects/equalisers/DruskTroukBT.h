// A four-band graphic equaliser: three slew-stage crossovers, the split, scale and sum
// pass run eight times in series, with a fine dither that keeps the seeds apart.
#pragma once

#include "DruskCommon.h"

namespace taviromnivar::DruskTroukBT
{
enum
{
    kHigh,
    kHMid,
    kLMid,
    kBass,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "", 0.5f),
    numberParam("HMid", "", 0.5f),
    numberParam("LMid", "", 0.5f),
    numberParam("Bass", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class DruskTroukBT : public EffectFrame<DruskTroukBT, kParams>
{
public:
    static constexpr const char* effectName = "DruskTroukBT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::GraphicBands<3, 8> bands;
};
} // namespace taviromnivar::DruskTroukBT
