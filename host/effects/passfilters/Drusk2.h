// The level-and-slope low-pass cascade with a gliding cutoff and mix and a coefficient
// that follows the signal, so positive and negative excursions are smoothed unequally.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::Drusk2
{
using namespace passfilters;

enum
{
    kFreq,
    kNonLin,
    kPoles,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 1.0f),
    numberParam("NonLin", "", 0.5f),
    numberParam("Poles", "", 0.5f),
    numberParam("Inv/Wet", "", 1.0f),
};

inline constexpr int kStages = 16;

class Drusk2 : public EffectFrame<Drusk2, kParams>
{
public:
    static constexpr const char* effectName = "Drusk2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // Entry 4s: the left level of stage s, then the left slope, the right level, the right slope.
    double stageState[kStages * 4] = {};
    SmoothingPair freqPair{0.5, 0.5};
    SmoothingPair nonLinPair;
    SmoothingPair wetPair{0.5, 0.5};
};

template <typename T> void Drusk2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    freqPair.shift(std::max(std::pow(static_cast<double>(param[kFreq]), 2.0), 0.0001));
    nonLinPair.shift(std::pow(static_cast<double>(param[kNonLin]), 2.0));
    const double stageLimit = std::pow(static_cast<double>(param[kPoles]), 3.0) * 64.0;
    wetPair.shift(param[kInvWet]);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            const double cutoff = freqPair.at(framesLeft, sampleFrames);
            const double bend = nonLinPair.at(framesLeft, sampleFrames);
            const double wet = wetPair.at(framesLeft, sampleFrames) * 2.0;
            const double wetGain = wet - 1.0;
            const double dryGain = std::min(1.0, 2.0 - wet);
            double xL = sampleL;
            double xR = sampleR;
            // A typed "Poles" above 1 runs no more stages than are kept.
            for (int k = 0; k < kStages * 4 && stageLimit > k; k += 4)
            {
                for (int channel = 0; channel < 2; ++channel)
                {
                    double& x = channel == 0 ? xL : xR;
                    double& level = stageState[k + channel * 2];
                    double& slope = stageState[k + channel * 2 + 1];
                    const double c = std::min(1.0, std::fabs((bend * x + 1.0) * cutoff));
                    const double newSlope = ((x - level) + slope) * c * 0.5;
                    const double newLevel = (level + slope) * (1.0 - c) + c * x;
                    level = newLevel;
                    slope = newSlope;
                    x = newLevel;
                }
            }
            sampleL = sampleL * dryGain + xL * wetGain;
            sampleR = sampleR * dryGain + xR * wetGain;
        },
        kSilencingFrame);
}
} // namespace taviromnivar::Drusk2
