// A transient softener: five stages in series each multiply the signal by a gain
// between 0 and 1 that drifts towards one minus the sine of the stage's step size, so
// large jumps pull the gains down and steady material lets them recover; a make-up
// gain follows.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Flijum
{
inline constexpr EffectParam kParams[] = {numberParam("Flijum", "", 0.0f), numberParam("Output", "", 1.0f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class Flijum : public EffectFrame<Flijum, kParams>
{
public:
    static constexpr const char* effectName = "Flijum";

    Flijum();

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDegree,
        kOutputLevel,
        kDryWet
    };
    static constexpr int kStages = 5;
    // For stage j: slot 2j its previous input, slot 2j + 1 its gain.
    double stagesL[2 * kStages] = {};
    double stagesR[2 * kStages] = {};
};
} // namespace taviromnivar::Flijum
