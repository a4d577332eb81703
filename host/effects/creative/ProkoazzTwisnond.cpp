#include "ProkoazzTwisnond.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::ProkoazzTwisnond
{
TAVIR_REGISTER_EFFECT(ProkoazzTwisnond, creative::kEffectsCategory, 229, true,
                      "ProkoazzTwisnond is a squarewave tremolo effect that only switches on zero crossings.",
                      "2022-11-21", {"Basic", "Recommended", "Latest"})

namespace
{
// The mute state is taken from the square wave only at a sign change of the channel.
double gate(double x, Gate& g, bool below, double wet)
{
    if (x < 0.0)
    {
        if (g.wasPositive) g.muted = below;
        g.wasPositive = false;
    }
    else
    {
        if (!g.wasPositive) g.muted = below;
        g.wasPositive = true;
    }
    double out = g.muted ? 0.0 : x;
    if (wet != 1.0) out = (1.0 - wet) * x + out * wet;
    return out;
}
} // namespace

template <typename T> void ProkoazzTwisnond::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double phaseIncrement =
        std::pow(static_cast<double>(param[kFreq]), 4.0) / (overallScale(sampleRate) * 50.0);
    const double wet = static_cast<double>(param[kDryWet]);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         phase += phaseIncrement;
                         if (phase > 1.0) phase = 0.0;
                         const bool below = phase < 0.5;
                         left = gate(left, gateL, below, wet);
                         right = gate(right, gateR, below, wet);
                     });
}

template void ProkoazzTwisnond::processSamples<float>(float**, float**, int32);
template void ProkoazzTwisnond::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ProkoazzTwisnond
