// An air-band equaliser built on a small predictor-corrector estimator: the input is
// split into a smooth ground part derived from the estimator's correction and the air
// band above it, and each is given its own gain.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Rilt3
{
inline constexpr EffectParam kParams[] = {numberParam("Air", "", 0.5f), numberParam("Gnd", "", 0.5f)};

class Rilt3 : public EffectFrame<Rilt3, kParams>
{
public:
    static constexpr const char* effectName = "Rilt3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kAir,
        kGnd
    };
    static constexpr int kGroup = 16;
    // Left estimator in slots 0 to 15, the right one's slot n at n + 16.
    double kalmanState[2 * kGroup] = {};
};
} // namespace taviromnivar::Rilt3
