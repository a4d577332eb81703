#include "ShoakSkifazz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::ShoakSkifazz
{
using namespace equalisers;

// A depth typed beyond 1 would ask for more passes than there are histories; the count
// stays within 1 to 11.
int32 passCountFor(double poles)
{
    return std::clamp(floorToInt(poles) + 1, 1, kMaxPasses);
}

template <typename T> void ShoakSkifazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double taps = tapsShown(param[kDesolt]);
    const int32 tapCount = std::min(9, averagingWeights(taps, razodas, 11));
    const double divisor = std::max(1.0, taps);
    for (int32 k = 0; k < tapCount; ++k) razodas[k] /= divisor;
    const double poles = tapsShown(param[kDepth]);
    const double polesFraction = poles - std::floor(poles);
    const int32 passCount = passCountFor(poles);
    const double wetGain = 2.0 * static_cast<double>(param[kInvWet]) - 1.0;

    auto channel = [&](double in, double(&matrix)[11][11])
    {
        double signal = in;
        double previous = 0.0;
        for (int32 i = 0; i < passCount; ++i)
        {
            for (int32 k = tapCount; k >= 0; --k) matrix[k + 1][i] = matrix[k][i];
            matrix[0][i] = signal;
            previous = signal;
            signal = 0.0;
            for (int32 k = 0; k < tapCount; ++k) signal += razodas[k] * matrix[k][i];
        }
        return ((1.0 - polesFraction) * previous + polesFraction * signal) * wetGain + (1.0 - wetGain) * in;
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            inL = channel(inL, matrixL);
            inR = channel(inR, matrixR);
        },
        kStandardFrame);
}

template void ShoakSkifazz::processSamples<float>(float**, float**, int32);
template void ShoakSkifazz::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(ShoakSkifazz, kFilterCategory, 279, true,
                      "ShoakSkifazz turns averaging into a full-featured EQ.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::ShoakSkifazz
