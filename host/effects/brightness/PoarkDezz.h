// A hiss gate: while the input stays below a threshold the output fades from the input
// to a reconstruction that follows the signal only through the calmest of its running
// slope averages, scaled by a gate level that decays while the input is quiet. Any
// louder sample opens the gate at once.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::PoarkDezz
{
inline constexpr EffectParam kParams[] = {numberParam("Thresh", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

class PoarkDezz : public EffectFrame<PoarkDezz, kParams>
{
public:
    static constexpr const char* effectName = "PoarkDezz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThresh,
        kDryWet
    };
    // One channel: the held input (or its reconstruction) and its value a sample
    // earlier, the recent differences newest first, the gate level and the hold counter.
    struct Channel
    {
        double heldIn = 0.0;
        double heldIn2 = 0.0;
        double diffHistory[6] = {};
        double gateLevel = 1.0;
        double hold = 2.0;
    };
    Channel left;
    Channel right;
};
} // namespace taviromnivar::PoarkDezz
