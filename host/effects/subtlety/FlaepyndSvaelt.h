// A transistor-desk colouring: an envelope-driven waveshaper over a short window in
// front of the Svaelt integrator stage.
#pragma once

#include "SvaeltCommon.h"

namespace taviromnivar::FlaepyndSvaelt
{
inline constexpr subtlety::EnvelopeConstants kEnvelope{3, 8, 9, 0.02198359};
inline constexpr subtlety::IntegratorConstants kIntegrator{0.197, 0.255, 0.13};
inline constexpr int kRingSize = 20;

class FlaepyndSvaelt : public EffectFrame<FlaepyndSvaelt, subtlety::kNoParams>
{
public:
    static constexpr const char* effectName = "FlaepyndSvaelt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    subtlety::DrivenIntegrator<kRingSize> stages;
};
} // namespace taviromnivar::FlaepyndSvaelt
