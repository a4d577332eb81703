// A synthesiser-style low-pass: up to 32 resonant one-pole stages in series whose
// coefficient follows the level of the signal as "Hard" sets, with cutoff, hardness and
// resonance gliding across each block, and a sine on the way out.
#pragma once

#include "PassFilterFrame.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::DrenyxSnaedwult
{
using namespace passfilters;

enum
{
    kFreq,
    kHard,
    kReso,
    kPoles,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
    numberParam("Hard", "", 0.5f),
    numberParam("Reso", "", 0.0f),
    numberParam("Poles", "", 0.5f),
};

inline constexpr int kStateSize = 37;
// The most stages that run, whatever value "Poles" holds.
inline constexpr double kMostPoles = 32.0;

// One channel's stages.
struct Channel
{
    double poleState[kStateSize] = {};
    double poleFeed[kStateSize] = {};
};

class DrenyxSnaedwult : public EffectFrame<DrenyxSnaedwult, kParams>
{
public:
    static constexpr const char* effectName = "DrenyxSnaedwult";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // Both channels through the stages, side by side: each channel's stages wait on one
    // another, the two channels not.
    static void stages(Channel& cL, Channel& cR, double& xL, double& xR, double poleCount, double f, double h,
                       double r);

    SmoothingPair freqPair;
    SmoothingPair hardPair;
    SmoothingPair resoPair;
    Channel left;
    Channel right;
};

inline void DrenyxSnaedwult::stages(Channel& cL, Channel& cR, double& xL, double& xR, double poleCount,
                                    double f, double h, double r)
{
    const auto pole = [f, h, r](double& s, double& fb, double x)
    {
        const double coefficient = std::max(std::fabs(x) * h + f, 0.0);
        onePoleToward(fb, x - s, coefficient);
        const double e = (((1.0 - r) * coefficient + r) * (fb * coefficient) + s) * (1.0 - coefficient);
        x = x * coefficient + e;
        s = coefficient * x + e;
        return x;
    };
    double yL = xL;
    double yR = xR;
    for (int i = 0; i < poleCount; ++i)
    {
        yL = pole(cL.poleState[i], cL.poleFeed[i], yL);
        yR = pole(cR.poleState[i], cR.poleFeed[i], yR);
    }
    xL = yL;
    xR = yR;
}

template <typename T> void DrenyxSnaedwult::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    freqPair.shift(std::pow(static_cast<double>(param[kFreq]), overallScale(sampleRate) + 2.0));
    hardPair.shift(param[kHard]);
    resoPair.shift(std::min(static_cast<double>(param[kReso]) + freqPair.paramTo, 1.0));
    // A typed "Poles" above 1 would ask for more stages than are kept.
    const double poleCount = std::min(static_cast<double>(param[kPoles]) * 32.0, kMostPoles);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            const double f = freqPair.at(framesLeft, sampleFrames);
            const double h = hardPair.at(framesLeft, sampleFrames) - 0.5;
            const double r = resoPair.at(framesLeft, sampleFrames);
            stages(left, right, sampleL, sampleR, poleCount, f, h, r);
            sampleL = std::sin(sampleL);
            sampleR = std::sin(sampleR);
        },
        kSilencingFrame);
}
} // namespace taviromnivar::DrenyxSnaedwult
