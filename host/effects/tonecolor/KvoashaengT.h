// The experimental console channel generation: the high-pass takes away only part of
// its low-pass state after a small curvature correction, the saturator's sines come
// from a fixed power series, two chains of successive differences scale the signal by
// the second to fourth differences of what a stage takes away, and the right seed is
// kept away from the left one.
#pragma once

#include "ConsoleChannel.h"

#include <cmath>

namespace taviromnivar::KvoashaengT
{
using namespace tonecolor;

inline constexpr auto kParams = consoleChannelParams<5, 200, true>();

// The odd power series of the sine through the 21st power, summed from left to right.
inline double taylorSin(double z)
{
    constexpr double c[] = {0.16666666666666666,    0.008333333333333333,   0.0001984126984126984,
                            2.7557319223985893e-06, 2.505210838544172e-08,  1.6059043836821613e-10,
                            7.647163731819816e-13,  2.8114572543455206e-15, 8.22063524662433e-18,
                            1.957294106339126e-20};
    const double z2 = z * z;
    double power = z;
    double sum = z;
    double sign = -1.0;
    for (const double coefficient : c)
    {
        power = power * z2;
        sum = sign < 0.0 ? sum - coefficient * power : sum + coefficient * power;
        sign = -sign;
    }
    return sum;
}

// Feeds v into the chain of successive differences q[0..3] and returns the factor made
// from the second, third and fourth differences; 1 for a steady v.
inline double chainFactor(double (&q)[4], double v)
{
    const double d1 = q[0] - v;
    const double d2 = q[1] - d1;
    const double d3 = q[2] - d2;
    const double d4 = q[3] - d3;
    q[0] = v;
    q[1] = d1;
    q[2] = d2;
    q[3] = d3;
    for (double& entry : q) keepFinite(entry);
    return (0.0618 * std::fabs(d2) + 1.0) - 0.05982 * std::fabs(d3) + 0.0206 * std::fabs(d4);
}

inline constexpr double kStateShare = 0.96;
inline constexpr double kStateTaken = 0.92;
inline constexpr double kCurvature = -0.166666666666666;

class KvoashaengT : public EffectFrame<KvoashaengT, kParams>
{
public:
    static constexpr const char* effectName = "KvoashaengT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const int type = consoleTypeIndex(param[kConsoleType], 5);
        const ConsoleType& row = kConsoleTypes[type >= 1 && type <= 4 ? type : 0];
        const double iir = row.iirAmount / scale;
        const double th = row.threshold;
        const BlendAmounts blend = blendAmounts(param[kDrive]);
        const float output = param[kOutput];

        auto highpass = [&](double x, double& s, double(&chain)[4])
        {
            const double m = std::fabs(2.0 - (x + blend.levelSpan) / blend.levelSpan);
            s = (1.0 - m * iir) * s + iir * x * m;
            keepFinite(s);
            if (std::fabs(s) > kFlushLevel)
            {
                const double w = s * kStateShare;
                const double a = w * x;
                const double a2 = a * a;
                const double t = std::fma(a2 * kCurvature, a2, a);
                const double r = t / w;
                x = r * chainFactor(chain, x - r);
            }
            return x - kStateTaken * s;
        };
        auto saturate = [&](double x, double(&chain)[4])
        {
            const double curve = blendedSaturate(x, blend.curveAmount, blend.sineAmount, taylorSin);
            return curve * chainFactor(chain, x - curve);
        };

        processFrames<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& left, double& right)
            {
                left = highpass(left, flip ? iirSampleLA : iirSampleLB, flip ? hpChainLA : hpChainLB);
                right = highpass(right, flip ? iirSampleRA : iirSampleRB, flip ? hpChainRA : hpChainRB);
                left = saturate(left, satChainL);
                right = saturate(right, satChainR);
                left = predictiveSlewClip(left, lastSampleL, lastSampleL2, lastSampleL3, th);
                right = predictiveSlewClip(right, lastSampleR, lastSampleR2, lastSampleR3, th);
                flip = !flip;
                applyOutputLevel(left, right, output);
            },
            kSpreadFineFrame);
    }

    double iirSampleLA = 0.0;
    double iirSampleRA = 0.0;
    double iirSampleLB = 0.0;
    double iirSampleRB = 0.0;
    double lastSampleL = 0.0;
    double lastSampleL2 = 0.0;
    double lastSampleL3 = 0.0;
    double lastSampleR = 0.0;
    double lastSampleR2 = 0.0;
    double lastSampleR3 = 0.0;
    bool flip = false;
    double satChainL[4] = {};
    double satChainR[4] = {};
    double hpChainLA[4] = {};
    double hpChainLB[4] = {};
    double hpChainRA[4] = {};
    double hpChainRB[4] = {};
};
} // namespace taviromnivar::KvoashaengT
