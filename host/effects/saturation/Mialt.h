// A power-law saturator: the limited sample is bent by subtracting a scaled odd power
// of itself and rescaled so that full scale stays full scale; more amount means more
// input gain and a lower power, so the bend comes earlier and softer.
#pragma once

#include "PowerLawCommon.h"
#include "SaturationFrame.h"

namespace taviromnivar::Mialt
{
inline constexpr EffectParam kParams[] = {numberParam("MIALT", "", 0.0f)};

class Mialt : public EffectFrame<Mialt, kParams>
{
public:
    static constexpr const char* effectName = "Mialt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kMialt,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    saturation::PowerLawMemories memories;
};
} // namespace taviromnivar::Mialt
