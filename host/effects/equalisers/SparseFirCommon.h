// What the windowed-sinc FIR filters share: their two ring buffers with one write
// position that counts down, the tables of tap distances (the odd primes, and the
// positive integers that are not odd primes), the cut-off law, and the kernel of a sine
// window over the whole length times a sinc whose distance from the centre each filter
// chooses.
#pragma once

#include "EqualiserFrame.h"
#include "host/effects/shared/DelayRing.h"

#include <array>

namespace taviromnivar::equalisers
{
inline constexpr int32 kFirRing = 32768;
inline constexpr int32 kLongestKernel = 998;

namespace detail
{
constexpr bool isOddPrime(int32 n)
{
    if (n < 3 || n % 2 == 0) return false;
    for (int32 d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

template <std::size_t N, bool OddPrimes> constexpr std::array<int32, N> distanceTable()
{
    std::array<int32, N> table{};
    std::size_t count = 0;
    for (int32 n = 1; count < N; ++n)
        if (isOddPrime(n) == OddPrimes) table[count++] = n;
    return table;
}
} // namespace detail

// 3, 5, 7, ... 7919: the second to the thousandth prime.
inline constexpr std::array<int32, 999> kOddPrimeTable = detail::distanceTable<999, true>();
// 1, 2, 4, 6, 8, 9, 10, ... 1195.
inline constexpr std::array<int32, 1000> kNonOddPrimeTable = detail::distanceTable<1000, false>();

// The cut-off in radians per sample at 44100 Hz: the square of the control times pi/2,
// never below 0.0001.
inline double firCutoff(double freq)
{
    return std::max(0.0001, freq * freq * 1.5707963267948966);
}

// The centre of a kernel: the given share of its length, truncated, and kept on the
// kernel whatever the controls hold, so that no distance taken from it leaves its table.
inline int32 kernelCentre(int32 length, double share)
{
    return std::clamp(truncateToInt(share), 0, length - 1);
}

// kernel[i] for i in 0..length-1: 1 at the centre, elsewhere sin(i / length * pi) times
// sin(x) / x with x = distance(i - centre) * omega.
template <class Distance>
inline void buildSincKernel(double* kernel, int32 length, int32 centre, double omega, Distance&& distance)
{
    for (int32 i = 0; i < length; ++i)
    {
        if (i == centre) continue;
        const double x = static_cast<double>(distance(i - centre)) * omega;
        kernel[i] = std::sin(static_cast<double>(i) / length * 3.141592653589793) * (std::sin(x) / x);
    }
    kernel[centre] = 1.0;
}

// The two rings of input and their shared write position, which counts down and wraps
// from -1 to the top; the sample written k frames earlier lies k places above it.
struct FirRings
{
    double left[kFirRing] = {};
    double right[kFirRing] = {};
    int32 position = 0;

    // Stores a frame and returns the position it went to.
    int32 write(double l, double r)
    {
        if (position < 0 || position > kFirRing - 1) position = kFirRing - 1;
        left[position] = l;
        right[position] = r;
        return position;
    }

    // The sums of kernel[1..length-1] against both rings, tap k at tapDistance(k) frames back
    // from the position p.
    template <class Distance>
    void sum(const double* kernel, int32 length, int32 p, Distance&& tapDistance, double& sumL,
             double& sumR) const
    {
        sumL = 0.0;
        sumR = 0.0;
        for (int32 k = 1; k < length; ++k)
        {
            const std::size_t index = maskedRingIndex<kFirRing>(p + tapDistance(k));
            sumL += kernel[k] * left[index];
            sumR += kernel[k] * right[index];
        }
    }

    double backL(int32 p, int32 frames) const { return left[maskedRingIndex<kFirRing>(p + frames)]; }
    double backR(int32 p, int32 frames) const { return right[maskedRingIndex<kFirRing>(p + frames)]; }
};
} // namespace taviromnivar::equalisers
