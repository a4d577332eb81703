// A wildly adjustable, colourful feedback-delay-network reverb: the modulated matrix
// network with its filter, damping, modulation, room size and flavour on controls.
#pragma once

#include "ModulatedMatrix.h"

namespace taviromnivar::SkifazzSnaerk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Filter", "", 1.0f),  numberParam("Damping", "", 0.0f), numberParam("Speed", "", 0.0f),
    numberParam("Vibrato", "", 0.0f), numberParam("RmSize", "", 0.5f),  numberParam("Flavor", "", 0.5f),
    numberParam("Dry/Wet", "", 1.0f),
};

class SkifazzSnaerk : public EffectFrame<SkifazzSnaerk, kParams>
{
public:
    static constexpr const char* effectName = "SkifazzSnaerk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFilter,
        kDamping,
        kSpeed,
        kVibrato,
        kRmSize,
        kFlavor,
        kDryWet,
        kParamCount
    };

    reverbs2::ModulatedMatrix network;
};
} // namespace taviromnivar::SkifazzSnaerk
