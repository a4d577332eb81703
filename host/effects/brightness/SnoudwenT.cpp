#include "SnoudwenT.h"

#include "SupersonicSection.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::SnoudwenT
{
TAVIR_REGISTER_EFFECT(SnoudwenT, brightness::kBrightnessCategory, 82, true,
                      "SnoudwenT is like DweiglyltT but with seven stages instead of five.", "2022-11-21",
                      {"Latest"})

namespace
{
// "Reso A" to "Reso G": the section Q values of a fourteenth-order Butterworth, highest first.
constexpr double kResoQ[] = {4.46570214, 1.51387132, 0.93979296, 0.70710678,
                             0.59051105, 0.52972649, 0.50316379};
} // namespace

template <typename T> void SnoudwenT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The double operation keeps its seeds: near silence is replaced by one constant.
    brightness::runChosenSection<T>(stage, param[kQ], kResoQ,
                                    brightness::sectionFrequency(25000.0, sampleRate), inputs, outputs,
                                    sampleFrames, ditherSeedL, ditherSeedR, kDoubleHoldsSeedsFrame);
}

template void SnoudwenT::processSamples<float>(float**, float**, int32);
template void SnoudwenT::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SnoudwenT
