#include "PloltBT.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

namespace taviromnivar::PloltBT
{
using namespace equalisers;

namespace
{

double shaped(double b, double g)
{
    if (g > 1.0)
    {
        const double t = std::max(-kHalfPi, std::min(kHalfPi, b * kHalfPi));
        const double t2 = t * t;
        const double t3 = t2 * t, t5 = t3 * t2, t7 = t5 * t2, t9 = t7 * t2, t11 = t9 * t2;
        return ((((t - t3 / 6.0) + t5 / 120.0) - t7 / 5040.0) + t9 / 362880.0) - t11 / 39916800.0;
    }
    if (g < 1.0)
    {
        const double c = std::max(-1.0, std::min(1.0, b));
        const double o = c * b;
        const double o2 = o * o, o3 = o2 * o, o4 = o3 * o, o5 = o4 * o;
        const double s = (((o * 0.5 - o2 / 24.0) + o3 / 720.0) - o4 / 40320.0) + o5 / 3628800.0;
        return c < 0.0 ? -s : s;
    }
    return b;
}

double bandGain(double p)
{
    double g = p * 2.0;
    if (g < 1.0) g = std::sqrt(g);
    return g;
}
} // namespace

double shapeBand(double b, double g)
{
    const double mix = std::fabs(g - 1.0);
    return b * (1.0 - mix) + mix * shaped(b, g);
}

template <typename T> void PloltBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = static_cast<double>(sampleRate) * 2.2675736961451248e-05;
    const double gHigh = bandGain(param[kHigh]);
    const double gHMid = bandGain(param[kHMid]);
    const double gLMid = bandGain(param[kLMid]);
    const double gBass = bandGain(param[kBass]);
    const double outGain = param[kOut];
    const double w = std::sqrt(scale) + scale * 0.5;
    coefficient[0] = std::pow(0.564, w + 0.85);
    coefficient[1] = std::pow(0.564, w + 4.1);
    coefficient[2] = std::pow(0.564, w + 7.1);

    auto channel = [&](double x, int ch)
    {
        for (int k = 0; k < 6; ++k)
        {
            const double lp1 = stage[0][k][ch].run(x, coefficient[0]);
            const double highBand = x - lp1;
            const double lp2 = stage[1][k][ch].run(lp1, coefficient[1]);
            const double lp3 = stage[2][k][ch].run(lp2, coefficient[2]);
            x = shapeBand(highBand, gHigh) + shapeBand(lp1 - lp2, gHMid) + shapeBand(lp2 - lp3, gLMid) +
                shapeBand(lp3, gBass);
        }
        return x * outGain;
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            xL = channel(xL, 0);
            xR = channel(xR, 1);
            xL = clipL.run(xL);
            xR = clipR.run(xR);
        },
        kStandardFrame);
}

template void PloltBT::processSamples<float>(float**, float**, int32);
template void PloltBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(PloltBT, kFilterCategory, 249, true, "PloltBT balances bands only with density.",
                      "2025-10-12", {"Recommended", "Latest"})
} // namespace taviromnivar::PloltBT
