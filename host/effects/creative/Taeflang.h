// An audio tesla coil: every rising zero crossing of a channel fires one recorded
// high-voltage discharge, scaled by a peak-hold envelope of the input. Voltage picks how
// much of the rise before the spike is replayed and how long the envelope holds.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Taeflang
{
inline constexpr EffectParam kParams[] = {numberParam("Voltage", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

// One channel's playback of the discharge.
struct Coil
{
    int32 position = 0;
    bool restartArmed = false;
    double envelope = 0.0;
};

class Taeflang : public EffectFrame<Taeflang, kParams>
{
public:
    static constexpr const char* effectName = "Taeflang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kVoltage,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    Coil coilL;
    Coil coilR;
};
} // namespace taviromnivar::Taeflang
