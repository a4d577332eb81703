/*
 * Turns the three controls into network settings once per call and leaves the sample loop to
 * runNetworkEffect. The preset is selected first, so that the loop runs on the line lengths now
 * asked for.
 */
#include "GlaeflaelmBoboas.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GlaeflaelmBoboas
{
template <typename T> void GlaeflaelmBoboas::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    network.selectPreset(presetNumber(static_cast<double>(param[kSelect])));
    const double overallscale = overallScale(sampleRate);
    const double feedbackGain = easedShare(static_cast<double>(param[kReso])) * kFeedbackScale;
    // Doubling the overall scale halves this argument, from 1.0 to 0.5 for instance.
    const NetworkRate rate = networkRate(1.0 / overallscale);
    const double wet = easedShare(static_cast<double>(param[kDepth]));
    runNetworkEffect<T>(network, inputs, outputs, sampleFrames, rate, feedbackGain, kOutputScale, wet,
                        ditherSeedL, ditherSeedR);
}

template void GlaeflaelmBoboas::processSamples<float>(float**, float**, int32);
template void GlaeflaelmBoboas::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(GlaeflaelmBoboas, kUnclassifiedCategory, -1, false, "", "2026-10-17", {})
} // namespace taviromnivar::GlaeflaelmBoboas
