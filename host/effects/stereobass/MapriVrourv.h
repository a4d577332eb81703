// A sub-bass synthesiser: per channel a leaky, softly limited integrator is fed the
// input and a sub-octave made from it (its low-pass, rectified, with a sign that flips
// at every upward zero crossing), then low-passed twice and mixed with the dry signal.
// The seeds only feed the denormal guard; nothing is dithered.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::MapriVrourv
{
inline constexpr EffectParam kParams[] = {
    numberParam("Root Note", "", 1.0f), numberParam("SubOctave", "", 0.0f),
    numberParam("Frequency", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

class MapriVrourv : public EffectFrame<MapriVrourv, kParams>
{
public:
    static constexpr const char* effectName = "MapriVrourv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRootNote,
        kSubOctave,
        kFrequency,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        stereobass::OctaveDivider octave;
        double bass = 0.0;
        double outStageA = 0.0;
        double outStageB = 0.0;
        double subSource = 0.0;
    };

    Channel channelL;
    Channel channelR;
};
} // namespace taviromnivar::MapriVrourv
