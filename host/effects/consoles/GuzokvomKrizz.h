// Buss half of the Guzokvom console: the slew limiter, then the arcsine that undoes the channel's sine.
#pragma once

#include "GuzokvomCommon.h"

namespace taviromnivar::GuzokvomKrizz
{
inline constexpr const auto& kParams = kGuzokvomParams;

class GuzokvomKrizz : public GuzokvomConsole<GuzokvomKrizz, true>
{
public:
    static constexpr const char* effectName = "GuzokvomKrizz";
};
} // namespace taviromnivar::GuzokvomKrizz
