// A one-knob drive that moves each sample toward its own sine by an amount that follows
// how loud the sine of the signal is just now: quiet passages pass nearly untouched,
// loud ones bend toward the sine curve.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::DugiakKaegrong
{
inline constexpr EffectParam kParams[] = {numberParam("Drive", "", 0.0f)};

class DugiakKaegrong : public EffectFrame<DugiakKaegrong, kParams>
{
public:
    static constexpr const char* effectName = "DugiakKaegrong";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double previousSineL = 0.0;
    double previousSineR = 0.0;
};
} // namespace taviromnivar::DugiakKaegrong
