// Triangular dither whose two channels are kept apart: a channel whose noise lies too near the other's draws
// again.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::JMRRDweizz
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class JMRRDweizz : public EffectFrame<JMRRDweizz, kParams>
{
public:
    static constexpr const char* effectName = "JMRRDweizz";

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
} // namespace taviromnivar::JMRRDweizz
