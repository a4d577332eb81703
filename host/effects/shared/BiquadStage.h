// One second-order section for both channels: frequency as a fraction of the rate, Q,
// the coefficients (b1 and b2 fed back, subtracted) and a pair of states per channel.
#pragma once

#include "host/effects/shared/BiquadDesigns.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/StereoPair.h"

#include <cmath>

namespace taviromnivar
{
struct BiquadStage
{
    double frequency = 0.0;
    double q = 0.0;
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double left1 = 0.0;
    double left2 = 0.0;
    double right1 = 0.0;
    double right2 = 0.0;

    BiquadCoefficients coefficients() const { return {a0, a1, a2, b1, b2}; }
    void setCoefficients(const BiquadCoefficients& c)
    {
        a0 = c.a0;
        a1 = c.a1;
        a2 = c.a2;
        b1 = c.b1;
        b2 = c.b2;
    }

    // The bilinear band-pass with unit gain at its centre.
    void setBandPass(double fraction, double quality)
    {
        frequency = fraction;
        q = quality;
        setCoefficients(bilinearBandpass(bilinearK(frequency), q));
    }

    // One pass in transposed direct form II over the given pair of states.
    double pass(double x, double& s1, double& s2) const { return transposedStep(coefficients(), s1, s2, x); }
    double passLeft(double x) { return pass(x, left1, left2); }
    double passRight(double x) { return pass(x, right1, right2); }

    // A state that has gone undefined would leave the section's output undefined for ever.
    void clearIfNonFinite()
    {
        if (!std::isfinite(left1) || !std::isfinite(left2)) left1 = left2 = 0.0;
        if (!std::isfinite(right1) || !std::isfinite(right2)) right1 = right2 = 0.0;
    }
};

// Both channels of a BiquadStage side by side, one in each lane of a register pair, its
// states held there for a block: each lane steps as pass steps its channel.
struct PairedBiquadStage
{
    StereoPair a0, a1, a2, b1, b2, s1, s2;

    explicit PairedBiquadStage(const BiquadStage& s)
        : a0(splat<StereoPair>(s.a0)), a1(splat<StereoPair>(s.a1)), a2(splat<StereoPair>(s.a2)),
          b1(splat<StereoPair>(s.b1)), b2(splat<StereoPair>(s.b2)), s1(pairOf(s.left1, s.right1)),
          s2(pairOf(s.left2, s.right2))
    {
    }

    StereoPair pass(StereoPair x)
    {
        const StereoPair y = a0 * x + s1;
        s1 = a1 * x - b1 * y + s2;
        s2 = a2 * x - b2 * y;
        return y;
    }

    // BiquadStage::clearIfNonFinite lane by lane: a channel whose states are not both
    // finite starts again at zero. (A finite value minus itself is zero.)
    void clearIfNonFinite()
    {
        const auto undefined = (s1 - s1) + (s2 - s2) != splat<StereoPair>(0.0);
        if (anyLane(undefined)) [[unlikely]]
        {
            s1 = undefined ? splat<StereoPair>(0.0) : s1;
            s2 = undefined ? splat<StereoPair>(0.0) : s2;
        }
    }

    void storeTo(BiquadStage& s) const
    {
        s.left1 = s1[0];
        s.right1 = s1[1];
        s.left2 = s2[0];
        s.right2 = s2[1];
    }
};

// One second-order section for two channels in direct form I: it holds its coefficients
// and each channel's history of two inputs and two outputs.
struct BiquadStageDF1
{
    double frequency = 0.0;
    double q = 0.0;
    BiquadCoefficients c;
    // Per channel: previous input, the input before it, previous output, the one before.
    double history[2][4] = {};

    void set(double newFrequency, double newQ, const BiquadCoefficients& coefficients)
    {
        frequency = newFrequency;
        q = newQ;
        c = coefficients;
    }

    // One sample of one channel; the output is stored as it comes, unclamped.
    double step(int channel, double u) { return directStep(c, history[channel], u); }
};

// Both channels' histories of a direct-form-I section side by side, one in each lane of a
// register pair, held there for a block: each lane steps as directStep steps its channel.
struct PairedDF1History
{
    StereoPair x1, x2, y1, y2;

    explicit PairedDF1History(const BiquadStageDF1& stage)
        : x1(pairOf(stage.history[0][0], stage.history[1][0])),
          x2(pairOf(stage.history[0][1], stage.history[1][1])),
          y1(pairOf(stage.history[0][2], stage.history[1][2])),
          y2(pairOf(stage.history[0][3], stage.history[1][3]))
    {
    }

    StereoPair step(const BiquadCoefficients& c, StereoPair x)
    {
        const StereoPair y = c.a0 * x + c.a1 * x1 + c.a2 * x2 - c.b1 * y1 - c.b2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void storeTo(BiquadStageDF1& stage) const
    {
        const StereoPair* values[4] = {&x1, &x2, &y1, &y2};
        for (int i = 0; i < 4; ++i)
            for (int ch = 0; ch < 2; ++ch) stage.history[ch][i] = (*values[i])[ch];
    }
};
} // namespace taviromnivar
