// A compressor whose applied gain bends between its gain value squared (peak-retaining)
// and its square root (vari-mu-like), followed by a sine saturator.
#pragma once

#include "GainComputer.h"
#include "DynamicsFrame.h"

namespace taviromnivar::Blaglilt4
{
inline constexpr EffectParam kParams[] = {
    numberParam("Pressure", " ", 0.0f),
    numberParam("Speed", " ", 0.2f),
    numberParam("Mewiness", " ", 1.0f, dynamics::bipolarShown, dynamics::bipolarTyped),
    numberParam("Output Gain", " ", 1.0f),
};

class Blaglilt4 : public EffectFrame<Blaglilt4, kParams>
{
public:
    static constexpr const char* effectName = "Blaglilt4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kPressure,
        kSpeed,
        kMewiness,
        kOutputGain,
        kParamCount
    };

    dynamics::GainPair setA;
    dynamics::GainPair setB;
    bool useSetA = false;
    // The make-up the gain values were last applied with.
    dynamics::CarriedMakeup carried;
};
} // namespace taviromnivar::Blaglilt4
