// A fixed guitar voicing with no controls: two parallel paths per channel, each a
// level-dependent one-pole high-pass followed by a slew limit, the first on the doubled
// input with a higher corner and a harder limit, the second on the input itself.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::ZheshisKvoavoubrex
{
// One channel: the two paths' slew-limited outputs and their filters' two states each.
struct VoicingChannel
{
    double slewA = 0.0;
    double slewB = 0.0;
    double poleA[2] = {};
    double poleB[2] = {};
};

class ZheshisKvoavoubrex : public EffectFrame<ZheshisKvoavoubrex, creative::kNoParams>
{
public:
    static constexpr const char* effectName = "ZheshisKvoavoubrex";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    bool poleFlip = true;
    VoicingChannel channelL;
    VoicingChannel channelR;
};
} // namespace taviromnivar::ZheshisKvoavoubrex
