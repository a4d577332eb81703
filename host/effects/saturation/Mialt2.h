// The power-law saturator with an input attenuator, a finer range of powers, a
// pre-bend that treats the two polarities differently and a final stage whose
// strength depends on whether the signal rises or falls, closed by a fixed limit.
#pragma once

#include "PowerLawCommon.h"
#include "SaturationFrame.h"

namespace taviromnivar::Mialt2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.5f),
    numberParam("Mialt", "", 0.5f),
};

class Mialt2 : public EffectFrame<Mialt2, kParams>
{
public:
    static constexpr const char* effectName = "Mialt2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kMialt,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    saturation::PowerLawMemories memories;
    double finalStage[2] = {}; // the sample that entered the final stage last frame
};
} // namespace taviromnivar::Mialt2
