// A chain of identical one-sample stages per channel: each holds half its previous
// output and gives that memory plus half the sine of the memory minus the input, so
// large and fast moves are bent and slowed while small ones pass almost linearly.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::Hoamyn
{
inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "", 0.26f),
    numberParam("Depth", "", 0.26f),
    numberParam("Inv/Wet", "", 1.0f),
};

inline constexpr int kMostStages = 101;

class Hoamyn : public EffectFrame<Hoamyn, kParams>
{
public:
    static constexpr const char* effectName = "Hoamyn";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kDepth,
        kInvWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double stageMemoryL[kMostStages] = {};
    double stageMemoryR[kMostStages] = {};
};
} // namespace taviromnivar::Hoamyn
