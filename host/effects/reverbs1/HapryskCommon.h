// The sustaining network of the Haprysk reverbs: per channel, three low-pass stages
// around four parallel allpass diffusers that feed eight recirculating tank lines,
// coupled in two groups of four by a lossless matrix whose gain falls with level. Left
// and right share the lengths and positions but never exchange signal. The members of
// the series differ in what feeds the diffusers and the tank, which tank lines are
// damped, and how much of the tank recirculates.
#pragma once

#include "StereoLines.h"

#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/ReverbFrame.h"
#include "host/effects/shared/TransposedStateCarry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::haprysk
{
// One transposed-direct-form-II low-pass with both channels' states:
// frequency (a fraction of the sample rate), Q, a0, a1, a2, b1, b2, s1L, s2L, s1R, s2R.
struct BiquadStage
{
    enum
    {
        kFrequency,
        kQ,
        kA0,
        kA1,
        kA2,
        kB1,
        kB2,
        kS1L,
        kS2L,
        kS1R,
        kS2R,
        kSize
    };
    double v[kSize] = {};

    // A new cutoff or Q carries both channels' states to the new section, so that a jump
    // of Filter is heard as a move rather than as the old states read by the new section.
    void setLowpass(double frequency, double q, double k)
    {
        v[kFrequency] = frequency;
        v[kQ] = q;
        const BiquadCoefficients before = BiquadCoefficients::from(&v[kA0]);
        const BiquadCoefficients after = bilinearLowpass(k, q);
        carryTransposedState(before, after, v[kS1L], v[kS2L]);
        carryTransposedState(before, after, v[kS1R], v[kS2R]);
        after.storeTo(&v[kA0]);
    }

    double filter(double x, double& s1, double& s2) const
    {
        return transposedStep(BiquadCoefficients::from(&v[kA0]), s1, s2, x);
    }
    double left(double x) { return filter(x, v[kS1L], v[kS2L]); }
    double right(double x) { return filter(x, v[kS1R], v[kS2R]); }
};

inline constexpr int kTankLines = 8;
inline constexpr int kDiffusers = 4;
inline constexpr double kTankPrimes[kTankLines] = {79, 73, 71, 67, 61, 59, 53, 47};
inline constexpr double kDiffuserPrimes[kDiffusers] = {43, 41, 37, 31};

// A bilinear low-pass turns unstable once its cutoff passes half the sample rate, which
// a 10 kHz cutoff does below 20 kHz: the cutoff is held just below it there.
inline constexpr double kHighestFrequency = 0.49;

// Once per processing call: how the network of one member is set up and fed.
struct Settings
{
    double damping = 0.0;       // share of the next slot in an interpolated tank read
    double diffuserInput = 1.0; // gain of the filtered input into the diffusers
    double allpass = 1.0;       // share of the diffusers against the dry sample
    double feedbackScale = 1.0; // gain of the recirculation
    double wet = 1.0;
    const int* tankSource = nullptr;    // the diffuser that feeds each tank line
    const bool* interpolated = nullptr; // the tank lines read between two slots
};

class Network
{
public:
    // The three stages share one frequency; Filter sets it and the middle stage's Q.
    void setFilters(double filter, float sampleRate);
    void setLengths(double sizeFactor);
    void frame(double& sampleL, double& sampleR, const Settings& settings);

protected:
    // Above a level of 0.4 the gain falls by 0.2 a unit, through 0 at 2.9. Past 5.4 it
    // would fall below -0.5, where the coupling (an orthogonal matrix at a gain of 0.5)
    // starts to gain energy: a tank filled far beyond full scale then grew until it was
    // no longer finite. It is held at -0.5 there, so the loop never gains.
    static double levelGain(double v)
    {
        const double magnitude = std::fabs(v);
        return magnitude <= 0.4 ? 0.5 : std::max(-0.5, 0.5 - (0.2 * (magnitude - 0.4)));
    }

    BiquadStage biquadA;
    BiquadStage biquadB;
    BiquadStage biquadC;

    reverbs1::StereoLine<8111> tank1;
    reverbs1::StereoLine<7511> tank2;
    reverbs1::StereoLine<7311> tank3;
    reverbs1::StereoLine<6911> tank4;
    reverbs1::StereoLine<6311> tank5;
    reverbs1::StereoLine<6111> tank6;
    reverbs1::StereoLine<5511> tank7;
    reverbs1::StereoLine<4911> tank8;
    reverbs1::StereoLine<4511> diffuser1;
    reverbs1::StereoLine<4311> diffuser2;
    reverbs1::StereoLine<3911> diffuser3;
    reverbs1::StereoLine<3311> diffuser4;

    // Left tank lines 1 to 8, then the right ones.
    double tankFeedback[2 * kTankLines] = {};
};
} // namespace taviromnivar::haprysk
