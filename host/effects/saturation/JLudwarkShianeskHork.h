// Softens voice recordings that were hard clipped on capture: a short fixed filter, an
// offset tracker and two soft clips at ±0.5 that lean each over-threshold sample on
// its neighbour give a correction that is added to the input; recent clipping fades
// in a three-sample smoothing, and the output blends the highpassed corrected signal
// with the highpassed dry input by the input's recent peak.
#pragma once

#include "SaturationFrame.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::JLudwarkShianeskHork
{
// The corner in hertz as shown, worked in single precision: 183.3621 at the default.
inline double cornerDisplay(double v)
{
    const float value = static_cast<float>(v);
    return static_cast<double>(value * value * value * 2070.0f + 30.0f);
}
// The typed corner is held to the control's range of 30 to 2100 Hz.
inline double cornerFromText(double x)
{
    return std::clamp(std::cbrt((x - 30.0) / 2070.0), 0.0, 1.0);
}

inline constexpr EffectParam kParams[] = {
    numberParam("Highpass", "hz", 0.42f, cornerDisplay, cornerFromText)};

class JLudwarkShianeskHork : public EffectFrame<JLudwarkShianeskHork, kParams>
{
public:
    static constexpr const char* effectName = "JLudwarkShianeskHork";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHighpass,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        double pastInput[6] = {}; // oldest first
        double residue = 0.0;
        double lastClip = 0.0;
        double smoothHistory[2] = {}; // newest first
        double clipAmount = 0.0;
        double dcOffset = 0.0;
        double lowpassWetA = 0.0;
        double lowpassWetB = 0.0;
        double lowpassDryA = 0.0;
        double lowpassDryB = 0.0;
    };

    Channel stateL;
    Channel stateR;
    bool flip = true;
};
} // namespace taviromnivar::JLudwarkShianeskHork
