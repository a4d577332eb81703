// Channel half of the WK console: the sine of the gained track, blended toward its own sine by the drive.
#pragma once

#include "WKCommon.h"

namespace taviromnivar::WKKvoashaeng
{
inline constexpr const auto& kParams = kWKParams;

class WKKvoashaeng : public WKConsole<WKKvoashaeng, sineCurve>
{
public:
    static constexpr const char* effectName = "WKKvoashaeng";
};
} // namespace taviromnivar::WKKvoashaeng
