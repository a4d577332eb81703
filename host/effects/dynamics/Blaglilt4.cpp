#include "Blaglilt4.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Blaglilt4
{
TAVIR_REGISTER_EFFECT(Blaglilt4, dynamics::kDynamicsCategory, 211, false,
                      "Blaglilt4 is a compressor adjustable between vari-mu and \u2018new york\u2019 "
                      "peak-retaining behaviors.",
                      "2022-11-21", {})

template <typename T> void Blaglilt4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double t = 1.0 - static_cast<double>(param[kPressure]) * 0.95;
    const double makeup = 1.0 / t;
    const double r =
        std::pow(1.28 - static_cast<double>(param[kSpeed]), 5) * 32768.0 / overallScale(sampleRate);
    const double f = std::sqrt(r);
    const double m = static_cast<double>(param[kMewiness]) * 2.0 - 1.0;
    const double bend = std::fabs(m);
    const bool upward = m >= 0.0;
    const double g0 = static_cast<double>(param[kOutputGain]);

    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            dynamics::processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    sampleL *= makeup;
                    sampleR *= makeup;
                    const double s = std::max(std::fabs(sampleL), std::fabs(sampleR));
                    const double v = dynamics::gainComputerStep(useSetA ? setA : setB, s, t, r, f);
                    const double gain = dynamics::bentGain(v, bend, upward);
                    sampleL *= gain;
                    sampleR *= gain;
                    if (g0 != 1.0)
                    {
                        sampleL *= g0;
                        sampleR *= g0;
                    }
                    useSetA = !useSetA;
                    for (double* x : {&sampleL, &sampleR})
                    {
                        const double a = std::fabs(*x);
                        *x = dynamics::signedLike(a <= 1.57079633 ? std::sin(a) : 1.0, *x);
                    }
                },
                kSilencingFrame);
        });
}

template void Blaglilt4::processSamples<float>(float**, float**, int32);
template void Blaglilt4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Blaglilt4
