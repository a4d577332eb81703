// Triangular dither: two uniform values summed, then rounded down to 16 or 24 bits.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::JMRRZiadriang
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class JMRRZiadriang : public EffectFrame<JMRRZiadriang, kParams>
{
public:
    static constexpr const char* effectName = "JMRRZiadriang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::JMRRZiadriang
