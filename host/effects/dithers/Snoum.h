// Noiseless reduction to 16 or 24 bits: of the two whole levels around each scaled
// sample, the one nearer the straight line through the channel's recent levels.
#pragma once

#include "DithersCommon.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/WordLengthReducers.h"

namespace taviromnivar::Snoum
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class Snoum : public EffectFrame<Snoum, kParams>
{
public:
    static constexpr const char* effectName = "Snoum";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The levels chosen for the previous samples, in steps of the current grid, newest first.
    float levelHistoryL[kSnoumHistorySize] = {};
    float levelHistoryR[kSnoumHistorySize] = {};
};
} // namespace taviromnivar::Snoum
