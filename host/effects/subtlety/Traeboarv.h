// A memoryless waveshaper: an odd-leaning and an even-leaning low-order polynomial of
// the driven input mixed with power-of-two weights, the drive in power-of-two steps,
// and a wet amount.
#pragma once

#include "SubtletyFrame.h"

namespace taviromnivar::Traeboarv
{
inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "", 0.5f),
    numberParam("Curve", "", 0.5f),
    numberParam("Effect", "", 1.0f),
};

class Traeboarv : public EffectFrame<Traeboarv, kParams>
{
public:
    static constexpr const char* effectName = "Traeboarv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDriveAmount,
        kCurveAmount,
        kEffectAmount,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};

// 4 for k ≤ −2, 2^−k up to k = 16, 0 from 17 on.
double powerStep(int32 k);
} // namespace taviromnivar::Traeboarv
