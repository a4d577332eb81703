/*
 * Hands the whole block to a shared low-pass cascade, giving it a fixed table of sections and the
 * filter memory held in the object, so the filtering runs on from one block to the next.
 */
#include "Nitutwarv.h"

#include "SupersonicCascade.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Nitutwarv
{
TAVIR_REGISTER_EFFECT(Nitutwarv, brightness::kBrightnessCategory, 81, true,
                      "Nitutwarv is Goaliriat, but steeper and higher cutoff.", "2022-11-21", {"Latest"})

namespace
{
// All sections share one cutoff and differ only in Q; entry i belongs to stages[i], so both arrays
// need the same length and order. At 44.1 kHz the cutoff becomes 0.49 * 44100 = 21609 Hz, at 96
// kHz it stays 25000.
constexpr std::array<brightness::SectionDesign, 7> kSections = {{{25000.0, 4.46570214},
                                                                 {25000.0, 1.51387132},
                                                                 {25000.0, 0.93979296},
                                                                 {25000.0, 0.70710678},
                                                                 {25000.0, 0.59051105},
                                                                 {25000.0, 0.52972649},
                                                                 {25000.0, 0.50316379}}};
} // namespace

template <typename T> void Nitutwarv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The double operation keeps its seeds: near silence is replaced by one constant.
    inWideLanesWherePresent(
        [&]
        {
            brightness::runLowpassCascade<T>(stages, kSections, sampleRate, inputs, outputs, sampleFrames,
                                             ditherSeedL, ditherSeedR, kDoubleHoldsSeedsFrame);
        });
}

// The template's body is visible only here, so both sample types are instantiated for callers
// elsewhere.
template void Nitutwarv::processSamples<float>(float**, float**, int32);
template void Nitutwarv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Nitutwarv
