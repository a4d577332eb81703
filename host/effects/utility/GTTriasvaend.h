// A constant offset of -1 to +1 added to every sample: a steady control voltage
// inside the audio stream.
#pragma once

#include "host/EffectFrame.h"

namespace taviromnivar::GTTriasvaend
{
enum
{
    kVoltage,
    kParamCount
};

// The two functions are inverses: 0.75 shows as 0.5, and entering 0.5 gives back 0.75.
inline constexpr EffectParam kParams[] = {
    numberParam(
        "Voltage", " ", 0.5f, [](double v) { return v * 2.0 - 1.0; },
        [](double x) { return (x + 1.0) * 0.5; }),
};
// Catches a control added to only one of the two lists, though not a differing order.
static_assert(std::size(kParams) == kParamCount);

class GTTriasvaend : public EffectFrame<GTTriasvaend, kParams>
{
public:
    static constexpr const char* effectName = "GTTriasvaend";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Repeats the display law of kParams, so both must change together: 0.5 gives no offset,
        // 0.75 gives +0.5. It is read once per call and holds for the whole block.
        const double offset = static_cast<double>(param[kVoltage]) * 2.0 - 1.0;
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double left = static_cast<double>(inputs[0][i]);
            const double right = static_cast<double>(inputs[1][i]);
            outputs[0][i] = static_cast<T>(left + offset);
            outputs[1][i] = static_cast<T>(right + offset);
        }
    }
};
} // namespace taviromnivar::GTTriasvaend
