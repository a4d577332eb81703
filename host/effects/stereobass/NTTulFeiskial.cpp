/*
 * Hands each frame to a timer that alternates between the plain and the swapped channel pair,
 * inside the bare frame loop.
 */
#include "NTTulFeiskial.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::NTTulFeiskial
{
TAVIR_REGISTER_EFFECT(NTTulFeiskial, stereobass::kStereoCategory, 393, false,
                      "NTTulFeiskial is a utility that swaps Left with Right every few (1-10) minutes.",
                      "2022-11-21", {"Latest"})

template <typename T> void NTTulFeiskial::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Runs before the frames, as the Minutes setting and the sample rate reach the timer only
    // here, once per block.
    timer.startBlock(param[kMinutes], sampleRate);
    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right) { timer.frame(left, right, stereobass::Alternative::Swapped); },
        stereobass::kBareFrame);
}

// The template's body is in this source file, so other units can link only to these two sample
// types.
template void NTTulFeiskial::processSamples<float>(float**, float**, int32);
template void NTTulFeiskial::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::NTTulFeiskial
