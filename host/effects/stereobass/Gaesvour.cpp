/*
 * High-passes the side signal frame by frame, with a coefficient fixed for the block and one
 * filter memory kept in the object between blocks.
 */
#include "Gaesvour.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Gaesvour
{
TAVIR_REGISTER_EFFECT(Gaesvour, stereobass::kStereoCategory, 395, false,
                      "Gaesvour is a simple utility plugin, a highpass on the side channel. Mono-maker.",
                      "2022-11-21", {"Latest"})

template <typename T> void Gaesvour::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double amount = stereobass::sideFilterAmount(param[kCutoff], sampleRate);
    // Built from amount, so it must be computed after it and again whenever the cutoff or sample
    // rate changes.
    const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(amount, sampleRate);
    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right) {
                                     // One sideFilter serves both channels because the side is a
                                     // single signal; High selects what remains above the
                                     // low-pass.
                                     stereobass::sideOnePoleFrame(left, right, sideFilter, amount, release,
                                                                  stereobass::SideKeep::High);
                                 });
}

template void Gaesvour::processSamples<float>(float**, float**, int32);
template void Gaesvour::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Gaesvour
