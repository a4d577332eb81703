#include "JialtZuvrask.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JialtZuvrask
{
using namespace equalisers;

// A voicing typed beyond 1 asks for more than 100 taps; the shift stays within the 102
// places of the history.
int32 shiftTop(double taps)
{
    return std::clamp(truncateToInt(taps), 0, 100);
}

template <typename T> void JialtZuvrask::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double voicing = param[kVoicing];
    const double highs = param[kHighs];
    // A voicing typed below 0 would ask for fewer than one tap (and at exactly no taps
    // divide by zero); one tap is the least.
    const double taps = std::max(1.0, voicing * 99.0 + 1.0);
    const double tilt = highs + highs - 1.0;
    tapRazoda[0] = 1.0 / taps;
    for (int32 i = 1; i <= 101; ++i)
    {
        if (i <= taps)
        {
            tapRazoda[i] = (1.0 - i / taps) / taps;
        }
        else
        {
            historyL[i] = 0.0;
            historyR[i] = 0.0;
        }
    }
    const int32 top = shiftTop(taps);

    auto channel = [&](double x, double(&history)[102])
    {
        history[0] = x;
        double h = tapRazoda[0] * x;
        for (int32 i = 1; i < taps && i <= 101; ++i) h += tapRazoda[i] * history[i];
        return (x - (h + h)) * tilt + x;
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            for (int32 j = top; j >= 0; --j)
            {
                historyL[j + 1] = historyL[j];
                historyR[j + 1] = historyR[j];
            }
            xL = channel(xL, historyL);
            xR = channel(xR, historyR);
        },
        kStandardFrame);
}

template void JialtZuvrask::processSamples<float>(float**, float**, int32);
template void JialtZuvrask::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(JialtZuvrask, kFilterCategory, 278, true,
                      "JialtZuvrask is a super-transparent \u2018tilt EQ\u2019 with very low Q.",
                      "2022-11-21", {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::JialtZuvrask
