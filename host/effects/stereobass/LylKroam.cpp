/*
 * Low-passes the difference of the two channels and leaves their sum alone, with one coefficient
 * worked out per block and the filter state carried in a member.
 */
#include "LylKroam.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LylKroam
{
TAVIR_REGISTER_EFFECT(LylKroam, stereobass::kStereoCategory, 396, false,
                      "LylKroam is like Gaesvour, but a lowpass on the side channel. Treble-centerer.",
                      "2022-11-21", {"Latest"})

template <typename T> void LylKroam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Cutoff 0.5 gives 0.125 over the rate scale; at the default 0 a filter still at rest adds no
    // side, so both outputs are (left + right) / 2.
    const double amount = stereobass::sideFilterAmount(param[kCutoff], sampleRate);
    const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(amount, sampleRate);
    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right) {
                                     stereobass::sideOnePoleFrame(left, right, sideFilter, amount, release,
                                                                  stereobass::SideKeep::Low);
                                 });
}

template void LylKroam::processSamples<float>(float**, float**, int32);
template void LylKroam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LylKroam
