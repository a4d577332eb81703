// The eight controls of the four-band equalisers: a gain for each band, high to bass,
// then the crossover that bounds each band, in the same order.
#pragma once

#include "host/EffectFrame.h"

#include <iterator>

namespace taviromnivar
{
enum FourBandControl
{
    kHigh,
    kHMid,
    kLMid,
    kBass,
    kHighF,
    kHMidF,
    kLMidF,
    kBassF,
    kFourBandControls
};

inline constexpr EffectParam kFourBandParams[] = {
    numberParam("High", "", 0.5f),  numberParam("HMid", "", 0.5f),  numberParam("LMid", "", 0.5f),
    numberParam("Bass", "", 0.5f),  numberParam("HighF", "", 0.5f), numberParam("HMidF", "", 0.5f),
    numberParam("LMidF", "", 0.5f), numberParam("BassF", "", 0.5f),
};
static_assert(std::size(kFourBandParams) == kFourBandControls);
} // namespace taviromnivar
