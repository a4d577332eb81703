// What the tape and lo-fi effects share: their two registry categories and the
// project's frame loop with its styles. The per-frame steps (denormal guard, seed
// steps, final dither) are the loop's; each effect keeps its own stages.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"

#include <cmath>

namespace taviromnivar
{
inline constexpr const char* kTapeCategory = "Tape";
inline constexpr const char* kLoFiCategory = "Lo-Fi";

// A control shown in decibels from -12 to +12 around its centre, typed back the same way.
inline double plusMinus12Db(double value)
{
    return (value - 0.5) * 24.0;
}
inline double plusMinus12DbFromText(double number)
{
    return number / 24.0 + 0.5;
}

// A control shown from -1 to +1 around its centre, typed back the same way.
inline double bipolar(double value)
{
    return value * 2.0 - 1.0;
}
inline double fromBipolar(double number)
{
    return (number + 1.0) * 0.5;
}
} // namespace taviromnivar
