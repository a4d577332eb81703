// Warmth by bending one half of the waveform through a quarter-sine curve and leaving
// the other half untouched; the mode picks which half.
#pragma once

#include "DugiakBryrCommon.h"

namespace taviromnivar::DugiakBryr
{
inline constexpr const char* kPolarityWords[] = {"Normal", "Inverse"};

inline constexpr EffectParam kParams[] = {
    modeParam("Polarity", 0.0f, kPolarityWords),
};

class DugiakBryr : public EffectFrame<DugiakBryr, kParams>
{
public:
    static constexpr const char* effectName = "DugiakBryr";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kPolarity,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::DugiakBryr
