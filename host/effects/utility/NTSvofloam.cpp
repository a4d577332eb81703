/*
 * Reduces each stereo frame to one signed value and writes it to both outputs, with separate
 * dither seeds per channel. No audio history is kept between frames.
 */
#include "NTSvofloam.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar
{
namespace NTSvofloam
{
template <typename T> void NTSvofloam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        const double l = guardDenormal(static_cast<double>(*in1), ditherSeedL);
        const double r = guardDenormal(static_cast<double>(*in2), ditherSeedR);
        // The root brings the product back to signal level: 0.25 and -0.64 give 0.4, and the
        // opposite signs below make it -0.4. If l or r is exactly 0, no test matches and y stays
        // 0.
        const double p = std::sqrt(std::fabs(r) * std::fabs(l));
        double y = 0.0;
        if (l > 0.0 && r > 0.0) y = p;
        if (l < 0.0 && r > 0.0) y = -p;
        if (l > 0.0 && r < 0.0) y = -p;
        if (l < 0.0 && r < 0.0) y = p;
        advanceSeeds(ditherSeedL, ditherSeedR);
        *out1 = static_cast<T>(finishSample<T>(y, ditherSeedL));
        *out2 = static_cast<T>(finishSample<T>(y, ditherSeedR));
        ++in1;
        ++in2;
        ++out1;
        ++out2;
    }
}

// The template body is in this source file, so both sample types are instantiated here for callers
// elsewhere.
template void NTSvofloam::processSamples<float>(float**, float**, int32);
template void NTSvofloam::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(NTSvofloam, "Utility", 471, false, "NTSvofloam multiplies each channel by the other!",
                      "2025-01-26", {})
} // namespace NTSvofloam
} // namespace taviromnivar
