// A tube-console colouring: an envelope-driven waveshaper over a long window in front
// of the Svaelt integrator stage.
#pragma once

#include "SvaeltCommon.h"

namespace taviromnivar::MialtSvaelt
{
inline constexpr subtlety::EnvelopeConstants kEnvelope{549, 2440, 2450, 0.4384938};
inline constexpr subtlety::IntegratorConstants kIntegrator{0.128, 0.105, 0.5};
inline constexpr int kRingSize = 5000;

class MialtSvaelt : public EffectFrame<MialtSvaelt, subtlety::kNoParams>
{
public:
    static constexpr const char* effectName = "MialtSvaelt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    subtlety::DrivenIntegrator<kRingSize> stages;
};
} // namespace taviromnivar::MialtSvaelt
