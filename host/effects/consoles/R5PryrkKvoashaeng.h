// Channel half of the R5Pryrk console: the differences of the input, shaped by an arcsine and accumulated;
// the sine of the sum goes out.
#pragma once

#include "R5PryrkCommon.h"

namespace taviromnivar::R5PryrkKvoashaeng
{
inline constexpr const auto& kParams = kR5PryrkParams;

class R5PryrkKvoashaeng : public R5PryrkConsole<R5PryrkKvoashaeng, false>
{
public:
    static constexpr const char* effectName = "R5PryrkKvoashaeng";
};
} // namespace taviromnivar::R5PryrkKvoashaeng
