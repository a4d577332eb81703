#include "DruskBT.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DruskBT
{
using namespace equalisers;

template <typename T> void DruskBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    bands.highGain = graphicGain(param[kHigh]);
    for (int i = 0; i < 5; ++i) bands.bandGain[i] = graphicGain(param[kHMid + i]);
    bands.setCoefficients(sampleRate, {0.85, 1.9, 4.1, 6.2, 7.7});

    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* left, double* right, int32 count) { bands.runFrames(left, right, count); },
        kStandardFrame);
}

template void DruskBT::processSamples<float>(float**, float**, int32);
template void DruskBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(DruskBT, kFilterCategory, 246, true, "DruskBT is a six-band Drusk-based graphic EQ.",
                      "2025-10-04", {"Recommended", "Latest"})
} // namespace taviromnivar::DruskBT
