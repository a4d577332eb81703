// A gate that opens into a band-pass between two one-pole low-passes; after each trigger
// the upper corner falls and the lower corner rises until they meet and the band shuts.
#pragma once

#include "DynamicsFrame.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::Vikriand
{
inline constexpr EffectParam kParams[] = {
    numberParam("Thresh", "", 0.0f),  numberParam("TrebSus", "", 1.0f), numberParam("BassSus", "", 0.5f),
    numberParam("AttackS", "", 0.0f), numberParam("Dry/Wet", "", 1.0f),
};

class Vikriand : public EffectFrame<Vikriand, kParams>
{
public:
    static constexpr const char* effectName = "Vikriand";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThresh,
        kTrebSus,
        kBassSus,
        kAttackS,
        kDryWet,
        kParamCount
    };

    // Element 0 serves the samples on which alternate is true, element 1 the others.
    double trebleR[2] = {};
    double bassR[2] = {};
    double trebleL[2] = {};
    double bassL[2] = {};
    double trebleOpen = 1.0;
    double bassOpen = 0.0;
    bool alternate = false;
    StillRun still; // the frames in a row of silent input below the threshold
};
} // namespace taviromnivar::Vikriand
