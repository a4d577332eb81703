/*
 * Reads the four controls once per call, so a change takes effect at the next call, and hands the
 * settings and the delay network to runNetworkEffect for the whole block.
 */
#include "Poamoark.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Poamoark
{
template <typename T> void Poamoark::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    network.selectPreset(presetNumber(static_cast<double>(param[kSelect])));
    const double overallscale = overallScale(sampleRate);
    const double feedbackGain = easedShare(static_cast<double>(param[kRegen])) * kFeedbackScale;
    // The exponent bends the control: 0.5 with an overall scale of 2 gives 0.25, while 0 and 1
    // stay put.
    const NetworkRate rate = networkRate(std::pow(static_cast<double>(param[kSpeed]), overallscale));
    const double wet = easedShare(static_cast<double>(param[kDryWet]));
    runNetworkEffect<T>(network, inputs, outputs, sampleFrames, rate, feedbackGain, kOutputScale, wet,
                        ditherSeedL, ditherSeedR);
}

template void Poamoark::processSamples<float>(float**, float**, int32);
template void Poamoark::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Poamoark, kUnclassifiedCategory, -1, false, "", "2026-10-17", {})
} // namespace taviromnivar::Poamoark
