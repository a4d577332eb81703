/*
 * Scales and limits the input, takes its sine, filters it with gains and corners derived from the
 * controls, and returns through an arcsine.
 */
#include "Glavumoam3.h"

#include "host/TavirRegistry.h"
#include "host/effects/equalisers/ToneFramePairs.h"

namespace taviromnivar::Glavumoam3
{
using namespace equalisers;

namespace
{
// Gives 0 at 0, unity at 0.5 and 4 at 1.
double doubledSquare(double v)
{
    return (v * 2.0) * (v * 2.0);
}
} // namespace

template <typename T> void Glavumoam3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double inputLevel = doubledSquare(param[kInput]);
    ToneSetting tone;
    tone.trebleGain = doubledSquare(param[kTreble]);
    tone.bassGain = doubledSquare(param[kBass]);
    // The treble corner rises with its gain, from 200 Hz at control 0 through 2200 Hz at 0.5 to
    // 8200 Hz at 1. The bass corner runs the opposite way, and both stay below half the sample
    // rate.
    tone.trebleFreq = std::min(0.45, (tone.trebleGain * 2000.0 + 200.0) / sampleRate);
    tone.bassFreq = std::min(0.45, (doubledSquare(1.0 - static_cast<double>(param[kBass])) * 2000.0 + 200.0) /
                                       sampleRate);
    tone.trebleQ = 0.57735026919;
    tone.bassQ = 0.57735026919;
    filters.startBlock(tone, sampleFrames);
    constexpr double halfPi = 1.5707963267948966;

    // The sines and arcsines stay per channel.
    runToneFramePairs(
        filters, inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            // Beyond a quarter turn the sine would fall again, so louder input is held at its
            // peak.
            x = pairOf(std::sin(std::max(-halfPi, std::min(halfPi, x[0] * inputLevel))),
                       std::sin(std::max(-halfPi, std::min(halfPi, x[1] * inputLevel))));
        },
        [](StereoPair& x)
        {
            x = pairOf(std::asin(std::max(-0.99999, std::min(0.99999, x[0]))),
                       std::asin(std::max(-0.99999, std::min(0.99999, x[1]))));
        });
}

template void Glavumoam3::processSamples<float>(float**, float**, int32);
template void Glavumoam3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glavumoam3, kFilterCategory, 262, false, "Glavumoam3 is for new tone colors.",
                      "2025-03-30", {"Latest"})
} // namespace taviromnivar::Glavumoam3
