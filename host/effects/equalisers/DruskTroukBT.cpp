#include "DruskTroukBT.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DruskTroukBT
{
using namespace equalisers;

template <typename T> void DruskTroukBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    bands.highGain = graphicGain(param[kHigh]);
    for (int i = 0; i < 3; ++i) bands.bandGain[i] = graphicGain(param[kHMid + i]);
    bands.setCoefficients(sampleRate, {0.85, 4.1, 7.1});

    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* left, double* right, int32 count) { bands.runFrames(left, right, count); },
        kSpreadFineFrame);
}

template void DruskTroukBT::processSamples<float>(float**, float**, int32);
template void DruskTroukBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(DruskTroukBT, kFilterCategory, 247, true,
                      "DruskTroukBT is a four-band Drusk-based graphic EQ.", "2026-05-09",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::DruskTroukBT
