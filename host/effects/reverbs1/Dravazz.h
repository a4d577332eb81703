// A large stereo reverb for pads and ambient space: a slowly drifting pitch detune, a
// one-pole low-pass either side of a network of twelve delay lines per channel in three
// stages of four, each stage mixed by subtracting the other three lines, the last one
// fed back across the channels into the first. One size control scales every line.
#pragma once

#include "DravazzCommon.h"

namespace taviromnivar::Dravazz
{
inline constexpr EffectParam kParams[] = {
    numberParam("Replace", "", 0.5f), numberParam("Brightness", "", 0.5f), numberParam("Detune", "", 0.5f),
    numberParam("Bigness", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

class Dravazz : public EffectFrame<Dravazz, kParams>, protected dravazz::Network
{
public:
    static constexpr const char* effectName = "Dravazz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kReplace,
        kBrightness,
        kDetune,
        kBigness,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    UndersamplingCycle<7> cycle;
};
} // namespace taviromnivar::Dravazz
