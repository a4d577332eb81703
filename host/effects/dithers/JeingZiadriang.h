// Highpassed triangular dither: each sample'\''s uniform value less the previous one.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::JeingZiadriang
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class JeingZiadriang : public EffectFrame<JeingZiadriang, kParams>
{
public:
    static constexpr const char* effectName = "JeingZiadriang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The uniform value each channel drew in the previous sample.
    double previousNoiseL = 0.0;
    double previousNoiseR = 0.0;
};
} // namespace taviromnivar::JeingZiadriang
