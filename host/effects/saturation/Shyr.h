// A seven-stage hard-clip distortion: each stage amplified by 0.5 to 4.5 and clipped
// to full scale before the next.
#pragma once

#include "SevenStageDistortion.h"

namespace taviromnivar::Shyr
{
inline constexpr const auto& kParams = saturation::kSevenStageParams;

inline constexpr saturation::SevenStageVoicing kVoicing{[](double gain) { return gain * 4.0 + 0.5; }, false,
                                                        [](StereoPair y, double g)
                                                        { return clampOf(y * g); }};

class Shyr : public saturation::SevenStageDistortion<Shyr, kVoicing>
{
public:
    static constexpr const char* effectName = "Shyr";
};
} // namespace taviromnivar::Shyr
