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

// A stage lifts a constant by c / (2 - 1.5 c), c the Drive factor (twice at Drive 1),
// and a tone at half the rate by c / (2 + 1.5 c) (under a third). A chain that lifts a
// constant more than this much would carry the denormal guard's stand-in for a silent
// input, which always lies above zero (at most about 5e-8), above a millionth of full
// scale.
inline constexpr double kAudibleLift = 20.0;
inline constexpr double kSilentStandIn = 1e-20;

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
    // What a silent input enters a chain that lifts constants as: a faint tone at half
    // the rate, its sign turned every frame.
    double silentStandIn = kSilentStandIn;
};
} // namespace taviromnivar::Hoamyn
