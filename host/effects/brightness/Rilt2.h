// The tap-filter treble equaliser with its bands named Hiss, Glitter and Air: bands set
// near their centre are skipped, the summed correction is bent by an asymmetric sine
// ("Silk"), and at high rates the filters run once per cycle of up to four frames,
// the correction interpolated and smoothed between runs.
#pragma once

#include "BrightnessFrame.h"

#include <cmath>

namespace taviromnivar::Rilt2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Hiss", "", 0.5f, brightness::centredDisplay, brightness::centredFromText),
    numberParam("Glitter", "", 0.5f, brightness::centredDisplay, brightness::centredFromText),
    numberParam("Air", "", 0.5f, brightness::centredDisplay, brightness::centredFromText),
    numberParam("Silk", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

class Rilt2 : public EffectFrame<Rilt2, kParams>
{
public:
    static constexpr const char* effectName = "Rilt2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHiss,
        kGlitter,
        kAir,
        kSilk,
        kDryWet
    };
    // Per channel: slots 0 to 4 the points of the current cycle, 5 to 7 the histories
    // of the smoothing stages.
    double rampL[10] = {};
    double rampR[10] = {};
    int32 cyclePos = 0;
    double bandState[36] = {};
    bool toggleA = false;
    bool toggleB = false;
    bool halfRateToggle = false;
    int32 thirdPhase = 1;
    double silkBias = std::sin(1.0);
};
} // namespace taviromnivar::Rilt2
