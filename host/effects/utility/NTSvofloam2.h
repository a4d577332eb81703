// Multiplies each channel by the other with an offset inside the root that is taken off
// again, so quiet products fall into silence; at Soar 1 it is the plain multiplier.
#pragma once

#include "host/EffectFrame.h"

namespace taviromnivar
{
namespace NTSvofloam2
{
enum
{
    kSoar,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Soar", "", 0.0f),
};

class NTSvofloam2 : public EffectFrame<NTSvofloam2, kParams>
{
public:
    static constexpr const char* effectName = "NTSvofloam2";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
};
} // namespace NTSvofloam2
} // namespace taviromnivar
