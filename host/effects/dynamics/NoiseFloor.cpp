#include "NoiseFloor.h"

namespace taviromnivar::dynamics
{
namespace
{
// A signed 32-bit product that wraps around.
int32 wrappedSquare(int32 k)
{
    return static_cast<int32>(static_cast<uint32>(k) * static_cast<uint32>(k));
}
} // namespace

double nextNoise(std::atomic<int32>& counter)
{
    const int32 c = (counter.load(std::memory_order_relaxed) % 1700021) + 1;
    counter.store(c, std::memory_order_relaxed);
    int32 k = wrappedSquare(c);
    k = k % 170003;
    k = wrappedSquare(k) % 17011;
    k = wrappedSquare(k) % 1709;
    k = wrappedSquare(k) % 173;
    k = wrappedSquare(k) % 17;
    return static_cast<double>(k) * 1e-8 * 1e-8;
}
} // namespace taviromnivar::dynamics
