// Sample-rate and word-length reduction with smooth reconstruction: every input is
// floored onto a power-of-two grid of 1 to 16 bits (Rez), a clock whose speed Rate sets
// picks grid samples at a fractional rate, and the output is the quadratic spline
// through the last three picks. Dry/Wet keeps both signals at full level in its middle.
// All three controls glide across each block.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::PoarkViark3
{
inline constexpr EffectParam kParams[] = {numberParam("Rate", "", 1.0f), numberParam("Rez", "", 1.0f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class PoarkViark3 : public EffectFrame<PoarkViark3, kParams>
{
public:
    static constexpr const char* effectName = "PoarkViark3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRate,
        kRez,
        kDryWet,
        kParamCount
    };

    // The phase increment, the bit count and twice the dry/wet value, glided per block.
    SmoothingPair rateGlide{1.0, 1.0};
    SmoothingPair rezGlide{1.0, 1.0};
    SmoothingPair dryWetGlide{1.0, 1.0};
    bool glidesStarted = false; // a fresh instance's first block starts at its setting
    lofi::SplinePoints picksL;
    lofi::SplinePoints picksR;
    double holdPhase = 1.0;
};
} // namespace taviromnivar::PoarkViark3
