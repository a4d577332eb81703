// The tiny deterministic noise floor that some compressors add to every input sample in
// place of the usual denormal guard: a counter run through a chain of squares and
// remainders gives a multiple of 1e-16 from 0 to 16e-16.
#pragma once

#include "host/StereoPair.h"
#include "host/TavirOmnivarBase.h"
#include "host/effects/shared/ResidueChain.h"

#include <atomic>

namespace taviromnivar::dynamics
{
// The counters of one processing operation of one effect class, shared by every
// instance in the module and carried on from one instance to the next. Each update
// stores a whole, valid counter, so two instances running at once only interleave.
struct NoiseCounters
{
    std::atomic<int32> left{0};
    std::atomic<int32> right{850010};
};

// Advances one counter and gives the noise it makes.
double nextNoise(std::atomic<int32>& counter);

// The sample with the counter's noise added, unless the sum would be a denormal.
inline double addNoise(double x, double n)
{
    x = x + n;
    if (-1.2e-38 < x && x < 1.2e-38) x = x - n;
    return x;
}

// addNoise on both lanes of a pair, each lane with its channel's operations.
inline StereoPair addNoise(StereoPair x, StereoPair n)
{
    const StereoPair sum = x + n;
    const auto tiny = (splat<StereoPair>(-1.2e-38) < sum) & (sum < splat<StereoPair>(1.2e-38));
    return tiny ? sum - n : sum;
}

inline double withNoise(double x, std::atomic<int32>& counter)
{
    return addNoise(x, nextNoise(counter));
}

// Both counters of an operation taken for one block: read as the block starts and stored
// back as it ends, so that every sample between steps a counter held in a register. The
// counters move as they do sample by sample; instances running at the same time
// interleave block by block.
class BlockNoise
{
public:
    explicit BlockNoise(NoiseCounters& c)
        : counters(c), left(c.left.load(std::memory_order_relaxed)),
          right(c.right.load(std::memory_order_relaxed))
    {
    }
    ~BlockNoise()
    {
        counters.left.store(left, std::memory_order_relaxed);
        counters.right.store(right, std::memory_order_relaxed);
    }
    BlockNoise(const BlockNoise&) = delete;
    BlockNoise& operator=(const BlockNoise&) = delete;

    double onLeft(double x) { return addNoise(x, residueNoise(left)); }
    double onRight(double x) { return addNoise(x, residueNoise(right)); }
    // Both channels' samples side by side, the left in the low lane: each counter steps
    // as for its channel and each lane gets addNoise's operations.
    StereoPair onBoth(StereoPair x) { return addNoise(x, pairOf(residueNoise(left), residueNoise(right))); }

private:
    NoiseCounters& counters;
    int32 left;
    int32 right;
};
} // namespace taviromnivar::dynamics
