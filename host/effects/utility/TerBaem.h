// Variations on mono, mid and side in one or both channels.
#pragma once

#include "host/EffectFrame.h"

namespace taviromnivar::TerBaem
{
// The number tests in processSamples rely on this order: 1 to 3 keep mid and 4 to 7 keep side, so
// a name cannot be moved on its own.
inline const char* const kModes[] = {"Bypass", "Mono", "MonoR", "MonoL", "Side", "SideM", "SideR", "SideL"};
inline constexpr double kModeMultiplier = 7.999;
enum
{
    kMonotor,
    kParamCount
};

inline constexpr EffectParam kParams[] = {modeParam("Monotor", 0.0f, kModes, kModeMultiplier)};
static_assert(std::size(kParams) == kParamCount);

class TerBaem : public EffectFrame<TerBaem, kParams>
{
public:
    static constexpr const char* effectName = "TerBaem";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int mode = modeIndex(param[kMonotor], kModeMultiplier);
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double left = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            const double right = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            double mid = right + left;
            double side = left - right;
            double outL = left;
            double outR = right;
            // A mode outside 0..7 skips this and passes the guarded inputs on.
            if (mode >= 1 && mode <= 7)
            {
                if (mode <= 3)
                    side = 0.0;
                else
                    mid = 0.0;
                // With left 0.6 and right 0.2, Mono gives 0.4 on both sides, and Side gives 0.2
                // and -0.2.
                outL = (side + mid) * 0.5;
                outR = (mid - side) * 0.5;
                // From SideM on, the left is flipped to match the right, so both hold (right -
                // left) / 2, which is -0.2 in that example.
                if (mode >= 5) outL = -outL;
                // The R or L at the end of a name tells which output keeps the signal; the other
                // is zeroed ahead of finishSample.
                if (mode == 2 || mode == 6) outL = 0.0;
                if (mode == 3 || mode == 7) outR = 0.0;
            }
            if (mode == 0)
            {
                // Bypass hands on the samples as they came, without the guard's value.
                outL = static_cast<double>(inputs[0][i]);
                outR = static_cast<double>(inputs[1][i]);
            }
            advanceSeeds(ditherSeedL, ditherSeedR);
            outputs[0][i] = finishSample<T>(outL, ditherSeedL);
            outputs[1][i] = finishSample<T>(outR, ditherSeedR);
        }
    }
};
} // namespace taviromnivar::TerBaem
