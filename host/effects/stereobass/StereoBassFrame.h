// What the stereo and bass effects share, and what any effect built the same way may
// use: the per-frame loop with its denormal guard, seed steps and final dither (with
// the few ways an effect may leave parts of it out), one second-order filter section
// for both channels with its band-pass design, and the sign that flips at every upward
// zero crossing, which halves a signal's frequency.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace taviromnivar::stereobass
{
inline constexpr const char* kStereoCategory = "Stereo";
inline constexpr const char* kBassCategory = "Bass";

inline constexpr double kPi = 3.141592653589793;

// The parameter table of an effect without controls.
inline constexpr std::array<EffectParam, 0> kNoParams{};

// The frame loop and its styles are the project's shared ones.
using ::taviromnivar::FinalDither;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::kBareFrame;
using ::taviromnivar::kStandardFrame;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;

// One second-order section for both channels: frequency as a fraction of the rate, Q,
// the coefficients (b1 and b2 fed back, subtracted) and a pair of states per channel.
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

    // The bilinear band-pass with unit gain at its centre, the corner pre-warped by the
    // tangent; a1 stays as it is (0 unless set).
    void setBandPass(double fraction, double quality)
    {
        frequency = fraction;
        q = quality;
        const double k = std::tan(kPi * frequency);
        const double norm = 1.0 / (k / q + 1.0 + k * k);
        a0 = k / q * norm;
        a2 = -a0;
        b1 = 2.0 * (k * k - 1.0) * norm;
        b2 = (1.0 - k / q + k * k) * norm;
    }

    // One pass in transposed direct form II over the given pair of states.
    double pass(double x, double& s1, double& s2) const
    {
        const double y = a0 * x + s1;
        s1 = a1 * x - b1 * y + s2;
        s2 = a2 * x - b2 * y;
        return y;
    }
    double passLeft(double x) { return pass(x, left1, left2); }
    double passRight(double x) { return pass(x, right1, right2); }

    // A state that has gone undefined would leave the section's output undefined for ever.
    void clearIfNonFinite()
    {
        if (!std::isfinite(left1) || !std::isfinite(left2)) left1 = left2 = 0.0;
        if (!std::isfinite(right1) || !std::isfinite(right2)) right1 = right2 = 0.0;
    }
};

// The sign that inverts at every upward zero crossing of a signal: a value above 0
// that follows one or more values that were not above 0 inverts it.
struct OctaveDivider
{
    bool nonPositive = false;
    bool positive = false;

    void step(double x)
    {
        if (x > 0.0)
        {
            if (nonPositive) positive = !positive;
            nonPositive = false;
        }
        else
            nonPositive = true;
    }
};

// A level shown as 2v − 1 (−1 to 1, 0 at the centre) and typed back from it.
inline double bipolarDisplay(double v)
{
    return 2.0 * v - 1.0;
}
inline double bipolarFromText(double x)
{
    return (x + 1.0) * 0.5;
}

// The dry/wet blend that is skipped when the wet share is exactly 1 (a NaN counts as
// not 1).
inline double dryWetBlend(double dry, double wetSignal, double wet)
{
    if (wet == 1.0) return wetSignal;
    return (1.0 - wet) * dry + wetSignal * wet;
}

// Sets a value back to 0 when it is not a finite number.
inline void clearNonFinite(double& v)
{
    if (!std::isfinite(v)) v = 0.0;
}
} // namespace taviromnivar::stereobass
