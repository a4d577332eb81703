// A kick reinforcer: a strong enough positive peak restarts a generator with a phase
// step in proportion to the peak; the step decays every frame, so the pitch falls, and
// the tone fades once it has fallen far enough. The one mono tone goes to both sides.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::HaskarkPind
{
inline constexpr EffectParam kParams[] = {numberParam("Drop", "", 0.5f),   numberParam("Shape", "", 0.5f),
                                          numberParam("Start", "", 0.5f),  numberParam("Finish", "", 0.5f),
                                          numberParam("Thresh", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

class HaskarkPind : public EffectFrame<HaskarkPind, kParams>
{
public:
    static constexpr const char* effectName = "HaskarkPind";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrop,
        kShape,
        kStart,
        kFinish,
        kThresh,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double oscOut = 0.0;
    double oscPhase = 0.0;
    double oscRate = 0.0;
};
} // namespace taviromnivar::HaskarkPind
