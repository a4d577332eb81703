// Dither with the noise of four samples earlier taken away: a hump of noise like tape'\''s.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::GiaskZiadriang
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class GiaskZiadriang : public EffectFrame<GiaskZiadriang, kParams>
{
public:
    static constexpr const char* effectName = "GiaskZiadriang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The uniform values of the last four samples, newest first.
    double previousNoiseL[4] = {};
    double previousNoiseR[4] = {};
};
} // namespace taviromnivar::GiaskZiadriang
