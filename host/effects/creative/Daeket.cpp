/*
 * Runs all the bands on every frame of both channels and adds their sum, scaled by the mix, to the
 * input.
 */
#include "Daeket.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Daeket
{
TAVIR_REGISTER_EFFECT(Daeket, creative::kEffectsCategory, 235, true,
                      "Daeket is electrifying fixed-frequency treble boosts.", "2022-11-21", {})

template <typename T> void Daeket::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const creative::DaeketGains gains(param, false);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            // One set of counters serves both channels, so it steps once per frame, around the two
            // calls; stepping it per channel would send left and right to different slots.
            creative::prepareDaeketCounters(counters, gains);
            const double sumL = creative::runDaeketBands(channelL, counters, gains, left);
            const double sumR = creative::runDaeketBands(channelR, counters, gains, right);
            creative::finishDaeketCounters(counters, gains);
            // With the control at 0.5 the mix is 0 and the input passes unchanged.
            left = sumL * gains.mix + left;
            right = sumR * gains.mix + right;
        },
        kSilencingFrame);
}

template void Daeket::processSamples<float>(float**, float**, int32);
template void Daeket::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Daeket
