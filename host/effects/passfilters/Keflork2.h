// The steeper, smoothed split: a fourteenth-order Butterworth lowpass of seven gliding
// sections splits each channel, "Low" and "High" set the lowpassed part and the rest
// above the corner, both gliding across each block; "Reso" raises every section's Q and
// lowers both gains to make up for it.
#pragma once

#include "SteepSplitCommon.h"

namespace taviromnivar::Keflork2
{
using namespace passfilters;

enum
{
    kFreq,
    kReso,
    kHigh,
    kLow,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 1.0f),
    numberParam("Reso", "", 0.0f),
    numberParam("High", "", 0.0f),
    numberParam("Low", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr double kLowestCorner = 0.0005;
// The least time the make-up share of the gains takes to rise from 0 to 1 when Reso comes
// down: about as long as a higher Q's ring at the corner takes to fall away.
inline constexpr double kMakeUpRiseSeconds = 0.01;

class Keflork2 : public EffectFrame<Keflork2, kParams>
{
public:
    static constexpr const char* effectName = "Keflork2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    GlidingLowpassChain filterStage;
    // The working amounts above and below the corner at the start and the end of the call.
    SmoothingPair high{0.0, 0.0};
    SmoothingPair low{1.0, 1.0};
    // The make-up share of both gains in force (1 - Reso squared as it rises back), or -1
    // before the first block.
    double makeUp = -1.0;
};
} // namespace taviromnivar::Keflork2
