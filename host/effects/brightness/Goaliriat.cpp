/*
 * Low-passes both channels through five second-order sections in series, all tuned to 20 kHz and
 * differing only in Q. The designs are constant, while the stages are members whose state carries
 * across blocks.
 */
#include "Goaliriat.h"

#include "SupersonicCascade.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::Goaliriat
{
TAVIR_REGISTER_EFFECT(Goaliriat, brightness::kBrightnessCategory, 83, true,
                      "Goaliriat is a very clean, plain, high quality supersonic filter, for using inside "
                      "digital mixes.",
                      "2022-11-21", {"Latest"})

namespace
{
// The section Q values of a tenth-order Butterworth low-pass, lowest first.
constexpr std::array<brightness::SectionDesign, 5> kSections = {{{20000.0, 0.50623256},
                                                                 {20000.0, 0.56116312},
                                                                 {20000.0, 0.70710678},
                                                                 {20000.0, 1.10134463},
                                                                 {20000.0, 3.19622661}}};
} // namespace

template <typename T> void Goaliriat::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A second-order low-pass has a gain equal to its Q at its cutoff, so the five multiply to
    // about 0.707 at 20 kHz, the usual 3 dB point. Changing or dropping one Q bends the whole
    // response.
    brightness::runLowpassCascade<T>(stages, kSections, sampleRate, inputs, outputs, sampleFrames,
                                     ditherSeedL, ditherSeedR, kStandardFrame);
}

template void Goaliriat::processSamples<float>(float**, float**, int32);
template void Goaliriat::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Goaliriat
