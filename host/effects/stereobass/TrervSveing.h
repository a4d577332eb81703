// A drifting auto-panner: a sine modulator scales both channels with a phase offset
// between them, each modulator cycle at a speed drawn afresh from the left seed; "Wide"
// takes the mid out of the modulated pair.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::TrervSveing
{
inline constexpr EffectParam kParams[] = {numberParam("Rate", "", 0.1f), numberParam("Phase", "", 0.5f),
                                          numberParam("Wide", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

class TrervSveing : public EffectFrame<TrervSveing, kParams>
{
public:
    static constexpr const char* effectName = "TrervSveing";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRate,
        kPhase,
        kWide,
        kDryWet
    };

    double rotation = 3.0;
    // Large at first, so the first partial cycle sweeps to the wrap within a few frames.
    double speedFactor = 429496.7295;
};
} // namespace taviromnivar::TrervSveing
