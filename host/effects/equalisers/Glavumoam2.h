// The bare two-band tone control, with a range of 24 dB each way.
#pragma once

#include "GlavumoamSeries.h"

namespace taviromnivar::Glavumoam2
{
// The enumerators index kParams, so both must keep the same order.
enum
{
    kTreble,
    kBass,
    kParamCount
};

// Maps the control's 0 to 1 onto -24 to 24 dB: 0.5 gives 0, 0.75 gives 12.
inline double db24Shown(double v)
{
    return v * 48.0 - 24.0;
}
// Inverse of db24Shown; change the two together.
inline double db24Typed(double x)
{
    return (x + 24.0) / 48.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Treble", "dB", 0.5f, db24Shown, db24Typed),
    numberParam("Bass", "dB", 0.5f, db24Shown, db24Typed),
};
static_assert(std::size(kParams) == kParamCount);

class Glavumoam2 : public EffectFrame<Glavumoam2, kParams>
{
public:
    static constexpr const char* effectName = "Glavumoam2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::ToneFilters filters;
};
} // namespace taviromnivar::Glavumoam2
