// A steep crossover-style split: a sixth-order lowpass (three sections in series) runs on
// the sine of each channel and is brought back with the arcsine; "Low" sets how much of
// the lowpassed part is heard and "High" how much of the rest above the corner.
#pragma once

#include "SteepSplitCommon.h"

#include "host/effects/shared/FilteredStageCommon.h"

namespace taviromnivar::Keflork
{
using namespace passfilters;

enum
{
    kFreq,
    kHigh,
    kLow,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 1.0f),
    numberParam("High", "", 0.0f),
    numberParam("Low", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr double kLowestCorner = 0.001;
inline constexpr double kSectionQ[3] = {0.5, 0.6180339887498949, 1.618033988749895};

class Keflork : public EffectFrame<Keflork, kParams>
{
public:
    static constexpr const char* effectName = "Keflork";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    BiquadStageDF1 filterStage[3];
};
} // namespace taviromnivar::Keflork
