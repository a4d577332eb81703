// A ring modulator by geometric mean: one sine per channel, each with its own frequency,
// and the output the signed square root of the product of the input's and the sine's
// magnitudes, with an offset on the smaller one and a dead zone that Soar shrinks.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::BlianPoashabynd
{
inline constexpr EffectParam kParams[] = {numberParam("Freq", "", 0.5f), numberParam("Freq", "", 0.5f),
                                          numberParam("Soar", "", 0.0f), numberParam("Dry/Wet", "", 0.0f)};

// One channel's oscillator: its phase and the steps of the previous and current block.
struct Oscillator
{
    double sinePhase = 0.0;
    double phaseStepPrev = 0.0;
    double phaseStep = 0.0;
};

class BlianPoashabynd : public EffectFrame<BlianPoashabynd, kParams>
{
public:
    static constexpr const char* effectName = "BlianPoashabynd";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFreqL,
        kFreqR,
        kSoar,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    Oscillator oscillatorL;
    Oscillator oscillatorR;
};
} // namespace taviromnivar::BlianPoashabynd
