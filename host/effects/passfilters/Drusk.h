// A low-pass cascade of level-and-slope stages stepped in octaves, mixed against the dry
// signal so that it works as a high-pass/low-pass shelf.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::Drusk
{
using namespace passfilters;

enum
{
    kBitFreq,
    kPoles,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("bitFreq", "", 1.0f),
    numberParam("Poles", "", 0.5f),
    numberParam("Inv/Wet", "", 1.0f),
};

inline constexpr int kStages = 10;

class Drusk : public EffectFrame<Drusk, kParams>
{
public:
    static constexpr const char* effectName = "Drusk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // Entry 4s: the left level of stage s, then the left slope, the right level, the right slope.
    double stageState[kStages * 4] = {};
};

// The cutoff coefficient of an octave: a halving per octave from 1 at octave 0.
inline double octaveCoefficient(int32 octave)
{
    return octave >= 1 && octave <= 16 ? std::ldexp(1.0, -octave) : 1.0;
}

template <typename T> void Drusk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 rateSteps = std::clamp(floorToInt(static_cast<double>(sampleRate) * kRateReference), 1, 3);
    const int32 octave = truncateToInt(10.0 - static_cast<double>(param[kBitFreq]) * 10.0 + (rateSteps - 1));
    const double coefficient = octaveCoefficient(octave);
    const float stageLimit = param[kPoles] * 40.0f;
    const double invWet = param[kInvWet];
    const double wetGain = invWet * 2.0 - 1.0;
    const double dryGain = std::min(1.0, 2.0 - invWet * 2.0);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            double xL = sampleL;
            double xR = sampleR;
            // A typed "Poles" above 1 runs no more stages than are kept.
            for (int k = 0; k < kStages * 4 && stageLimit > static_cast<float>(k); k += 4)
            {
                for (int channel = 0; channel < 2; ++channel)
                {
                    double& x = channel == 0 ? xL : xR;
                    double& level = stageState[k + channel * 2];
                    double& slope = stageState[k + channel * 2 + 1];
                    const double newLevel = (level + slope) * (1.0 - coefficient) + x * coefficient;
                    const double newSlope = ((x - level) + slope) * coefficient * 0.5;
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
} // namespace taviromnivar::Drusk
