// A retro companding saturation: the band above a one-pole corner is lifted through a
// logarithmic law, a sine saturates, and the same band is taken back down through the
// same law, so loud material comes out brighter and compressed.
#pragma once

#include "FlukalmCommon.h"

namespace taviromnivar::Flukalm
{
inline constexpr EffectParam kParams[] = {numberParam("Flukalm", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

class Flukalm : public EffectFrame<Flukalm, kParams>
{
public:
    static constexpr const char* effectName = "Flukalm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFlukalm,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double encodeFilterL = 0.0;
    double decodeFilterL = 0.0;
    double encodeFilterR = 0.0;
    double decodeFilterR = 0.0;
};
} // namespace taviromnivar::Flukalm
