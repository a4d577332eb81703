// A slightly dark distortion with five curves to choose from, between input and output
// gains, inside chains of two-point averages that grow with the sample rate.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::Skysnelym
{
inline double shownDb(double v)
{
    return (v - 0.5) * 24.0;
}
inline double storedDb(double x)
{
    return x / 24.0 + 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Input", "dB", 0.5f, shownDb, storedDb),
    modeParam("Mode", 0.5f, saturation::kShapeModes, saturation::kShapeModeMultiplier),
    numberParam("Output", "dB", 0.5f, shownDb, storedDb),
    numberParam("Dry/Wet", "", 1.0f),
};

class Skysnelym : public EffectFrame<Skysnelym, kParams>
{
public:
    static constexpr const char* effectName = "Skysnelym";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const int stages = clampedIndex(static_cast<double>(sampleRate) / 25000.0, 0, kAverageSlots - 1);
        const int postStages = stages / 2 > 1 ? stages / 2 - 1 : 0;
        const double inGain = dbToGain(shownDb(static_cast<double>(param[kInput])));
        const double outGain = dbToGain(shownDb(static_cast<double>(param[kOutput])));
        const int mode = modeIndex(param[kMode], kShapeModeMultiplier);
        const double wet = static_cast<double>(param[kDryWet]);

        const auto channel = [&](double x, double* preAverage, double* postAverage)
        {
            const double dry = x;
            x *= inGain;
            for (int i = 0; i < stages; ++i)
            {
                const double old = preAverage[i];
                preAverage[i] = x;
                x = (x + old) * 0.5;
            }
            x = shapeByMode(x, mode, 1.5);
            for (int i = 1; i <= postStages; ++i)
            {
                const double old = postAverage[i];
                postAverage[i] = x;
                x = (x + old) * 0.5;
            }
            if (outGain != 1.0) x *= outGain;
            if (wet != 1.0) x = dry * (1.0 - wet) + x * wet;
            return x;
        };

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& sampleL, double& sampleR)
                         {
                             sampleL = channel(sampleL, preAverageL, postAverageL);
                             sampleR = channel(sampleR, preAverageR, postAverageR);
                         });
    }

protected:
    enum
    {
        kInput,
        kMode,
        kOutput,
        kDryWet,
        kParamCount
    };
    static constexpr int kAverageSlots = 9;

    double preAverageL[kAverageSlots] = {};
    double postAverageL[kAverageSlots] = {};
    double preAverageR[kAverageSlots] = {};
    double postAverageR[kAverageSlots] = {};
};
} // namespace taviromnivar::Skysnelym
