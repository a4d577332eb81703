// Dither whose noise follows the distance of each sample from the grid, with its sign alternating every
// sample.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::NoaseikexZiadriang
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class NoaseikexZiadriang : public EffectFrame<NoaseikexZiadriang, kParams>
{
public:
    static constexpr const char* effectName = "NoaseikexZiadriang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The fractional part of each channel's biased, scaled magnitude in the previous sample.
    double lastFractionL = 0.0;
    double lastFractionR = 0.0;
    bool flip = false;
};
} // namespace taviromnivar::NoaseikexZiadriang
