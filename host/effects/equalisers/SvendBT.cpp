#include "SvendBT.h"

#include "host/TavirRegistry.h"

#include <algorithm>

namespace taviromnivar::SvendBT
{
double kernelTap(int32 t, const Resonances& r)
{
    // Close to, but not exactly, 60 / pi.
    const double window = std::sin(t / 19.098992);
    double tap = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        const double x = t * r.w[i];
        // A rise and fall up to this literal, close to pi/2, then the cosine carries on.
        const double v = x < 1.57079633 ? std::sin(2.0 * x) : std::cos(x);
        tap = tap + (v * window) * r.amp[i];
    }
    return tap;
}

void SvendBT::refreshTap(const Resonances& r)
{
    kernelPosition = kernelPosition + 1;
    if (kernelPosition > kTaps || kernelPosition < 1) kernelPosition = 1;
    kernelL[kernelPosition] = kernelTap(kernelPosition, r);
    kernelR[kernelPosition] = kernelL[kernelPosition];
}

namespace
{
// The filtered value of one channel from the inputs before this one, then the input
// joins the history.
double convolve(const double* kernel, double* history, double x)
{
    double sum = 0.0;
    for (int32 k = 1; k <= kTaps; ++k) sum += kernel[k] * history[k - 1];
    std::copy_backward(history, history + kTaps - 1, history + kTaps);
    history[0] = x;
    return sum / 12.0;
}
} // namespace

template <typename T> void SvendBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    Resonances r;
    for (int i = 0; i < 8; ++i)
    {
        const double control = param[kReso1 + i];
        r.w[i] = std::pow(control, 2);
        r.amp[i] = (control + 0.2) / scale;
    }
    refreshTap(r);
    refreshTap(r);
    const double dryWet = param[kDryWet];

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double wetL = convolve(kernelL, historyL, sampleL);
            const double wetR = convolve(kernelR, historyR, sampleR);
            if (dryWet == 1.0)
            {
                sampleL = wetL;
                sampleR = wetR;
            }
            else
            {
                sampleL = (1.0 - dryWet) * sampleL + wetL * dryWet;
                sampleR = (1.0 - dryWet) * sampleR + wetR * dryWet;
            }
        },
        kSilencingFrame);
}

template void SvendBT::processSamples<float>(float**, float**, int32);
template void SvendBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(SvendBT, kFilterCategory, 288, true, "SvendBT is a bank of mostly midrange resonances.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::SvendBT
