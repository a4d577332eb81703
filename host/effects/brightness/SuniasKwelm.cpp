#include "SuniasKwelm.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::SuniasKwelm
{
TAVIR_REGISTER_EFFECT(SuniasKwelm, brightness::kBrightnessCategory, 64, true,
                      "SuniasKwelm is the best easy-to-use slew clipper.", "2023-07-22", {})

namespace
{
constexpr brightness::StagePulls kPulls{0.156, 0.844, 0.2, 1.0, 0.8};
}

template <typename T> void SuniasKwelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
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
                             sampleL = predictiveStage(sampleL, stage[kLastL], stage[kPrevL], t, kPulls);
                             sampleR = predictiveStage(sampleR, stage[kLastR], stage[kPrevR], t, kPulls);
                         }
                     });
}

template void SuniasKwelm::processSamples<float>(float**, float**, int32);
template void SuniasKwelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SuniasKwelm
