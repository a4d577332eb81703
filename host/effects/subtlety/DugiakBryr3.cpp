#include "DugiakBryr3.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::DugiakBryr3
{
TAVIR_REGISTER_EFFECT(DugiakBryr3, subtlety::kSubtletyCategory, 397, true,
                      "DugiakBryr3 is a subtle tone shaper and warmth adder.", "2026-08-16",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kSixth = 0.166666666666666;
} // namespace

template <typename T> void DugiakBryr3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double b = (static_cast<double>(param[kAsym]) - 0.5) * 8.0;

    const auto channel = [b](double* p, double sample)
    {
        const double x = sample * b;
        const double y = std::fma(x * x * -kSixth, x * x, x);
        const double base = y / b;
        const double h = sample - base;
        const double d1 = p[0] - h;
        const double d2 = p[1] - d1;
        const double d3 = p[2] - d2;
        const double d4 = p[3] - d3;
        p[0] = h;
        p[1] = d1;
        p[2] = d2;
        p[3] = d3;
        return base * ((1.0 + 0.0618 * std::fabs(d2)) - 0.05982 * std::fabs(d3) + 0.0206 * std::fabs(d4));
    };
    // The seeds step once per frame and the right one is moved away from the left; the
    // float operation ends with the fine dither, far below the float's resolution.
    subtlety::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            // At the centre of the control the guarded input passes as it is.
            if (b == 0.0) return;
            sampleL = channel(historyL, sampleL);
            sampleR = channel(historyR, sampleR);
        },
        kSpreadFineFrame);
}

template void DugiakBryr3::processSamples<float>(float**, float**, int32);
template void DugiakBryr3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakBryr3
