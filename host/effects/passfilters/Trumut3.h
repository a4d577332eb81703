// A three-stage distance effect: each stage averages its scaled input more strongly the
// faster it changes, then reads its clipped result back from a short ring, later the
// louder the material, so loud sound smears and softens as if heard from far away.
#pragma once

#include "PassFilterFrame.h"
#include "host/effects/shared/HeldScale.h"

namespace taviromnivar::Trumut3
{
using namespace passfilters;

enum
{
    kDistance,
    kTopDb,
    kDryWet,
    kParamCount
};

inline double milesDisplay(double v)
{
    return v * 10.0;
}
inline double milesFromText(double x)
{
    return x / 10.0;
}
inline double topDisplay(double v)
{
    return v * 70.0 + 70.0;
}
inline double topFromText(double x)
{
    return (x - 70.0) / 70.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Distance", "miles", 0.5f, milesDisplay, milesFromText),
    numberParam("Top dB", "dB", 0.5f, topDisplay, topFromText),
    numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int kStages = 3;
inline constexpr int kRing = 90;
inline constexpr double kClip = 0.222;

// One channel's three stages.
struct Channel
{
    double stageStep[kStages] = {};
    double stageResult[kStages] = {};
    double stageInput[kStages] = {};
    double delayRing[kStages][kRing] = {};
    double ringLevel[kStages] = {};
    int32 ringPos[kStages] = {1, 1, 1};
};

class Trumut3 : public EffectFrame<Trumut3, kParams>
{
public:
    static constexpr const char* effectName = "Trumut3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Settings
    {
        double reach, correctedReach, levelScale, halfReach;
    };
    // The three stages of one channel on its guarded input; the wet value.
    static double distant(Channel& c, double x, const Settings& s);

    Channel left;
    Channel right;
    HeldScale ringScale; // the level scale the rings were written at
};

template <typename T> void Trumut3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double distance = param[kDistance];
    const double topGain = std::pow(10.0, (static_cast<double>(param[kTopDb]) * 70.0 + 70.0) / 20.0);
    Settings s{};
    s.reach = (distance * 100.0 + 0.5) * scale;
    s.correctedReach = (1.0 - distance * 0.333) * s.reach;
    s.levelScale = topGain * 7.5e-8 * scale;
    s.halfReach = s.reach * 0.5;
    const double wet = param[kDryWet];
    // A new "Top dB" scales what is written from here on; what the rings hold leaves at the
    // level it came in at, within the clip.
    const double ratio = ringScale.ratioTo(s.levelScale);
    if (ratio != 1.0)
        for (int i = 0; i < kStages; ++i)
        {
            carryScaled(left.delayRing[i], kRing, ratio, kClip);
            carryScaled(right.delayRing[i], kRing, ratio, kClip);
        }

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double wL = distant(left, sampleL, s);
            const double wR = distant(right, sampleR, s);
            if (wet < 1.0)
            {
                sampleL = (1.0 - wet) * sampleL + wL * wet;
                sampleR = (1.0 - wet) * sampleR + wR * wet;
            }
            else
            {
                sampleL = wL;
                sampleR = wR;
            }
        },
        kSilencingFrame);
}
} // namespace taviromnivar::Trumut3
