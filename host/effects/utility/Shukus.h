// Polarity flips and channel swaps, exact to the bit.
#pragma once

#include "host/EffectFrame.h"

namespace taviromnivar::Shukus
{
inline const char* const kModes[] = {"Dry",     "Flip L", "Flip R", "Flip LR",
                                     "Swap LR", "Swip L", "Swip R", "Swip LR"};
inline constexpr double kModeMultiplier = 7.999;
enum
{
    kShukus,
    kParamCount
};

inline constexpr EffectParam kParams[] = {modeParam("Shukus", 0.0f, kModes, kModeMultiplier)};
static_assert(std::size(kParams) == kParamCount);

struct Route
{
    bool swap;
    bool flipL;
    bool flipR;
};

// By mode: the channels exchanged first, then the outputs' polarity flipped.
inline constexpr Route kRoutes[8] = {
    {false, false, false}, {false, true, false}, {false, false, true}, {false, true, true},
    {true, false, false},  {true, true, false},  {true, false, true},  {true, true, true},
};

class Shukus : public EffectFrame<Shukus, kParams>
{
public:
    static constexpr const char* effectName = "Shukus";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int mode = modeIndex(param[kShukus], kModeMultiplier);
        // Negation toggles the sign bit, so zeros and non-numbers flip too.
        const Route route = (mode >= 0 && mode <= 7) ? kRoutes[mode] : kRoutes[0];
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const T left = inputs[0][i];
            const T right = inputs[1][i];
            T outL = route.swap ? right : left;
            T outR = route.swap ? left : right;
            if (route.flipL) outL = -outL;
            if (route.flipR) outR = -outR;
            outputs[0][i] = outL;
            outputs[1][i] = outR;
        }
    }
};
} // namespace taviromnivar::Shukus
