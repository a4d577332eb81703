// Highpassed triangular dither whose two channels are kept apart: a channel whose noise lies too near the
// other's draws again.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::JeingDweizz
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class JeingDweizz : public EffectFrame<JeingDweizz, kParams>
{
public:
    static constexpr const char* effectName = "JeingDweizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double previousNoiseL = 0.0;
    double previousNoiseR = 0.0;
};
} // namespace taviromnivar::JeingDweizz
