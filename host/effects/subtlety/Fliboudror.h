// Air modelling into tape-style overdrive: one loudness-dependent delay stage, then a
// soft saturation polynomial; one control sets both the pressure scaling and the drive.
#pragma once

#include "AirDelayStage.h"
#include "host/effects/shared/HeldScale.h"

namespace taviromnivar::Fliboudror
{
inline constexpr EffectParam kParams[] = {
    numberParam("More", "", 0.0f),
};

inline constexpr int kRingSize = 256;

class Fliboudror : public EffectFrame<Fliboudror, kParams>
{
public:
    static constexpr const char* effectName = "Fliboudror";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kMore,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    subtlety::airDelayStagePair<kRingSize> stages; // the left stage and the right one
    HeldScale pressureScale;                       // the scale the ring was written at
};
} // namespace taviromnivar::Fliboudror
