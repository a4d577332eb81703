// A two-band tone control inside a sine saturation and an arcsine, with an output level
// ahead of the sine.
#pragma once

#include "GlavumoamSeries.h"

namespace taviromnivar::Glavumoam
{
enum
{
    kTreble,
    kBass,
    kOutput,
    kParamCount
};

inline double db15Shown(double v)
{
    return v * 30.0 - 15.0;
}
inline double db15Typed(double x)
{
    return (x + 15.0) / 30.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Treble", "dB", 0.5f, db15Shown, db15Typed),
    numberParam("Bass", "dB", 0.5f, db15Shown, db15Typed),
    numberParam("Output", "dB", 0.5f, db15Shown, db15Typed),
};
static_assert(std::size(kParams) == kParamCount);

class Glavumoam : public EffectFrame<Glavumoam, kParams>
{
public:
    static constexpr const char* effectName = "Glavumoam";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::ToneFilters filters;
};
} // namespace taviromnivar::Glavumoam
