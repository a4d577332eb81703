// A two-band tone control with an input level, square-law gains and corners that move
// with them, between a limited sine and an arcsine.
#pragma once

#include "GlavumoamSeries.h"

namespace taviromnivar::Glavumoam3
{
enum
{
    kInput,
    kTreble,
    kBass,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.5f),
    numberParam("Treble", "", 0.5f),
    numberParam("Bass", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class Glavumoam3 : public EffectFrame<Glavumoam3, kParams>
{
public:
    static constexpr const char* effectName = "Glavumoam3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::ToneFilters filters;
};
} // namespace taviromnivar::Glavumoam3
