// Console colour: a power sag follows each channel's recent level over an adjustable
// window and moves the curve from a sine toward 1 − cos while lowering the gain; a
// treble choke limits how fast the shaped signal moves, a leaky integrator with slew
// compensation and a final sine saturation follow, then an output trim and a mix.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::Svaelt4
{
inline constexpr EffectParam kParams[] = {
    numberParam("Overdrive", "", 0.27f),   numberParam("Hi Choke", "", 0.18f),
    numberParam("Power Sag", "", 0.26f),   numberParam("Frequency", "", 0.54f),
    numberParam("Output Trim", "", 0.84f), numberParam("Dry/Wet", "", 1.0f),
};

// The ring is written twice, at p and p + kRingHalf, so a read at p + window never wraps.
inline constexpr int kRingHalf = 4900;
inline constexpr int kRingSize = 10000;
inline constexpr int kLongestWindow = 4880;

class Svaelt4 : public EffectFrame<Svaelt4, kParams>
{
public:
    static constexpr const char* effectName = "Svaelt4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kOverdrive,
        kHiChoke,
        kSagPower,
        kFrequency,
        kOutputTrim,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        double sagRing[kRingSize] = {};
        double sagControl = 0.0; // running average over the window, held within 0 to 1
        double lastShaped = 0.0;
        double slewLowpass = 0.0;
        double lastSlew = 0.0;
    };

    Channel stateL;
    Channel stateR;
    int32 sagRingPos = 0;
};
} // namespace taviromnivar::Svaelt4
