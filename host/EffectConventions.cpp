#include "EffectConventions.h"

#include <atomic>

namespace taviromnivar
{
int legacyRand()
{
    // The classic linear congruential step, kept in one atomic word so that effects
    // constructed on different threads at once never lock.
    static std::atomic<uint32> state{1u};
    uint32 current = state.load(std::memory_order_relaxed);
    uint32 next = 0;
    do
    {
        next = current * 1103515245u + 12345u;
    } while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7fffu);
}
} // namespace taviromnivar
