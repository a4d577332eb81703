// A supply that starves the signal: a running sum of each channel's rectified input
// scales it down as the load grows; Inv/Wet runs from the part the sag takes away,
// through the dry signal, to the starved signal.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::DwoagluzzGrozz2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Range", "", 0.3f),
    numberParam("Inv/Wet", "", 0.5f, creative::bipolarDisplay, creative::bipolarFromText)};

inline constexpr int32 kRingTop = 16384;

class DwoagluzzGrozz2 : public EffectFrame<DwoagluzzGrozz2, kParams>
{
public:
    static constexpr const char* effectName = "DwoagluzzGrozz2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRange,
        kInvWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double sagBufferL[16386] = {};
    double sagBufferR[16386] = {};
    double sagLevelL = 0.0;
    double sagLevelR = 0.0;
    int32 sagPosition = 0;
};
} // namespace taviromnivar::DwoagluzzGrozz2
