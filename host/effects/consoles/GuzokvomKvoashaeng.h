// Channel half of the Guzokvom console: the sine of the gained input, then the slew limiter.
#pragma once

#include "GuzokvomCommon.h"

namespace taviromnivar::GuzokvomKvoashaeng
{
inline constexpr const auto& kParams = kGuzokvomParams;

class GuzokvomKvoashaeng : public GuzokvomConsole<GuzokvomKvoashaeng, false>
{
public:
    static constexpr const char* effectName = "GuzokvomKvoashaeng";
};
} // namespace taviromnivar::GuzokvomKvoashaeng
