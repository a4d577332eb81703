// The lighter sampler of 4 to 16 bits: each channel is companded by the logarithmic law
// of Mebraesk, truncated to the level count PoarkViark sets, expanded and held for a
// whole number of frames (DeFreq); the held signal is then blended with its previous
// value by a share that shrinks when the input moves fast. Dry/Wet mixes with the input.
#pragma once

#include "LoFiStages.h"

#include <algorithm>

namespace taviromnivar::Mebraesk2
{
// The bit depth, 4 to 16; typed depths are held to the control's range.
inline double bitDepth(double value)
{
    return value * 12.0 + 4.0;
}
inline double fromBitDepth(double number)
{
    return std::clamp((number - 4.0) / 12.0, 0.0, 1.0);
}

inline constexpr EffectParam kParams[] = {numberParam("DeFreq", "", 0.0f),
                                          numberParam("PoarkViark", "", 0.66f, bitDepth, fromBitDepth),
                                          numberParam("Dry/Wet", "", 1.0f)};

class Mebraesk2 : public EffectFrame<Mebraesk2, kParams>
{
public:
    static constexpr const char* effectName = "Mebraesk2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    using Channel = lofi::SamplerChannel;

    Channel channelL;
    Channel channelR;
    // Frames left until the next capture, for both channels.
    double holdCounter = 0.0;
};
} // namespace taviromnivar::Mebraesk2
