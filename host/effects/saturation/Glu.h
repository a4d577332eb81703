// A seven-stage soft-clip distortion: the input clamped to full scale, and each stage
// bent by y - y|y|/2 and amplified by 1 to 2.
#pragma once

#include "SevenStageDistortion.h"

namespace taviromnivar::Glu
{
inline constexpr const auto& kParams = saturation::kSevenStageParams;

// The bend y - y|y|/2, amplified, on two stages' outputs at once in the wide lanes.
[[gnu::target("avx")]] inline WidePair bendWide(WidePair y, double g)
{
    return (y - magnitudeWide(y) * y * 0.5) * g;
}

inline constexpr saturation::SevenStageVoicing kVoicing{
    [](double gain) { return (1.0 - std::pow(1.0 - gain, 2.0)) + 1.0; }, true,
    [](StereoPair y, double g) { return (y - pairMagnitude(y) * y * 0.5) * g; }, bendWide};

class Glu : public saturation::SevenStageDistortion<Glu, kVoicing>
{
public:
    static constexpr const char* effectName = "Glu";
};
} // namespace taviromnivar::Glu
