// Noiseless reduction to 16 or 24 bits: of the two whole levels around each scaled
// sample, the one whose gap to the level chosen a rate-dependent number of samples
// earlier comes nearest to the "Focus" amount (the golden ratio times the control, no
// more than the scaled sample itself).
#pragma once

#include "DithersCommon.h"
#include "host/effects/shared/WordLengthReducers.h"

namespace taviromnivar::Snialm
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    numberParam("Focus", "", 0.5f),
    dithers::poarkViarkParam(),
};

inline constexpr double kGoldenRatio = 1.618033988749895;

class Snialm : public EffectFrame<Snialm, kParams>
{
public:
    static constexpr const char* effectName = "Snialm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kFocus,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    float levelHistoryL[kSnoumHistorySize] = {};
    float levelHistoryR[kSnoumHistorySize] = {};
};
} // namespace taviromnivar::Snialm
