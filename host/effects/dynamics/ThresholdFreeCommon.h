// What the compressors without a threshold point share: gains that every sample nudges
// up or down by a sine of the level they produced, so loud passages pull the gain down
// and quiet ones let it rise again toward a ceiling.
#pragma once

#include "DynamicsFrame.h"
#include "host/LibraryMath.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dynamics
{
// The one gain both channels share: below 1/128 it is held there, above the ceiling it
// is used at the ceiling. Returns the gain the two samples are multiplied by.
inline double sharedCurveGain(double& curveGain, double& left, double& right, double ceiling)
{
    constexpr double kLeastGain = 0.0078125;
    double g = curveGain;
    if (g < kLeastGain)
    {
        curveGain = kLeastGain;
        g = kLeastGain;
    }
    if (g > ceiling) g = ceiling;
    const double hL = left * 0.5 * g;
    const double hR = right * 0.5 * g;
    const auto level = [](double h)
    {
        const double s = std::fabs(4.0 * h);
        return s > 1.0 ? 4.0 : s;
    };
    const double sL = level(hL);
    const double sR = level(hR);
    const double sineL = std::sin(sL);
    // Both channels at the same level (a centred sound, or one the other's negative) have
    // the same sine.
    const double sineR = sineSharingArgument(sR, sL, sineL);
    curveGain = g + hL * hL * hL * hL * sineL + hR * hR * hR * hR * sineR;
    left = 2.0 * hL;
    right = 2.0 * hR;
    return g;
}

// One gain stage of the piled compressors: the output, and the gain moved by the sine
// of the output's level (eight times harder downward), held at the ceiling.
inline double stageSineArgument(double y)
{
    return std::min(std::fabs(y) * 4.7, 4.7);
}

inline void stageGainMove(double& gain, double sine, double divisor, double ceiling)
{
    double s = sine;
    if (s < 0.0) s *= 8.0;
    gain = gain + std::max(-4.2, s) / divisor;
    if (gain > ceiling) gain = ceiling;
}

inline double stageGainStep(double x, double& gain, double divisor, double ceiling)
{
    const double y = x * gain;
    stageGainMove(gain, std::sin(stageSineArgument(y)), divisor, ceiling);
    return y;
}

// The same stage of both channels: the right one's sine is the left one's where both
// outputs give the same argument (a centred sound, or one the other's negative, with the
// same gain).
inline void stageGainStepBoth(double& left, double& right, double& gainL, double& gainR, double divisor,
                              double ceiling)
{
    const double yL = left * gainL;
    const double yR = right * gainR;
    const double argumentL = stageSineArgument(yL);
    const double sineL = std::sin(argumentL);
    const double sineR = sineSharingArgument(stageSineArgument(yR), argumentL, sineL);
    stageGainMove(gainL, sineL, divisor, ceiling);
    stageGainMove(gainR, sineR, divisor, ceiling);
    left = yL;
    right = yR;
}

// The five divisors of a pile of stages, the first (slowest) first.
struct StageDivisors
{
    double d[5];
};

inline StageDivisors pileDivisors(double last)
{
    StageDivisors s{};
    s.d[4] = last;
    s.d[3] = s.d[4] * 1.4;
    s.d[2] = s.d[3] * 1.5;
    s.d[1] = s.d[2] * 1.6;
    s.d[0] = s.d[1] * 1.7;
    return s;
}
} // namespace taviromnivar::dynamics
