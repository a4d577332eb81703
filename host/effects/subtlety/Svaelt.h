// Classic subtle analogue colouring: each channel rebuilt from its own sine-limited
// sample-to-sample steps, a level-dependent share of the previous step taken back out,
// and a gentle sine saturation.
#pragma once

#include "SvaeltCommon.h"

namespace taviromnivar::Svaelt
{
inline constexpr subtlety::IntegratorConstants kIntegrator{0.208, 0.333, 0.135};

class Svaelt : public EffectFrame<Svaelt, subtlety::kNoParams>
{
public:
    static constexpr const char* effectName = "Svaelt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    subtlety::IntegratorChannel stage[2];
};
} // namespace taviromnivar::Svaelt
