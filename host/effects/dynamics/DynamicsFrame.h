// What the dynamics processors (and the equalisers built the same way) share on top of
// the effect template: the per-frame loop with its guard, seed step and final dither,
// one second-order filter section in transposed direct form II, and the clipper that
// softens the entry into and the exit from clipping at the cost of one sample of delay.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/effects/shared/Blocks.h"
#include "host/FrameLoop.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::dynamics
{
// The sine of the last argument it was asked for, kept: a sine whose argument holds
// still (a control at a setting that leaves it constant) is called once, not every
// sample. The arguments are compared bit for bit, so a zero of the other sign or a
// different NaN is a new argument, and every result is the library's own.
struct HeldSine
{
    std::uint64_t argumentBits = 0; // +0, whose sine is +0
    double value = 0.0;

    double operator()(double x)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
        if (bits != argumentBits)
        {
            argumentBits = bits;
            value = std::sin(x);
        }
        return value;
    }
};

inline constexpr const char* kDynamicsCategory = "Dynamics";

using ::taviromnivar::kNoParams;

// The frame loop and its styles are the project's shared ones.
using ::taviromnivar::FinalDither;
using ::taviromnivar::finishFrame;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::kBareFrame;
using ::taviromnivar::kStandardFrame;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;

// One second-order section: frequency as a fraction of the rate, Q, the five
// coefficients, then two memories of the left and two of the right channel.
using BiquadStage = std::array<double, 11>;
enum BiquadSlot
{
    kBiqFreq,
    kBiqReso,
    kBiqA0,
    kBiqA1,
    kBiqA2,
    kBiqB1,
    kBiqB2,
    kBiqSL1,
    kBiqSL2,
    kBiqSR1,
    kBiqSR2,
};

// Sets a section to a lowpass at the given fraction of the rate; the memories are kept.
inline void setLowpass(BiquadStage& stage, double frequency, double q)
{
    stage[kBiqFreq] = frequency;
    stage[kBiqReso] = q;
    bilinearLowpass(bilinearK(frequency), q).storeTo(&stage[kBiqA0]);
}

// One sample of one channel (memories at first and first + 1) through the section.
inline double runBiquad(BiquadStage& stage, double x, int first)
{
    return transposedStep(&stage[kBiqA0], &stage[static_cast<std::size_t>(first)], x);
}

inline void runBiquadStereo(BiquadStage& stage, double& left, double& right)
{
    left = runBiquad(stage, left, kBiqSL1);
    right = runBiquad(stage, right, kBiqSR1);
}

// One channel of the corner-smoothing clipper: the held sample and whether the last
// sample went above or below the clipping level. The output is one sample late.
struct CornerClipper
{
    double heldSample = 0.0;
    bool clippedHigh = false;
    bool clippedLow = false;

    double process(double x)
    {
        constexpr double kLevel = 0.9549925859;
        constexpr double kNear = 0.2609148;
        constexpr double kFar = 0.7390851;
        constexpr double kEdge = 0.7058208;
        constexpr double kStep = 0.2491717;
        x = std::clamp(x, -4.0, 4.0);
        if (clippedHigh) heldSample = x < heldSample ? x * kNear + kEdge : heldSample * kFar + kStep;
        clippedHigh = false;
        if (x > kLevel)
        {
            clippedHigh = true;
            x = heldSample * kNear + kEdge;
        }
        if (clippedLow) heldSample = x > heldSample ? x * kNear - kEdge : heldSample * kFar - kStep;
        clippedLow = false;
        if (x < -kLevel)
        {
            clippedLow = true;
            x = heldSample * kNear - kEdge;
        }
        const double out = heldSample;
        heldSample = x;
        return out;
    }
};

// A time in samples that divides a coefficient: typed values far outside a control's
// range could bring it to zero or below, which would leave a state that never recovers.
inline double leastOneSample(double samples)
{
    return samples >= 1.0 ? samples : 1.0;
}

// A sample rounded to single precision and widened back. The compiler in use (GCC 12)
// drops this rounding when it vectorises two such conversions side by side, so the
// float goes through a volatile store that it must keep.
inline double singlePrecision(double x)
{
    volatile float rounded = static_cast<float>(x);
    return static_cast<double>(rounded);
}

// The displays of the trims and of the controls that run from -1 to 1 are the
// project's shared ones.
using ::taviromnivar::bipolarShown;
using ::taviromnivar::bipolarTyped;
using ::taviromnivar::trimDbShown;
using ::taviromnivar::trimDbTyped;

// The linear gain of a trim control.
inline double trimDbGain(double v)
{
    return std::pow(10.0, trimDbShown(v) / 20.0);
}

// x given the sign of y: negated unless y is above 0.
inline double signedLike(double magnitude, double y)
{
    return y > 0.0 ? magnitude : -magnitude;
}
} // namespace taviromnivar::dynamics
