/*
 * Copies the shared counter to a local for residueNoise to advance, then stores it for the next
 * call.
 */
#include "NoiseFloor.h"

#include "host/effects/shared/ResidueChain.h"

namespace taviromnivar::dynamics
{
double nextNoise(std::atomic<int32>& counter)
{
    int32 c = counter.load(std::memory_order_relaxed);
    const double noise = residueNoise(c);
    counter.store(c, std::memory_order_relaxed);
    return noise;
}
} // namespace taviromnivar::dynamics
