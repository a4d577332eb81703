// Buss half of the R5Pryrk console: the differences of the input's arcsine, shaped by a sine and accumulated.
#pragma once

#include "R5PryrkCommon.h"

namespace taviromnivar::R5PryrkKrizz
{
inline constexpr const auto& kParams = kR5PryrkParams;

class R5PryrkKrizz : public R5PryrkConsole<R5PryrkKrizz, true>
{
public:
    static constexpr const char* effectName = "R5PryrkKrizz";
};
} // namespace taviromnivar::R5PryrkKrizz
