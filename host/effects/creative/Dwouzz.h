// A resonant low-pass built as a follower: each channel's level moves every sample by a
// windowed mean of the recent differences between input and output, plus a negative
// feedback of its own last step that makes it overshoot and ring.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Dwouzz
{
inline constexpr EffectParam kParams[] = {numberParam("Voicing", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

inline constexpr int kTaps = 20;

// One channel of the follower.
struct Follower
{
    double level = 0.0;
    double resonance = 0.0;
    double history[kTaps + 1] = {};
};

class Dwouzz : public EffectFrame<Dwouzz, kParams>
{
public:
    static constexpr const char* effectName = "Dwouzz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kVoicing,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    Follower followerL;
    Follower followerR;
    double taps[kTaps + 1] = {};
};
} // namespace taviromnivar::Dwouzz
