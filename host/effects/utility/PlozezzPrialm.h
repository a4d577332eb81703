// Left, right, mid, side and master trims of -12 to +12 dB in one stereo stage.
#pragma once

#include "UtilityCommon.h"

namespace taviromnivar::PlozezzPrialm
{
inline constexpr double kFullRange = 24.0;
inline constexpr double kHalfRange = 12.0;

inline constexpr const auto& kParams = utility::kTrimParams<kFullRange, kHalfRange>;

class PlozezzPrialm : public utility::TrimEffect<PlozezzPrialm, kFullRange, kHalfRange>
{
public:
    static constexpr const char* effectName = "PlozezzPrialm";
};
} // namespace taviromnivar::PlozezzPrialm
