// Air under intense loudness: the input scaled to an assumed peak sound pressure,
// clamped, and run through three short delay stages whose delay follows the signal's
// own level, then scaled back.
#pragma once

#include "AirDelayStage.h"
#include "host/effects/shared/HeldScale.h"

namespace taviromnivar::Gobasvylm
{
inline double topDbShown(double v)
{
    return v * 70.0 + 70.0;
}
inline double topDbFromText(double number)
{
    return (number - 70.0) / 70.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Top dB", "dB", 0.5f, topDbShown, topDbFromText),
};

inline constexpr int kRingSize = 90;
inline constexpr int kStages = 3;

class Gobasvylm : public EffectFrame<Gobasvylm, kParams>
{
public:
    static constexpr const char* effectName = "Gobasvylm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kTopDb,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    subtlety::airDelayStage<kRingSize> stagesL[kStages]; // first to last in signal order
    subtlety::airDelayStage<kRingSize> stagesR[kStages];
    HeldScale pressureScale; // the scale the rings were written at
};
} // namespace taviromnivar::Gobasvylm
