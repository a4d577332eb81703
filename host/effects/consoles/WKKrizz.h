// Buss half of the WK console: the arcsine of the clamped, gained sum, blended toward its sine by the drive.
#pragma once

#include "WKCommon.h"

namespace taviromnivar::WKKrizz
{
inline constexpr const auto& kParams = kWKParams;

class WKKrizz : public WKConsole<WKKrizz, arcsineCurve>
{
public:
    static constexpr const char* effectName = "WKKrizz";
};
} // namespace taviromnivar::WKKrizz
