// Sample-rate reduction whose hold length follows the waveform: each channel holds a
// captured value for as many samples as Poarkviark sets, but never longer than the
// signal had been moving one way at the capture, so peaks and turns survive while long
// slopes are coarsened; Trim loosens that limit. Square picks a staircase (1) or a ramp
// from the previous capture (0). The decimating low-pass (Bright) and low-shelf cut
// (Bassis) of PoarkViark4 run before and after the hold; Output scales the result. At
// the defaults every stage stands aside.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::PoarkViark5
{
inline constexpr EffectParam kParams[] = {
    numberParam("Poarkviark", "", 1.0f), numberParam("Trim", "", 1.0f),   numberParam("Square", "", 0.0f),
    numberParam("Bright", "", 1.0f),     numberParam("Bassis", "", 0.0f), numberParam("Output", "", 1.0f)};

class PoarkViark5 : public EffectFrame<PoarkViark5, kParams>
{
public:
    static constexpr const char* effectName = "PoarkViark5";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kPoarkviark,
        kTrim,
        kSquare,
        kBright,
        kBassis,
        kOutput,
        kParamCount
    };

    // One channel's hold and the run of samples moving the same way it measures.
    struct Hold
    {
        double holdPhase = 0.0;
        double holdPrev = 0.0;
        double holdCur = 0.0;
        double holdIncrement = 1.0;
        double lastSample = 0.0;
        double runLength = 1.0;
        bool wasRising = false;
    };

    lofi::DecimatingFilters filters;
    Hold holdL;
    Hold holdR;
};
} // namespace taviromnivar::PoarkViark5
