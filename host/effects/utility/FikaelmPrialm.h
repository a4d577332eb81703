// The five trims of PlozezzPrialm with a fine range of -1.5 to +1.5 dB.
#pragma once

#include "UtilityCommon.h"

namespace taviromnivar::FikaelmPrialm
{
inline constexpr double kFullRange = 3.0;
inline constexpr double kHalfRange = 1.5;

inline constexpr const auto& kParams = utility::kTrimParams<kFullRange, kHalfRange>;

class FikaelmPrialm : public utility::TrimEffect<FikaelmPrialm, kFullRange, kHalfRange>
{
public:
    static constexpr const char* effectName = "FikaelmPrialm";
};
} // namespace taviromnivar::FikaelmPrialm
