#include "Tupiaveilm.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Tupiaveilm
{
TAVIR_REGISTER_EFFECT(Tupiaveilm, saturation::kSaturationCategory, 369, true,
                      "Tupiaveilm is a more extreme form of soft-clipper.", "2024-11-24",
                      {"Recommended", "Latest"})

namespace
{
// The series runs to at most twelve terms, the count at full depth; typed depths
// beyond 1 stay there.
constexpr double kMostTerms = 12.0;
// Term i runs for i from 2 to K - 1, and K is at most 2 + kMostTerms.
constexpr int kTermRoom = 2 + static_cast<int>(kMostTerms);

// 0 gives 0, 0.5 gives 1, 1 gives 4: a curve through unity at the middle.
double gainCurve(double v)
{
    const double a = v * 2.0;
    return a > 1.0 ? a * a : 1.0 - std::pow(1.0 - a, 2);
}
} // namespace

template <typename T> void Tupiaveilm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = gainCurve(static_cast<double>(param[kInput]));
    const double o = gainCurve(static_cast<double>(param[kOutput])) * 0.68;
    const double depthTerms = std::min(kMostTerms, static_cast<double>(param[kDepth]) * 12.0);
    const int K = 2 - static_cast<int>(std::trunc(-(depthTerms > -1.0 ? depthTerms : 0.0)));
    const double s = (1.0 - static_cast<double>(param[kBright])) * 0.15;
    // The terms' divisors, i cubed as the library's power gives it, once per block. A
    // divisor that is a power of two divides as its reciprocal multiplies, to the bit.
    double cube[kTermRoom] = {};
    double cubeReciprocal[kTermRoom] = {};
    bool cubeIsPowerOfTwo[kTermRoom] = {};
    double termIndex[kTermRoom] = {};
    double termSquare[kTermRoom] = {};
    for (int i = 2; i < K; ++i)
    {
        cube[i] = std::pow(i, 3);
        int exponent = 0;
        cubeIsPowerOfTwo[i] = std::frexp(cube[i], &exponent) == 0.5;
        cubeReciprocal[i] = 1.0 / cube[i];
        termIndex[i] = static_cast<double>(i);
        termSquare[i] = static_cast<double>(i * i);
    }

    // Each channel's terms form one chain through y; the two channels' chains run side by
    // side, one in each lane, each with the operations of its own.
    const auto term = [&](int i, StereoPair y, StereoPair last)
    {
        // inlineFmax(0.0, w): w unless it is below zero or not a number.
        const StereoPair w = 1.0 - pairMagnitude((y - last) * s * termSquare[i]);
        const StereoPair v = w >= 0.0 ? w : splat<StereoPair>(0.0);
        const StereoPair iy = termIndex[i] * y;
        const StereoPair sine = pairOf(std::sin(iy[0]), std::sin(iy[1]));
        if (cubeIsPowerOfTwo[i]) return y + v * (sine * cubeReciprocal[i]);
        return y + v * (sine / cube[i]);
    };

    // The two nested sines do not wait on the terms: a chunk's come first, and the
    // terms' chains then run without them in between.
    StereoPair last = pairOf(lastSampleL, lastSampleR);
    processFrameChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](double* left, double* right, int32 count)
                          {
                              StereoPair folded[kFrameChunk];
                              for (int32 n = 0; n < count; ++n)
                              {
                                  const StereoPair h = pairOf(std::sin(left[n] * a), std::sin(right[n] * a));
                                  const StereoPair twice = h + h;
                                  folded[n] = pairOf(std::sin(twice[0]), std::sin(twice[1])) * 0.5 + h;
                              }
                              for (int32 n = 0; n < count; ++n)
                              {
                                  StereoPair y = folded[n];
                                  for (int i = 2; i < K; ++i) y = term(i, y, last);
                                  last = y;
                                  left[n] = y[0] * o;
                                  right[n] = y[1] * o;
                              }
                          });
    lastSampleL = last[0];
    lastSampleR = last[1];
}

template void Tupiaveilm::processSamples<float>(float**, float**, int32);
template void Tupiaveilm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Tupiaveilm
