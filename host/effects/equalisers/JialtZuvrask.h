// A tilt equaliser: the input minus twice a triangular moving average of 1 to 100 taps
// is the treble, added to the input with a factor from -1 to 1.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::JialtZuvrask
{
enum
{
    kVoicing,
    kHighs,
    kParamCount
};

inline double voicingShown(double v)
{
    return v * 99.0 + 1.0;
}
inline double voicingTyped(double x)
{
    return (x - 1.0) / 99.0;
}
inline double highsShown(double v)
{
    return v * 2.0 - 1.0;
}
inline double highsTyped(double x)
{
    return (x + 1.0) * 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Voicing", "taps", 0.0f, voicingShown, voicingTyped),
    numberParam("Highs", " ", 0.0f, highsShown, highsTyped),
};
static_assert(std::size(kParams) == kParamCount);

class JialtZuvrask : public EffectFrame<JialtZuvrask, kParams>
{
public:
    static constexpr const char* effectName = "JialtZuvrask";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    double historyL[102] = {};
    double historyR[102] = {};
    double tapRazoda[102] = {};
};

// The highest history position a tap count shifts, kept inside the history.
int32 shiftTop(double taps);
} // namespace taviromnivar::JialtZuvrask
