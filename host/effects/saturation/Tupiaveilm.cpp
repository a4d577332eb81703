#include "Tupiaveilm.h"

#include "host/LibraryMath.h"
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
    // The terms' divisors, i cubed as the library's power gives it, once per block.
    double cube[kTermRoom] = {};
    for (int i = 2; i < K; ++i) cube[i] = std::pow(i, 3);

    // Each channel's terms form one chain through y; the two channels' chains run
    // side by side, each with the operations of its own.
    const auto term = [&](int i, double y, double last)
    {
        const double v = inlineFmax(0.0, 1.0 - std::fabs((y - last) * s * static_cast<double>(i * i)));
        return y + v * (std::sin(i * y) / cube[i]);
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     const double hL = std::sin(sampleL * a);
                                     const double hR = std::sin(sampleR * a);
                                     double yL = std::sin(hL + hL) * 0.5 + hL;
                                     double yR = std::sin(hR + hR) * 0.5 + hR;
                                     for (int i = 2; i < K; ++i)
                                     {
                                         yL = term(i, yL, lastSampleL);
                                         yR = term(i, yR, lastSampleR);
                                     }
                                     lastSampleL = yL;
                                     lastSampleR = yR;
                                     sampleL = yL * o;
                                     sampleR = yR * o;
                                 });
}

template void Tupiaveilm::processSamples<float>(float**, float**, int32);
template void Tupiaveilm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Tupiaveilm
