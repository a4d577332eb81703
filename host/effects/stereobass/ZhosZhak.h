// Centred bass and sub reinforcement: the mono sum, low-passed twice, drives a bass
// generator after a steep subsonic high-pass, and a band of the bass, rectified with a
// sign that flips at each upward crossing of the low band, drives a sub generator.
// Both are added equally to the unchanged stereo input.
#pragma once

#include "BassGeneratorCommon.h"

namespace taviromnivar::ZhosZhak
{
inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "", 0.5f), numberParam("Voicing", "", 0.5f),
    numberParam("BassOut", "", 0.5f, stereobass::bipolarDisplay, stereobass::bipolarFromText),
    numberParam("SubOut", "", 0.5f, stereobass::bipolarDisplay, stereobass::bipolarFromText)};

class ZhosZhak : public EffectFrame<ZhosZhak, kParams>
{
public:
    static constexpr const char* effectName = "ZhosZhak";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kVoicing,
        kBassOut,
        kSubOut,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
    static constexpr int32 kSubsonicStages = 22;

    struct State
    {
        double monoLow[2] = {};
        double subLow[2] = {};
        double subOutLow[2] = {};
        int32 slot = 0;
        stereobass::OctaveDivider octave;
        double bassSlot[3] = {};
        double subSlot[3] = {};
        // [0] to [21] the subsonic cascade, [22] and [23] the bass trim, [24] the bass
        // split, [25] the first low-pass of the sub output.
        double filter[26] = {};
        double lowLevel = 1.0;
    };

    State state;
};
} // namespace taviromnivar::ZhosZhak
