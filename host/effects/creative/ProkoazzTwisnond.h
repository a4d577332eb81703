// A square-wave tremolo that switches each channel fully on or off, but only where that
// channel's own signal crosses zero.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::ProkoazzTwisnond
{
inline constexpr EffectParam kParams[] = {numberParam("Freq", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

// One channel's memory of its last sign and its mute state.
struct Gate
{
    bool wasPositive = false;
    bool muted = false;
};

class ProkoazzTwisnond : public EffectFrame<ProkoazzTwisnond, kParams>
{
public:
    static constexpr const char* effectName = "ProkoazzTwisnond";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFreq,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double phase = 0.0;
    Gate gateL;
    Gate gateR;
};
} // namespace taviromnivar::ProkoazzTwisnond
