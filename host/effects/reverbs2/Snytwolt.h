// The modulated matrix network tuned for each size: one control sets every line length,
// the feedback gain and the blend of the modulated reads at once, with fixed modulation.
#pragma once

#include "ModulatedMatrix.h"

namespace taviromnivar::Snytwolt
{
inline constexpr EffectParam kParams[] = {
    numberParam("Big", "", 0.5f),
    numberParam("Wet", "", 0.5f),
};

class Snytwolt : public EffectFrame<Snytwolt, kParams>
{
public:
    static constexpr const char* effectName = "Snytwolt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBig,
        kWet,
        kParamCount
    };

    reverbs2::ModulatedMatrix network;
};
} // namespace taviromnivar::Snytwolt
