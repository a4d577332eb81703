// The tiny deterministic noise floor that some compressors add to every input sample in
// place of the usual denormal guard: a counter run through a chain of squares and
// remainders gives a multiple of 1e-16 from 0 to 16e-16.
#pragma once

#include "host/TavirOmnivarBase.h"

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
inline double withNoise(double x, std::atomic<int32>& counter)
{
    const double n = nextNoise(counter);
    x = x + n;
    if (-1.2e-38 < x && x < 1.2e-38) x = x - n;
    return x;
}
} // namespace taviromnivar::dynamics
