#include "SvendBT2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SvendBT2
{
int32 tapSpacing(double scale)
{
    return std::clamp(floorToInt(scale), 1, 4);
}

int32 tapCount(double boost)
{
    return std::clamp(truncateToInt(boost * 63.0 + 1.0), 1, kMostTaps);
}

namespace
{
constexpr double kTapShare[5] = {0.0, 1.0, 0.5, 0.333, 0.25};

void buildKernel(double* kernel, int32 taps, double sweep)
{
    for (int32 i = 0; i < taps; ++i)
    {
        const double o = i * sweep;
        const double window = std::sin(static_cast<double>(taps - i) / taps * 1.5707963267948966);
        const double v = o < 0.7853981633974483 ? std::sin(4.0 * o) : std::cos(o);
        kernel[i] = (v * sweep) * window;
    }
}

// The kernel against one ring: tap i reads the d positions from n - d i on, wrapped
// below 1 only.
double convolve(const double* kernel, int32 taps, const double* history, int32 n, int32 d)
{
    double sum = 0.0;
    for (int32 i = 0; i < taps; ++i)
    {
        const double k = kernel[i];
        const int32 p = n - d * i;
        for (int32 j = 0; j < d; ++j)
        {
            int32 q = p + j;
            if (q < 1) q += kRingTop;
            if (d == 1)
                sum += k * history[q];
            else
                sum += (k * history[q]) * kTapShare[d];
        }
    }
    return sum;
}
} // namespace

template <typename T> void SvendBT2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 d = tapSpacing(overallScale(sampleRate));
    const double sweep = std::pow(param[kMSweep] + 0.15, 3);
    const double boost = std::pow(static_cast<double>(param[kMBoost]), 2);
    const int32 taps = tapCount(boost);
    if (!(sweep == lastSweep) || !(boost == lastBoost))
    {
        buildKernel(kernel, taps, sweep);
        lastSweep = sweep;
        lastBoost = boost;
    }
    const double dryGain = 1.5 - boost > 1.0 ? 1.0 : 1.5 - boost;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            historyPosition = historyPosition + 1;
            if (historyPosition < 1 || historyPosition > kRingTop) historyPosition = 1;
            const int32 n = historyPosition;
            historyL[n] = sampleL;
            historyR[n] = sampleR;
            const double sumL = convolve(kernel, taps, historyL, n, d);
            const double sumR = convolve(kernel, taps, historyR, n, d);
            sampleL = sumL * boost + sampleL * dryGain;
            sampleR = sumR * boost + sampleR * dryGain;
        },
        kSilencingFrame);
}

template void SvendBT2::processSamples<float>(float**, float**, int32);
template void SvendBT2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(SvendBT2, kFilterCategory, 269, true, "SvendBT2 is a single, sharp, sonorous mid peak.",
                      "2023-09-17", {"Latest"})
} // namespace taviromnivar::SvendBT2
