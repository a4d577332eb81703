// The companding saturation with its encode and decode stages set apart: each has its
// own amount and corner, with a drive into the sine saturator, a pad behind it and a
// dry/wet mix.
#pragma once

#include "FlukalmCommon.h"

namespace taviromnivar::Flukalm2
{
inline constexpr EffectParam kParams[] = {numberParam("EncAmnt", "", 0.5f), numberParam("EncFreq", "", 0.5f),
                                          numberParam("TapeDrv", "", 0.0f), numberParam("DecAmnt", "", 0.5f),
                                          numberParam("DecFreq", "", 0.5f), numberParam("Out Pad", "", 0.0f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class Flukalm2 : public EffectFrame<Flukalm2, kParams>
{
public:
    static constexpr const char* effectName = "Flukalm2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kEncAmnt,
        kEncFreq,
        kTapeDrv,
        kDecAmnt,
        kDecFreq,
        kOutPad,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double encodeFilterL = 0.0;
    double decodeFilterL = 0.0;
    double encodeFilterR = 0.0;
    double decodeFilterR = 0.0;
};
} // namespace taviromnivar::Flukalm2
