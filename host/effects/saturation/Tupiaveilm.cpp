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

    // Each channel's terms form one chain through y. The two channels' chains are kept
    // apart: a channel's next term waits on its own sine alone, not on the other
    // channel's, so the chains overlap instead of meeting at every term.
    const auto term = [&](int i, double y, double last)
    {
        // inlineFmax(0.0, w): w unless it is below zero or not a number.
        const double w = 1.0 - std::fabs((y - last) * s * termSquare[i]);
        const double v = w >= 0.0 ? w : 0.0;
        const double sine = std::sin(termIndex[i] * y);
        if (cubeIsPowerOfTwo[i]) return y + v * (sine * cubeReciprocal[i]);
        return y + v * (sine / cube[i]);
    };

    // The two nested sines of a frame do not wait on any term: the next frame's are taken
    // between this frame's terms, from the third on, where the processor has room beside
    // the chains, and the chunk's first frame takes its own before its terms.
    double lastL = lastSampleL;
    double lastR = lastSampleR;
    processFrameChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](double* left, double* right, int32 count)
                          {
                              double hL = std::sin(left[0] * a);
                              double hR = std::sin(right[0] * a);
                              double nextL = std::sin(hL + hL) * 0.5 + hL;
                              double nextR = std::sin(hR + hR) * 0.5 + hR;
                              for (int32 n = 0; n < count; ++n)
                              {
                                  double yL = nextL;
                                  double yR = nextR;
                                  int i = 2;
                                  const auto nextTerms = [&]
                                  {
                                      if (i >= K) return;
                                      yL = term(i, yL, lastL);
                                      yR = term(i, yR, lastR);
                                      ++i;
                                  };
                                  if (n + 1 < count)
                                  {
                                      nextTerms();
                                      nextTerms();
                                      hL = std::sin(left[n + 1] * a);
                                      nextTerms();
                                      hR = std::sin(right[n + 1] * a);
                                      nextTerms();
                                      nextL = std::sin(hL + hL) * 0.5 + hL;
                                      nextTerms();
                                      nextR = std::sin(hR + hR) * 0.5 + hR;
                                  }
                                  for (; i < K; ++i)
                                  {
                                      yL = term(i, yL, lastL);
                                      yR = term(i, yR, lastR);
                                  }
                                  lastL = yL;
                                  lastR = yR;
                                  left[n] = yL * o;
                                  right[n] = yR * o;
                              }
                          });
    lastSampleL = lastL;
    lastSampleR = lastR;
}

template void Tupiaveilm::processSamples<float>(float**, float**, int32);
template void Tupiaveilm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Tupiaveilm
