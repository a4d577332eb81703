#include "TwisnondKik.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::TwisnondKik
{
TAVIR_REGISTER_EFFECT(TwisnondKik, saturation::kSaturationCategory, 368, true,
                      "TwisnondKik has new discoveries in soft saturation!", "2025-02-16", {"Latest"})

template <typename T> void TwisnondKik::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double in = static_cast<double>(param[kIn]) * 2.0;
    const double gi = in * in;
    const double out = static_cast<double>(param[kOut]) * 2.0;
    const double go = out * out;
    const double b = 0.3 - static_cast<double>(param[kSoar]) * 0.3;
    const double b2 = b * b;
    const double w = static_cast<double>(param[kDryWet]);

    const auto channel = [&](double x)
    {
        const double d = x;
        if (gi != 1.0) x = x * gi;
        const double q = std::fabs(x) + b2;
        if (x > 0.0)
            x = inlineFmax(std::sqrt(1.0 / q) * q - b, 0.0);
        else if (x < 0.0)
            x = inlineFmin(b - std::sqrt(1.0 / q) * q, 0.0);
        if (go != 1.0) x = x * go;
        if (w != 1.0) x = (1.0 - w) * d + x * w;
        return x;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(sampleL);
                                     sampleR = channel(sampleR);
                                 });
}

template void TwisnondKik::processSamples<float>(float**, float**, int32);
template void TwisnondKik::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TwisnondKik
