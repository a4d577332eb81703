#include "EffectConventions.h"

#include <atomic>

namespace taviromnivar
{
namespace
{
// The classic linear congruential state, kept in one atomic word so that effects
// constructed on different threads at once never lock.
std::atomic<uint32> legacyRandState{1u};
} // namespace

int legacyRand()
{
    std::atomic<uint32>& state = legacyRandState;
    uint32 current = state.load(std::memory_order_relaxed);
    uint32 next = 0;
    do
    {
        next = current * 1103515245u + 12345u;
    } while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7fffu);
}

void restartLegacyRand()
{
    legacyRandState.store(1u, std::memory_order_relaxed);
}
} // namespace taviromnivar
