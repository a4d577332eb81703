// Dial-an-attack: each channel's gain climbs toward 1 in its loud phase and falls
// quickly otherwise; a phase starts above an upper threshold and ends below a lower one,
// so every new phrase fades in again.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::Glufyn
{
inline constexpr EffectParam kParams[] = {
    numberParam("Thresh", "", 0.9f),
    numberParam("Glufyn", "", 0.5f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Glufyn : public EffectFrame<Glufyn, kParams>
{
public:
    static constexpr const char* effectName = "Glufyn";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThresh,
        kGlufyn,
        kDryWet,
        kParamCount
    };

    double attackGainL = 0.0;
    double attackGainR = 0.0;
    bool aboveL = false;
    bool aboveR = false;
};
} // namespace taviromnivar::Glufyn
