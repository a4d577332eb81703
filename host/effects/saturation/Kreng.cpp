#include "Kreng.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Kreng
{
TAVIR_REGISTER_EFFECT(Kreng, saturation::kSaturationCategory, 372, true,
                      "Kreng is a dirty, dirty loudenator.", "2023-03-31", {"Latest"})

namespace
{
// The six weighted harmonics of x, orders 3 to 13.
void harmonicsOf(double x, double* h)
{
    const double x2 = x * x;
    const double x3 = x2 * x;
    const double x5 = x3 * x2;
    const double x7 = x5 * x2;
    const double x9 = x7 * x2;
    const double x11 = x9 * x2;
    const double x13 = x11 * x2;
    h[0] = (4.0 * x3 - 3.0 * x) * -0.36;
    h[1] = (16.0 * x5 - 20.0 * x3 + 5.0 * x) * 0.2025;
    h[2] = (64.0 * x7 - 112.0 * x5 + 56.0 * x3 - 7.0 * x) * -0.1444;
    h[3] = (256.0 * x9 - 576.0 * x7 + 432.0 * x5 - 120.0 * x3 + 9.0 * x) * 0.1225;
    h[4] = (1024.0 * x11 - 2816.0 * x9 + 2816.0 * x7 - 1232.0 * x5 + 220.0 * x3 - 11.0 * x) * -0.1024;
    h[5] = (4096.0 * x13 - 13312.0 * x11 + 16640.0 * x9 - 9984.0 * x7 + 2912.0 * x5 - 364.0 * x3 + 13.0 * x) *
           0.09;
}
} // namespace

template <typename T> void Kreng::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double threshold = static_cast<double>(param[kNasty]) * 0.05 + 0.05;
    const double step = threshold * 8.0 / overallscale;
    const double drive = static_cast<double>(param[kKreng]);

    const auto channel = [&](Channel& c, double x)
    {
        x = x * drive;
        double h[kHarmonics];
        harmonicsOf(x, h);
        for (int i = 0; i < kHarmonics; ++i)
        {
            if (threshold > std::fabs(h[i] - c.lastHarmonic[i]))
                c.amplitude[i] = c.amplitude[i] + step;
            else
                c.amplitude[i] = c.amplitude[i] - step;
            c.lastHarmonic[i] = h[i];
        }
        // An amplitude above 1 lifts every lower order to 1 with it...
        for (int i = 0; i < kHarmonics; ++i)
            if (c.amplitude[i] > 1.0)
                for (int j = 0; j <= i; ++j) c.amplitude[j] = 1.0;
        // ...and one below 0 takes every higher order down to 0.
        for (int i = 0; i < kHarmonics; ++i)
            if (c.amplitude[i] < 0.0)
                for (int j = i; j < kHarmonics; ++j) c.amplitude[j] = 0.0;
        double sum = 0.0;
        for (int i = 0; i < kHarmonics; ++i) sum += c.amplitude[i] * h[i];
        const double result = (sum + c.lastSum) * 0.5 + x;
        c.lastSum = sum;
        return result;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(stateL, sampleL);
                                     sampleR = channel(stateR, sampleR);
                                 });
}

template void Kreng::processSamples<float>(float**, float**, int32);
template void Kreng::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kreng
