/*
 * Bends the signal through a sine, runs the shared tone filters on it and unbends it with an
 * arcsine, so the filters work on the saturated signal.
 */
#include "Glavumoam.h"

#include "host/TavirRegistry.h"
#include "host/effects/equalisers/ToneFramePairs.h"

namespace taviromnivar::Glavumoam
{
using namespace equalisers;

template <typename T> void Glavumoam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    filters.startBlock(decibelToneSetting(db15Shown(param[kTreble]), db15Shown(param[kBass]), sampleRate),
                       sampleFrames);
    const double outputFactor = std::pow(10.0, db15Shown(param[kOutput]) / 20.0);

    // The sines and arcsines stay per channel.
    runToneFramePairs(
        filters, inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            // The control's middle, 0.5, is 0 dB and a factor of exactly 1, which skips the
            // multiplication.
            if (outputFactor != 1.0) x *= outputFactor;
            x = pairOf(std::sin(x[0]), std::sin(x[1]));
        },
        [](StereoPair& x)
        {
            // A boost in the filters can push a sample past 1, where the arcsine has no real
            // value, so it is limited first.
            x = pairOf(std::asin(std::max(-1.0, std::min(1.0, x[0]))),
                       std::asin(std::max(-1.0, std::min(1.0, x[1]))));
        });
}

template void Glavumoam::processSamples<float>(float**, float**, int32);
template void Glavumoam::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glavumoam, kFilterCategory, 264, true, "Glavumoam is a killer general-purpose EQ.",
                      "2022-11-21", {})
} // namespace taviromnivar::Glavumoam
