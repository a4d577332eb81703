// An exaggerated overcompressor: the level is sensed on a blend of the input with a copy
// delayed by about 33 ms, slew-limited over five steps, and drives a gain computer per
// channel whose gain also sets the share of a sine shaper.
#pragma once

#include "DynamicsFrame.h"
#include "GainComputer.h"

#include <array>

namespace taviromnivar::Nelm
{
inline constexpr EffectParam kParams[] = {
    numberParam("Intenst", "", 0.3f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Nelm : public EffectFrame<Nelm, kParams>
{
public:
    static constexpr const char* effectName = "Nelm";
    static constexpr int kDelaySize = 10001;
    static constexpr int kLongestDelay = 9999;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kIntenst,
        kOutput,
        kDryWet,
        kParamCount
    };

    struct Channel
    {
        dynamics::GainPair setA;
        dynamics::GainPair setB;
        double delayMix = 1.0;
        std::array<double, 5> senseHistory{}; // newest first
        std::array<double, kDelaySize> delay{};
    };

    Channel left;
    Channel right;
    int32 delayPosition = 0;
    bool useSetA = false;
    // The make-up the gain values were last applied with.
    dynamics::CarriedMakeup carried;
};
} // namespace taviromnivar::Nelm
