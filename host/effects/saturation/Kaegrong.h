// The angry distortion: after a highpass, each channel is limited to full scale and
// bent by a cubic stage as many times as the amount asks, ending with a partial stage.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::Kaegrong
{
inline constexpr EffectParam kParams[] = {
    numberParam(
        "Kaegrong", "%", 0.0f, [](double v) { return v * 100.0; }, [](double x) { return x / 100.0; }),
    numberParam("Highpass", " ", 0.0f),
    numberParam("Out Level", " ", 1.0f),
    numberParam("Dry/Wet", " ", 1.0f),
};

class Kaegrong : public EffectFrame<Kaegrong, kParams>
{
public:
    static constexpr const char* effectName = "Kaegrong";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const double doubled = static_cast<double>(param[kKaegrong]) * 2.0;
        const double amount = doubled * doubled;
        const double iirAmount =
            highpassAmount(static_cast<double>(param[kHighpass]), overallScale(sampleRate));
        const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(iirAmount, sampleRate);
        const double outLevel = static_cast<double>(param[kOutLevel]);
        const double dryWet = static_cast<double>(param[kDryWet]);

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& sampleL, double& sampleR)
                         {
                             const double dryL = sampleL;
                             const double dryR = sampleR;
                             highpass.apply(sampleL, sampleR, iirAmount, release);
                             highpass.toggle();
                             sampleL = std::max(-1.0, std::min(1.0, sampleL));
                             sampleR = std::max(-1.0, std::min(1.0, sampleR));
                             double count = amount;
                             for (int n = 0; count > 0.6 && n < kMostStages; ++n)
                             {
                                 count -= 0.6;
                                 sampleL = cubicStage(sampleL, 0.6, 1.6);
                                 sampleR = cubicStage(sampleR, 0.6, 1.6);
                             }
                             sampleL = cubicStage(sampleL, count, count + 1.0);
                             sampleR = cubicStage(sampleR, count, count + 1.0);
                             levelThenBlend(sampleL, sampleR, dryL, dryR, outLevel, dryWet);
                         });
    }

protected:
    enum
    {
        kKaegrong,
        kHighpass,
        kOutLevel,
        kDryWet,
        kParamCount
    };

    saturation::AlternatingHighpass highpass;
};
} // namespace taviromnivar::Kaegrong
