/*
 * Passes each stereo frame through a timer that is given mono as the alternative to the stereo
 * signal.
 */
#include "BBTulFeiskial.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::BBTulFeiskial
{
TAVIR_REGISTER_EFFECT(BBTulFeiskial, stereobass::kStereoCategory, 394, false,
                      "BBTulFeiskial is a utility that swaps stereo with mono every few (1-10) minutes.",
                      "2023-12-09", {"Latest"})

template <typename T> void BBTulFeiskial::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The control and sample rate are read once here, before the first frame, so a changed setting
    // takes hold at the next block.
    timer.startBlock(param[kMinutes], sampleRate);
    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right) { timer.frame(left, right, stereobass::Alternative::Mono); },
        stereobass::kBareFrame);
}

template void BBTulFeiskial::processSamples<float>(float**, float**, int32);
template void BBTulFeiskial::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BBTulFeiskial
