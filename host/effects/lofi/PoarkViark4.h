// Sample-rate reduction from decimating filters: a hold stage captures the signal every
// few frames (DownRez) and ramps from the previous capture towards the latest, between
// a decimating low-pass (Bright) and low-shelf cut (Bassis) that run once before and
// once after it, each rebuilding its decimated points with a quadratic spline; Output
// scales the result.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::PoarkViark4
{
inline constexpr EffectParam kParams[] = {numberParam("DownRez", "", 0.618f),
                                          numberParam("Bright", "", 0.618f),
                                          numberParam("Bassis", "", 0.382f), numberParam("Output", "", 1.0f)};

class PoarkViark4 : public EffectFrame<PoarkViark4, kParams>
{
public:
    static constexpr const char* effectName = "PoarkViark4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDownRez,
        kBright,
        kBassis,
        kOutput,
        kParamCount
    };

    lofi::DecimatingFilters filters;
    double holdPhase = 0.0;
    double holdPrevL = 0.0;
    double holdCurL = 0.0;
    double holdPrevR = 0.0;
    double holdCurR = 0.0;
};
} // namespace taviromnivar::PoarkViark4
