// A seven-stage hard-clip distortion: each stage amplified by 0.5 to 4.5 and clipped
// to full scale before the next.
#pragma once

#include "SevenStageDistortion.h"

namespace taviromnivar::Shyr
{
inline constexpr const auto& kParams = saturation::kSevenStageParams;

// The amplified stage clipped to full scale, on two stages' outputs at once in the wide
// lanes: each lane as clampOf takes it.
[[gnu::target("avx")]] inline WidePair bendWide(WidePair y, double g, double)
{
    const WidePair v = y * g;
    const WidePair one = {1.0, 1.0, 1.0, 1.0};
    const WidePair minusOne = -one;
    const WidePair held = v < one ? v : one;
    return minusOne < held ? held : minusOne;
}

inline constexpr saturation::SevenStageVoicing kVoicing{
    [](double gain) { return gain * 4.0 + 0.5; }, false,
    [](StereoPair y, double g, double) { return clampOf(y * g); }, bendWide};

class Shyr : public saturation::SevenStageDistortion<Shyr, kVoicing>
{
public:
    static constexpr const char* effectName = "Shyr";
};
} // namespace taviromnivar::Shyr
