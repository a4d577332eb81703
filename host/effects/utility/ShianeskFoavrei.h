// A three-pole low-pass of the mono sum fed to the two outputs in opposite polarity,
// so that speakers heard by a microphone cancel at its position.
#pragma once

#include "host/EffectFrame.h"
#include "host/effects/shared/StoppedMemory.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::ShianeskFoavrei
{
enum
{
    kTone,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Tone", "", 1.0f)};
static_assert(std::size(kParams) == kParamCount);

class ShianeskFoavrei : public EffectFrame<ShianeskFoavrei, kParams>
{
public:
    static constexpr const char* effectName = "ShianeskFoavrei";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double t = std::pow(static_cast<double>(param[kTone]), 2.0);
        const double s = 300.0 / (std::fabs(tonePrevious - t) + 1.0);
        toneTarget = t;
        tonePrevious = t;
        // At Tone 0 the low-pass closes: its coefficient glides towards 0 and its memories,
        // which take turns, would hold what they last had and repeat it for ever. They let
        // go of it instead, so the output falls silent.
        const StoppedMemoryRelease closed = StoppedMemoryRelease::forCoefficient(toneTarget, sampleRate);

        bool glideSettled = false;
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double left = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            const double right = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            ++cycle;
            // Once the glide meets its own step's result it stays there for the block
            // (its inputs are the block's own), so the division is left out from then on.
            if (!glideSettled)
            {
                const double next = (s * toneGlide + toneTarget) / (s + 1.0);
                glideSettled = std::bit_cast<std::uint64_t>(next) == std::bit_cast<std::uint64_t>(toneGlide);
                toneGlide = next;
            }
            const double c = toneGlide;
            const double m = 1.0 - c;
            const double mono = (right + left) * 0.5;
            if (closed.releases())
                closed.apply(stage1);
            else
                stage1 = m * stage1 + c * mono;
            // The second pole alternates between two memories and the third cycles
            // through three, so every pairing recurs every six samples.
            double* second = &stage2a;
            double* third = &stage3a;
            switch (cycle)
            {
            case 1:
                second = &stage2b;
                third = &stage3b;
                break;
            case 2:
                second = &stage2a;
                third = &stage3c;
                break;
            case 3:
                second = &stage2b;
                third = &stage3a;
                break;
            case 4:
                second = &stage2a;
                third = &stage3b;
                break;
            case 5:
                second = &stage2b;
                third = &stage3c;
                break;
            default:
                cycle = 0;
                break;
            }
            if (closed.releases())
            {
                closed.apply(*second);
                closed.apply(*third);
            }
            else
            {
                *second = c * stage1 + m * *second;
                *third = c * *second + m * *third;
            }
            const double y = *third;
            advanceSeeds(ditherSeedL, ditherSeedR);
            outputs[0][i] = finishSample<T>(-y, ditherSeedL);
            outputs[1][i] = finishSample<T>(y, ditherSeedR);
        }
    }

protected:
    double stage1 = 0.0;
    double stage2a = 0.0;
    double stage2b = 0.0;
    double stage3a = 0.0;
    double stage3b = 0.0;
    double stage3c = 0.0;
    int cycle = 0;
    double toneTarget = 0.0;
    double toneGlide = 1.0;
    double tonePrevious = 1000.0;
};
} // namespace taviromnivar::ShianeskFoavrei
