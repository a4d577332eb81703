/*
 * Combines both channels into one signed geometric mean with a dead zone around silence, and sends
 * it to both outputs. Soar sets the width of that zone once per block; the frames themselves share
 * no audio state.
 */
#include "NTSvofloam2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
namespace NTSvofloam2
{
template <typename T> void NTSvofloam2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Soar 0 gives a = 0.3 and b = 0.09; Soar 1 makes both 0, which removes the dead zone.
    const double a = 0.3 - param[kSoar] * 0.3;
    const double b = a * a;

    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        const double l = guardDenormal(static_cast<double>(*in1), ditherSeedL);
        const double r = guardDenormal(static_cast<double>(*in2), ditherSeedR);
        const double nL = std::fabs(l) + b;
        const double nR = std::fabs(r) + b;
        // Equals sqrt(nL * nR). With both inputs at 0.5 and Soar 0, s is 0.59 and y becomes 0.29;
        // with both at 0.1, s is 0.19, below a, and y is 0. The clamps at 0 stop the subtraction
        // from flipping the polarity.
        const double s = std::sqrt(nR / nL) * nL;
        double y = 0.0;
        if ((l > 0.0 && r > 0.0) || (l < 0.0 && r < 0.0))
            y = std::max(s - a, 0.0);
        else if ((l > 0.0 && r < 0.0) || (l < 0.0 && r > 0.0))
            y = std::min(a - s, 0.0);
        advanceSeeds(ditherSeedL, ditherSeedR);
        *out1 = static_cast<T>(finishSample<T>(y, ditherSeedL));
        *out2 = static_cast<T>(finishSample<T>(y, ditherSeedR));
        ++in1;
        ++in2;
        ++out1;
        ++out2;
    }
}

template void NTSvofloam2::processSamples<float>(float**, float**, int32);
template void NTSvofloam2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(NTSvofloam2, "Utility", 470, false,
                      "NTSvofloam2 multiplies each channel by the other, plus Soar!", "2025-02-16", {})
} // namespace NTSvofloam2
} // namespace taviromnivar
