// A retro sampler: the input is summed over hold periods whose length PoarkFylt sets
// (whole numbers of frames in its lower half, fractional lengths in its upper half), the
// mean of the last two sums is floored onto a power-of-two grid whose fineness
// PoarkViark sets (16 bits at its centre), and the points play back through a quadratic
// spline and a two-frame sum. Inv/Wet runs from the processed signal inverted against
// the dry one, through dry only, to the processed signal alone; all three glide across
// each block.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::PoarkFylt
{
inline constexpr EffectParam kParams[] = {numberParam("PoarkFylt", "", 0.5f),
                                          numberParam("PoarkViark", "", 0.5f),
                                          numberParam("Inv/Wet", "", 1.0f)};

class PoarkFylt : public EffectFrame<PoarkFylt, kParams>
{
public:
    static constexpr const char* effectName = "PoarkFylt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // Avx: compiled for AVX, where the grid's floor takes one step.
    template <typename T, bool Avx> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

    enum
    {
        kPoarkFylt,
        kPoarkViark,
        kInvWet,
        kParamCount
    };

    // One channel: the grid points, the running sum of this hold period and of the last
    // one, and the previous frame's spline value.
    struct Channel
    {
        lofi::SplinePoints points;
        double holdSum = 0.0;
        double prevHoldSum = 0.0;
        double prevSpline = 0.0;
    };

    Channel channelL;
    Channel channelR;
    double holdPhase = 1.0;
    // The hold increment, twice the resolution value and twice the inv/wet value.
    SmoothingPair poarkFyltGlide{0.5, 0.5};
    SmoothingPair poarkViarkGlide{0.5, 0.5};
    SmoothingPair invWetGlide{1.0, 1.0};
};
} // namespace taviromnivar::PoarkFylt
