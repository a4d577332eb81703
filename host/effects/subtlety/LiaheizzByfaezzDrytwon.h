// Amplifier-stage colouring: an off-centre sine for a single-ended triode, a soft
// crossover that pulls small values toward zero with a square-root term and a hard
// crossover dead zone, each skipped while its control is at 0, then a dry/wet mix.
#pragma once

#include "SubtletyFrame.h"

namespace taviromnivar::LiaheizzByfaezzDrytwon
{
inline constexpr EffectParam kParams[] = {
    numberParam("Triode", "", 0.0f),
    numberParam("Clas AB", "", 0.0f),
    numberParam("Clas B", "", 0.0f),
    numberParam("Dry/Wet", "", 0.0f),
};

class LiaheizzByfaezzDrytwon : public EffectFrame<LiaheizzByfaezzDrytwon, kParams>
{
public:
    static constexpr const char* effectName = "LiaheizzByfaezzDrytwon";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kTriode,
        kClasAb,
        kClasB,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    const double biasSine = 0.479425538604203; // sin(0.5): the triode's resting point
};
} // namespace taviromnivar::LiaheizzByfaezzDrytwon
