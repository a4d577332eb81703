// A six-band graphic equaliser: five slew-stage crossovers, the split, scale and sum
// pass run nine times in series.
#pragma once

#include "DruskCommon.h"

namespace taviromnivar::DruskBT
{
enum
{
    kHigh,
    kHMid,
    kMid,
    kLMid,
    kBass,
    kSub,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "", 0.5f), numberParam("HMid", "", 0.5f), numberParam("Mid", "", 0.5f),
    numberParam("LMid", "", 0.5f), numberParam("Bass", "", 0.5f), numberParam("Sub", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class DruskBT : public EffectFrame<DruskBT, kParams>
{
public:
    static constexpr const char* effectName = "DruskBT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::GraphicBands<5, 9> bands;
};
} // namespace taviromnivar::DruskBT
