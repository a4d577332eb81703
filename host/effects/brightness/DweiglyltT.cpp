/*
 * Runs one low-pass section whose Q is picked from a table by the "Q" control, with the cutoff
 * worked out from 21 kHz and the current rate on each call. The section lives in a member, so its
 * state carries from block to block.
 */
#include "DweiglyltT.h"

#include "SupersonicSection.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::DweiglyltT
{
TAVIR_REGISTER_EFFECT(DweiglyltT, brightness::kBrightnessCategory, 86, true,
                      "DweiglyltT is a method for rolling your own Griasox-type systems with total control "
                      "over your ultrasonic filtering.",
                      "2022-11-21", {"Latest"})

namespace
{
// "Reso A" to "Reso E": the section Q values of a tenth-order Butterworth, highest first.
constexpr double kResoQ[] = {3.19622661, 1.10134463, 0.70710678, 0.56116312, 0.50623256};
} // namespace

template <typename T> void DweiglyltT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The choice is matched to kResoQ by position, so the table must keep the order of kResoWords.
    brightness::runChosenSection<T>(stage, param[kQ], kResoQ,
                                    brightness::sectionFrequency(21000.0, sampleRate), inputs, outputs,
                                    sampleFrames, ditherSeedL, ditherSeedR, kStandardFrame);
}

template void DweiglyltT::processSamples<float>(float**, float**, int32);
template void DweiglyltT::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DweiglyltT
