// Gates one channel by the other: the rectified control, optionally blended with its
// held peak, shapes the signal channel through a signed geometric mean that keeps the
// signal's polarity.
#pragma once

#include "host/EffectFrame.h"

namespace taviromnivar
{
namespace NTSvofloam3
{
enum
{
    kSmooth,
    kChannel,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Smooth", "", 0.0f),
    numberParam("Channel", "", 0.0f),
};

class NTSvofloam3 : public EffectFrame<NTSvofloam3, kParams>
{
public:
    static constexpr const char* effectName = "NTSvofloam3";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

private:
    double peakHold = 0.0;
};
} // namespace NTSvofloam3
} // namespace taviromnivar
