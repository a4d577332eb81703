// A fake bottom octave: five stages in series each split off a low band with a
// level-dependent one-pole low-pass, bend it through a sine and put it back with a
// make-up gain; a sine saturator with a drive control and a dry/wet blend follow.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::Vagroung
{
inline constexpr EffectParam kParams[] = {numberParam("Vagroung", "", 0.0f), numberParam("Drive", "", 0.0f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class Vagroung : public EffectFrame<Vagroung, kParams>
{
public:
    static constexpr const char* effectName = "Vagroung";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kVagroung,
        kDrive,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double stageL[5] = {};
    double stageR[5] = {};
};
} // namespace taviromnivar::Vagroung
