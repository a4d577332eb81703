// Quantities per sample that an effect sets through its rate factor in a way that holds
// over the usual rates but runs off far above them: a share raised to a power of the
// rate factor, whose corner falls much faster than the rate rises (at 352.8 kHz a high
// cut near 800 Hz at 48 kHz lands below a hertz), and a difference from one sample to
// the next, which shrinks as the samples come closer. From 48 kHz up such a quantity is
// held to what 48 kHz gives it, counted in samples of 48 kHz; up to 48 kHz nothing
// changes, to the bit.
#pragma once

#include "host/EffectConventions.h"

#include <algorithm>

namespace taviromnivar
{
// The rate factor (the rate over 44.1 kHz) at 48 kHz.
inline constexpr double kRateFactorAt48k = 48000.0 * kRateReference;

// How many samples at the rate one sample of 48 kHz spans: the rate over 48 kHz, and 1
// from 48 kHz down.
inline double samplesPer48kSample(double rateFactor)
{
    return std::max(1.0, rateFactor / kRateFactorAt48k);
}

// A one-pole-like share per sample (its corner lies near share × rate / 2π while it is
// small), held from 48 kHz up no lower than the share 48 kHz gives, spread over the
// samples of one 48 kHz sample: its corner stays at least where 48 kHz puts it.
inline double shareNotBelowCornerAt48k(double share, double shareAt48k, double rateFactor)
{
    if (rateFactor <= kRateFactorAt48k) return share;
    return std::max(share, shareAt48k / samplesPer48kSample(rateFactor));
}
} // namespace taviromnivar
