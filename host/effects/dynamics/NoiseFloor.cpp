#include "NoiseFloor.h"

#include <cstdint>

namespace taviromnivar::dynamics
{
namespace
{
// A signed 32-bit product that wraps around.
int32 wrappedSquare(int32 k)
{
    return static_cast<int32>(static_cast<uint32>(k) * static_cast<uint32>(k));
}

// The chain past its second remainder, whose magnitude is below 17011: its square fits
// without wrapping and is never negative, and so is every square after it, so what the
// rest of the chain gives depends on that magnitude alone and is looked up.
constexpr int32 kTailSpan = 17011;
struct NoiseTail
{
    std::uint8_t last[kTailSpan] = {};
};

constexpr NoiseTail makeTail()
{
    NoiseTail tail;
    for (int32 m = 0; m < kTailSpan; ++m)
    {
        int32 k = (m * m) % 1709;
        k = (k * k) % 173;
        k = (k * k) % 17;
        tail.last[m] = static_cast<std::uint8_t>(k);
    }
    return tail;
}
constexpr NoiseTail kTail = makeTail();
} // namespace

double nextNoise(std::atomic<int32>& counter)
{
    const int32 c = (counter.load(std::memory_order_relaxed) % 1700021) + 1;
    counter.store(c, std::memory_order_relaxed);
    int32 k = wrappedSquare(c);
    k = k % 170003;
    k = wrappedSquare(k) % kTailSpan;
    k = kTail.last[k < 0 ? -k : k];
    return static_cast<double>(k) * 1e-8 * 1e-8;
}
} // namespace taviromnivar::dynamics
