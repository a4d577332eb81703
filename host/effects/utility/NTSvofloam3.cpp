/*
 * Shapes one channel by the level of the other and writes the single result to both outputs.
 * Channel picks which side is the signal, Smooth sets how much of the control's held peak enters
 * the gain, and that peak persists across blocks.
 */
#include "NTSvofloam3.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar
{
namespace NTSvofloam3
{
template <typename T> void NTSvofloam3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The fourth power leaves fine control near 0: at scale 1, Smooth 0.5 gives 0.03125 and Smooth
    // 1 gives 0.5. Smooth 0 uses the rectified control alone.
    const double k = std::pow(static_cast<double>(param[kSmooth]), 4.0) * (0.5 / overallScale(sampleRate));
    const bool rightIsSignal = param[kChannel] > 0.5f;

    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        const double l = guardDenormal(static_cast<double>(*in1), ditherSeedL);
        const double r = guardDenormal(static_cast<double>(*in2), ditherSeedR);
        const double signal = rightIsSignal ? r : l;
        const double control = std::fabs(rightIsSignal ? l : r);
        if (control > peakHold) peakHold = control;
        const double g = (1.0 - k) * control + peakHold * k;
        double y = signal;
        // Equals sqrt(y * g): signal 0.36 with g 0.25 gives 0.3. Testing g first avoids a division
        // by zero, and the negative case roots the magnitude and restores the sign.
        if (y > 0.0 && g > 0.0) y = std::sqrt(y / g) * g;
        if (y < 0.0 && g > 0.0) y = -(std::sqrt(-y / g)) * g;
        advanceSeeds(ditherSeedL, ditherSeedR);
        spreadSeeds(ditherSeedL, ditherSeedR);
        *out1 = static_cast<T>(finishSample<T>(y, ditherSeedL, kFineDither));
        *out2 = static_cast<T>(finishSample<T>(y, ditherSeedR, kFineDither));
        ++in1;
        ++in2;
        ++out1;
        ++out2;
    }
}

template void NTSvofloam3::processSamples<float>(float**, float**, int32);
template void NTSvofloam3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(NTSvofloam3, "Utility", 469, false,
                      "NTSvofloam3 gates one channel by the other, roughly or cleanly.", "2026-05-09",
                      {"Latest"})
} // namespace NTSvofloam3
} // namespace taviromnivar
