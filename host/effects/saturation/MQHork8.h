// A stacked loudness clipper: the boost spread over up to six golden-ratio clip stages
// with slew limits, each one frame late, with modes that match the input level or
// output only what the first stage would clip.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::MQHork8
{
inline const char* const kModes[] = {"Normal",  "Atten", "Clips",   "Afterbr",
                                     "Explode", "Nuke",  "Apocaly", "Apothes"};

inline constexpr EffectParam kParams[] = {
    numberParam(
        "Boost", "dB", 0.0f, [](double v) { return v * 18.0; }, [](double x) { return x / 18.0; }),
    numberParam("Ceiling", "", 0.883f),
    modeParam("Mode", 0.0f, kModes),
};

class MQHork8 : public EffectFrame<MQHork8, kParams>
{
public:
    static constexpr const char* effectName = "MQHork8";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kCeiling,
        kMode,
        kParamCount
    };
    static constexpr int kStageSlots = 8;
    static constexpr int kMostRunStages = 6;

    saturation::ClipMemory stageL[kStageSlots];
    saturation::ClipMemory stageR[kStageSlots];
};

template <typename T> void MQHork8::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace saturation;
    const double inputGain = dbToGain(static_cast<double>(param[kBoost]) * 18.0);
    const double outScale = (static_cast<double>(param[kCeiling]) * 0.23594733 + 1.0) * 0.5;
    const int mode = modeIndex(param[kMode], 7.999);
    // Modes 0 to 2 run one stage, "Afterbr" two, up to six for "Apothes"; a mode value
    // beyond them runs no more stages than there are.
    const int stages = std::clamp(mode - 1, 1, kMostRunStages);
    const double stageGain = (inputGain - 1.0) / stages + 1.0;

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         sampleL *= kGolden;
                         sampleR *= kGolden;
                         double excessL = 0.0, excessR = 0.0;
                         for (int k = 0; k < stages; ++k)
                         {
                             if (stageGain != 1.0)
                             {
                                 sampleL *= stageGain;
                                 sampleR *= stageGain;
                             }
                             if (k == 0)
                             {
                                 excessL = std::max(0.0, std::fabs(sampleL) - kGolden);
                                 excessR = std::max(0.0, std::fabs(sampleR) - kGolden);
                             }
                             limitToFour(sampleL);
                             limitToFour(sampleR);
                             goldenSlewLimit(sampleL, stageL[k].previous);
                             goldenSlewLimit(sampleR, stageR[k].previous);
                             sampleL = clipStage(sampleL, stageL[k], kGoldenClip);
                             sampleR = clipStage(sampleR, stageR[k], kGoldenClip);
                         }
                         if (mode == 1)
                         {
                             sampleL /= stageGain;
                             sampleR /= stageGain;
                         }
                         else if (mode == 2)
                         {
                             sampleL = excessL;
                             sampleR = excessR;
                         }
                         sampleL *= outScale;
                         sampleR *= outScale;
                     });
}
} // namespace taviromnivar::MQHork8
