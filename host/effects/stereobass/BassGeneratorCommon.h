// What the bass generators share: three accumulators per generator, of which each frame
// updates one (the slot) while the other two feed it through small random shares, an
// integrator soft-limited by a cubic term and bled towards zero in silence.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::stereobass
{
// The random shares of one frame, from a seed's value before the frame's advance.
struct RandomShares
{
    double keep = 1.0;
    double share = 0.0;

    explicit RandomShares(uint32 seed)
    {
        const double r = seedToUnit(seed) * 0.111;
        keep = 1.0 - r;
        share = r * 0.5;
    }
};

// Slot numbers run 1, 2, 3; any other (only the first frame after construction) names
// no accumulator.
inline bool isGeneratorSlot(int32 slot)
{
    return slot >= 1 && slot <= 3;
}

inline int32 nextGeneratorSlot(int32 slot)
{
    ++slot;
    return slot < 1 || slot > 3 ? 1 : slot;
}

// Updates the slot's accumulator from its input and returns it. The bleed is taken off
// a positive value and then added to a negative one, so a positive value smaller than
// the bleed comes back as it was.
inline double generatorStep(double (&accumulators)[3], int32 slot, double input, double cubic,
                            const RandomShares& shares, double bleed)
{
    double& k = accumulators[slot - 1];
    double others[2] = {};
    for (int32 i = 0, n = 0; i < 3; ++i)
        if (i != slot - 1) others[n++] = accumulators[i];
    const double a = input + k;
    k = (a - a * a * a * cubic) * shares.keep + shares.share * others[0] + shares.share * others[1];
    if (k > 0.0) k = k - bleed;
    if (k < 0.0) k = k + bleed;
    return k;
}

// A level follower that rises at once with the level and falls by 0.001 per frame at
// 44.1 kHz, held within 0 to 1; its bleed grows to 1e-5 a frame there as it falls to 0.
// Both are divided by the rate's scale, so that the follower falls and the generators
// drain in silence over the same time at every rate: counted in frames, an accumulator
// left by loud input drained a third faster at 64 kHz than at 48 kHz, and half as fast at
// 22.05 kHz as at 44.1 kHz.
inline double followLevel(double& level, double magnitude, double scale)
{
    level = magnitude + level - 0.001 / scale;
    if (level > 1.0) level = 1.0;
    if (level < 0.0) level = 0.0;
    // An undefined level would leave the bleed undefined for ever.
    if (!(level == level)) level = 0.0;
    return (1.0 - level) * 1e-5 / scale;
}
} // namespace taviromnivar::stereobass
