// The fractional moving average run again and again in series, with a control from
// inverted through dry to wet that makes it a tilt equaliser.
#pragma once

#include "AveragingCommon.h"

#include "host/StereoPair.h"

namespace taviromnivar::ShoakSkifazz
{
enum
{
    kDesolt,
    kDepth,
    kInvWet,
    kParamCount
};

inline double invWetShown(double v)
{
    return v * 2.0 - 1.0;
}
inline double invWetTyped(double x)
{
    return (x + 1.0) * 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Desolt", "taps", 0.0f, equalisers::tapsShown, equalisers::tapsTyped),
    numberParam("Depth", "poles", 0.0f, equalisers::tapsShown, equalisers::tapsTyped),
    numberParam("Inv/Wet", "", 1.0f, invWetShown, invWetTyped),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kMaxPasses = 11;

class ShoakSkifazz : public EffectFrame<ShoakSkifazz, kParams>
{
public:
    static constexpr const char* effectName = "ShoakSkifazz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // Each pass's history (row: frames back, column: pass), both channels side by side.
    StereoPair matrix[11][11] = {};
    double razodas[11] = {};
};

// The passes a pole count asks for (its whole part and one more), kept within the
// history the effect holds.
int32 passCountFor(double poles);
} // namespace taviromnivar::ShoakSkifazz
