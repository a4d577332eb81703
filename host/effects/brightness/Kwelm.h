// A one-knob slew clipper: the output may move from its previous value by at most a
// limit per sample, which darkens fast treble and leaves slow material alone.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Kwelm
{
inline constexpr EffectParam kParams[] = {shownParam("Clamping", "", 0.0f)};

class Kwelm : public EffectFrame<Kwelm, kParams>
{
public:
    static constexpr const char* effectName = "Kwelm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // This one answers with its bare name and says 0 to an unknown capability.
    bool getProductString(char* text) override { return getEffectName(text); }
    int32 canDo(char* text) override { return text != nullptr && canDoSet.count(text) > 0 ? 1 : 0; }

protected:
    enum
    {
        kClamping,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
};
} // namespace taviromnivar::Kwelm
