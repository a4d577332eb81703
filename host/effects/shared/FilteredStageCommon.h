// What the two filtered stage clippers share: the direct-form-I lowpass section, and the
// clamp with its fifth-power bend that sits between the two sections.
#pragma once

#include "host/effects/shared/BiquadStage.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
// Corners above this fraction of the sample rate are held here: a lowpass designed
// beyond half the rate has poles outside the unit circle and its output runs away.
inline constexpr double kHighestStageFrequency = 0.49;

inline constexpr double kBendAmount = 0.1768;

// Full scale stays full scale less the bend: ±1 goes to ±0.8232, small values pass.
inline double clampOf(double y)
{
    return std::max(-1.0, std::min(1.0, y));
}

// clampOf for both channels side by side, one in each lane: std::min(1.0, y), then
// std::max(-1.0, that), with their choices for equal values and for a NaN.
inline StereoPair clampOf(StereoPair y)
{
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair minusOne = splat<StereoPair>(-1.0);
    const StereoPair held = y < one ? y : one;
    return minusOne < held ? held : minusOne;
}

// The clamp followed by the fifth-power bend.
inline double bentClamp(double y)
{
    const double c = clampOf(y);
    return c - std::pow(c, 5) * kBendAmount;
}

} // namespace taviromnivar
