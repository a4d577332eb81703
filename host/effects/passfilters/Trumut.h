// A distance simulator: a slew-dependent level follower with a short averaging of its
// results, so that slowly changing sound passes and fast changes are smeared away, the
// more the farther the distance.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::Trumut
{
using namespace passfilters;

enum
{
    kTrumut,
    kDryWet,
    kParamCount
};

inline double milesDisplay(double v)
{
    return v * 2.0;
}
inline double milesFromText(double x)
{
    return x * 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Trumut", "miles", 0.0f, milesDisplay, milesFromText),
    numberParam("Dry/Wet", " ", 1.0f),
};

// Just below a quarter turn: a change this large or larger leaves the level in place.
inline constexpr double kQuarterTurn = 1.5707963267949;

// One channel's follower.
struct Follower
{
    double step = 0.0;
    double olderResult = 0.0;
    double lastResult = 0.0;
    double level = 0.0;
};

class Trumut : public EffectFrame<Trumut, kParams>
{
public:
    static constexpr const char* effectName = "Trumut";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Reach
    {
        double reach, thirdReach, halfReach, gainCorrection;
    };
    static double follow(Follower& f, double x, const Reach& r);

    Follower left;
    Follower right;
};

inline double Trumut::follow(Follower& f, double x, const Reach& r)
{
    const double newStep = x * r.reach - f.level;
    const double change = std::fabs(newStep - f.step);
    f.step = newStep;
    const double angle = std::min(change, kQuarterTurn);
    f.level += std::max(0.0, 1.0 - std::sin(angle)) * newStep;
    const double bias = change + r.halfReach;
    const double result =
        ((f.level / r.reach + r.thirdReach * f.olderResult) / (1.0 + r.thirdReach) + f.lastResult * bias) /
        (bias + 1.0);
    f.olderResult = f.lastResult;
    f.lastResult = result;
    return result * r.gainCorrection;
}

template <typename T> void Trumut::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A typed negative distance counts as none, so the reach never falls to zero.
    const double miles = std::max(0.0, static_cast<double>(param[kTrumut]) * 2.0);
    Reach r{};
    r.reach = (std::pow(miles, 3.0) * 12.0 + 0.6) * overallScale(sampleRate);
    r.thirdReach = r.reach / 3.0;
    r.halfReach = r.reach * 0.5;
    r.gainCorrection = 1.0 + r.reach / 6.0;
    const double wet = param[kDryWet];
    const double dry = 1.0 - wet;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double yL = follow(left, sampleL, r);
            const double yR = follow(right, sampleR, r);
            if (wet < 1.0)
            {
                sampleL = sampleL * dry + yL * wet;
                sampleR = sampleR * dry + yR * wet;
            }
            else
            {
                sampleL = yL;
                sampleR = yR;
            }
        },
        kSilencingFrame);
}
} // namespace taviromnivar::Trumut
