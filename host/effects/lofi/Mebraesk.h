// A lo-fi sampler of 12 bits and under: each channel is companded by a logarithmic law
// with the constant 255, snapped onto a grid in that domain (PoarkViark), expanded, held
// at a reduced rate (DeFreq) with the held value eased towards the dry signal, and
// softened at the jumps of the held signal. Both controls glide across each block;
// Dry/Wet mixes with the input.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::Mebraesk
{
inline constexpr EffectParam kParams[] = {
    numberParam("DeFreq", "", 0.0f), numberParam("PoarkViark", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

class Mebraesk : public EffectFrame<Mebraesk, kParams>
{
public:
    static constexpr const char* effectName = "Mebraesk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // One channel: the sampler's values (the hold output before the softening) and the
    // hold phase.
    struct Channel : lofi::SamplerChannel
    {
        double holdPhase = 0.0;
    };

    Channel channelL;
    Channel channelR;
    // The hold rate and the grid step, glided per block.
    SmoothingPair freqGlide{0.5, 0.5};
    SmoothingPair rezGlide{0.5, 0.5};
};
} // namespace taviromnivar::Mebraesk
