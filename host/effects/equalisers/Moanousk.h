// The resonant lowpass alone, with cutoff, resonance and output controls.
#pragma once

#include "ResonantLowpassCommon.h"

namespace taviromnivar::Moanousk
{
// The values index param and, by position, kParams, so an entry added or moved here must move
// there too: the assertion below compares only the counts.
enum
{
    kFreq,
    kReso,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
    numberParam("Reso", "", 0.5f),
    numberParam("Output", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class Moanousk : public EffectFrame<Moanousk, kParams>
{
public:
    static constexpr const char* effectName = "Moanousk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // Both states outlive a block: processSamples loads them at its start and stores them back
    // after the last frame.
    equalisers::ResonantState filterL;
    equalisers::ResonantState filterR;
    equalisers::ResonantSettings settings;
};
} // namespace taviromnivar::Moanousk
