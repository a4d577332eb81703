#include "JaemoaltKwelm.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::JaemoaltKwelm
{
TAVIR_REGISTER_EFFECT(JaemoaltKwelm, brightness::kBrightnessCategory, 66, true,
                      "JaemoaltKwelm is a multistage slew clipper based on the Golden Ratio.", "2023-07-02",
                      {})

template <typename T> void JaemoaltKwelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    goldenLadder(slewLimit(param[kSlew], overallScale(sampleRate)),
                 [&](int stage, double t) { clipStages[stage][kThreshold] = t; });

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         for (auto& stage : clipStages)
                         {
                             const double t = stage[kThreshold];
                             sampleL = slewClipInTurn(sampleL, stage[kLastL], t);
                             stage[kLastL] = sampleL;
                             sampleR = slewClipInTurn(sampleR, stage[kLastR], t);
                             stage[kLastR] = sampleR;
                         }
                     });
}

template void JaemoaltKwelm::processSamples<float>(float**, float**, int32);
template void JaemoaltKwelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JaemoaltKwelm
