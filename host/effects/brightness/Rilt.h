// A treble equaliser of three tiny difference filters near the top of the band, one
// updated every sample, one every second sample and one on a three-step rotation, each
// added to the input with a signed cubic gain. It runs at the host rate unchanged.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Rilt
{
inline constexpr EffectParam kParams[] = {
    numberParam("22K tap", " ", 0.5f, brightness::centredDisplay, brightness::centredFromText),
    numberParam("15K tap", " ", 0.5f, brightness::centredDisplay, brightness::centredFromText),
    numberParam("11K tap", " ", 0.5f, brightness::centredDisplay, brightness::centredFromText),
    numberParam("filters Q", " ", 0.0f),
    numberParam("Output Level", " ", 1.0f),
    numberParam("Dry/Wet", " ", 1.0f)};

class Rilt : public EffectFrame<Rilt, kParams>
{
public:
    static constexpr const char* effectName = "Rilt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kTap22k,
        kTap15k,
        kTap11k,
        kFilterQ,
        kOutputLevel,
        kDryWet
    };
    // Slots 0 to 17 the left channel's filters, slot n + 18 the right's slot n.
    double bandState[36] = {};
    bool toggleA = false;
    bool toggleB = false;
    bool halfRateToggle = false;
    int32 thirdPhase = 1;
};
} // namespace taviromnivar::Rilt
