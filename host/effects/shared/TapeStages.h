// Stages several tape effects share.
//
// The soft clip of the simpler tape effects: a sample beyond 0.99 is eased into the
// ceiling from the previous output (itself first eased the same way against the new
// sample), and the result becomes the next previous output.
#pragma once

#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
// The head-bump frequency control: its value squared (in single precision) spans 25 to
// 200 Hz, and typed hertz map back through the square root.
inline double headBumpHz(double value)
{
    const float squared = static_cast<float>(value) * static_cast<float>(value);
    return static_cast<double>(squared) * 175.0 + 25.0;
}
inline double headBumpFromHz(double hz)
{
    return std::sqrt(std::max(0.0, (hz - 25.0) / 175.0));
}

inline constexpr double kClipCeiling = 0.99;
inline constexpr double kClipGolden = 0.3819660112501051;
inline constexpr double kClipKnee = 0.6118536488623959;

inline double softClipAgainstLast(double out, double& lastOutput)
{
    double prev = lastOutput;
    if (prev >= kClipCeiling) prev = out < kClipCeiling ? out * kClipGolden + kClipKnee : kClipCeiling;
    if (prev <= -kClipCeiling) prev = out > -kClipCeiling ? out * kClipGolden - kClipKnee : -kClipCeiling;
    if (out > kClipCeiling)
        out = prev < kClipCeiling ? prev * kClipGolden + kClipKnee : kClipCeiling;
    else if (out < -kClipCeiling)
        out = prev > -kClipCeiling ? prev * kClipGolden - kClipKnee : -kClipCeiling;
    lastOutput = out;
    return out;
}

// A band-pass record of nine doubles: frequency (fraction of the rate), Q, a0, a1, a2,
// b1, b2 and the two states of its transposed direct form II. a1 stays 0.
inline double runBandPass9(double* f, double x)
{
    return transposedStep(f + 2, f + 7, x);
}
// Band-pass coefficients into a record laid out as above (frequency, Q, a0, a1, a2, b1,
// b2 first); a1 is left as it is (0), the states are kept.
inline void setBandPass(double* f, double frequency, double q)
{
    f[0] = frequency;
    f[1] = q;
    bilinearBandpass(bilinearK(frequency), q).storeAllButA1To(f + 2);
}

// One step of a band-pass record (a0, a1, a2, b1, b2 at elements 2 to 6) in transposed
// direct form II on the given state pair, for records that hold a pair per channel.
inline double runBiquadStage(const double* f, double& s1, double& s2, double v)
{
    return transposedStep(BiquadCoefficients::from(f + 2), s1, s2, v);
}

// Which of three interleaved states this sample updates (0, 1 or 2): a stored phase
// outside 1..3 counts as 1, and the phase moves on by one.
inline int nextInterleavedState(int32& phase)
{
    const int32 q = (phase < 1 || phase > 3) ? 1 : phase;
    phase = q + 1;
    return q - 1;
}

// The selected one of three interleaved one-pole states follows x, scaled by keep,
// with a share of each of the other two blended in (in index order); returns it.
inline double blendInterleaved(double (&states)[3], int selected, double x, double amount, double keep,
                               double share)
{
    const int other1 = selected == 0 ? 1 : 0;
    const int other2 = selected == 2 ? 1 : 2;
    states[selected] = ((1.0 - amount) * states[selected] + x * amount) * keep + share * states[other1] +
                       share * states[other2];
    return states[selected];
}

// The treble softening curve: 1 - cos(|d| × π/2), the angle held to π/2, with the sign of
// d (0 for 0).
inline double signedSoftening(double d)
{
    const double c = 1.0 - std::cos(std::min(std::fabs(d) * 1.57079633, 1.57079633));
    return d > 0.0 ? c : (d < 0.0 ? -c : 0.0);
}
} // namespace taviromnivar
