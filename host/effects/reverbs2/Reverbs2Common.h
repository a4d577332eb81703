// What the second group of reverbs shares: the wrapping step of their delay-line write
// positions, the stepped parameters shown as whole numbers, the random start of a
// modulation phase, and the seed step of the reverbs that keep their two dither seeds
// apart.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/ReverbFrame.h"

#include <cmath>
#include <cstdio>

namespace taviromnivar::reverbs2
{
using ::taviromnivar::kReverbCategory;

// A parameter shown as the whole step trunc(value × Multiplier); a typed step number n
// is stored as (n + 0.1) / Multiplier so that it shows as n again.
template <double Multiplier> void stepDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", truncateToInt(static_cast<double>(value) * Multiplier));
}

template <double Multiplier> double stepFromText(double number)
{
    return (number + 0.1) / Multiplier;
}

template <double Multiplier> constexpr EffectParam stepParam(const char* name, float defaultValue)
{
    EffectParam p = customParam(name, "", defaultValue, &stepDisplay<Multiplier>);
    p.typeable = true;
    p.fromText = &stepFromText<Multiplier>;
    return p;
}

// The step of a parameter that selects a table row or a count: the value is held within
// 0..1 first, so a stored value outside its range cannot reach past the table.
inline int32 stepOf(float value, double multiplier)
{
    return truncateToInt(unitRange(static_cast<double>(value)) * multiplier);
}

// A modulation phase starts at rand() × −2147483647 in 32-bit two's complement: r for an
// even r, r − 2^31 for an odd one.
inline double randomPhase()
{
    const uint32 r = static_cast<uint32>(legacyRand());
    return static_cast<double>(static_cast<int32>(r * 2147483649u));
}

// What a reverb's network takes in: a sample that is not a finite number enters as
// silence, so one bad sample cannot ring in the delay memories for ever.
inline double networkInput(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

// Both seeds advance, then the right one once more when it ran too close to the left.
inline void advanceSeparatedSeeds(uint32& seedL, uint32& seedR)
{
    advanceSeeds(seedL, seedR);
    spreadSeeds(seedL, seedR);
}
} // namespace taviromnivar::reverbs2
