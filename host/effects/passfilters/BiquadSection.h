// The second-order filter section the biquad effects are built from: the four filter
// types, the rule that turns a frequency and a Q into five coefficients, the arrays an
// effect keeps a section in, and the per-sample update in transposed direct form II.
#pragma once

#include "host/EffectConventions.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/TransposedStateCarry.h"

#include <array>
#include <cmath>

namespace taviromnivar::passfilters
{
inline constexpr double kSectionPi = 3.141592653589793;

enum FilterType
{
    kLowpass = 1,
    kHighpass = 2,
    kBandpass = 3,
    kNotch = 4,
};

// Element positions shared by every section array: frequency (fraction of the sample
// rate), Q, then a0, a1, a2, b1, b2.
enum SectionElement
{
    kSectionFreq = 0,
    kSectionQ = 1,
    kSectionA0 = 2,
    kSectionA1 = 3,
    kSectionA2 = 4,
    kSectionB1 = 5,
    kSectionB2 = 6,
};

// One section for both channels: elements 7, 8 hold the left s1, s2; 9, 10 the right.
using BiquadStage = std::array<double, 11>;
inline constexpr int kStageLeft = 7;
inline constexpr int kStageRight = 9;

// One section for one channel: elements 7, 8 hold s1, s2.
using BiquadMonoStage = std::array<double, 9>;
inline constexpr int kMonoState = 7;

// A section whose coefficients glide across each block: 2..6 the working coefficients,
// 7..11 those of the block start, 12..16 those of the block end, 17..20 the left and
// right states.
using BiquadRampStage = std::array<double, 21>;
inline constexpr int kRampStart = 7;
inline constexpr int kRampEnd = 12;
inline constexpr int kRampLeft = 17;
inline constexpr int kRampRight = 19;

// Fills the five coefficients at coefficients[0..4] (a0, a1, a2, b1, b2) for the type
// from k = tan(pi f), its normaliser and Q. A type outside 1..4 leaves them as they were.
inline void sectionCoefficientsFrom(int type, double k, double norm, double q, double* coefficients)
{
    switch (type)
    {
    case kLowpass:
        return bilinearLowpass(k, q, norm).storeTo(coefficients);
    case kHighpass:
        return bilinearHighpass(k, q, norm).storeTo(coefficients);
    case kBandpass:
        return bilinearBandpass(k, q, norm).storeTo(coefficients);
    case kNotch:
        return bilinearNotch(k, q, norm).storeTo(coefficients);
    default:
        return;
    }
}

// The same from a frequency (fraction of the sample rate) and a Q.
inline void sectionCoefficients(int type, double frequency, double q, double* coefficients)
{
    const double k = bilinearK(frequency);
    sectionCoefficientsFrom(type, k, bilinearNorm(k, q), q, coefficients);
}

// Stores frequency and Q in elements 0 and 1 and computes elements 2..6 from them.
template <std::size_t N>
inline void setSection(std::array<double, N>& stage, int type, double frequency, double q)
{
    stage[kSectionFreq] = frequency;
    stage[kSectionQ] = q;
    sectionCoefficients(type, frequency, q, &stage[kSectionA0]);
}

// One sample through a section: coefficients a0, a1, a2, b1, b2 at c, states s1, s2 at s.
inline double runSection(const double* c, double* s, double x)
{
    return transposedStep(c, s, x);
}

// Both channels of a two-channel section, in place.
inline void runStage(BiquadStage& stage, double& left, double& right)
{
    left = runSection(&stage[kSectionA0], &stage[kStageLeft], left);
    right = runSection(&stage[kSectionA0], &stage[kStageRight], right);
}

// Copies frequency, Q and coefficients (elements 0..6) of one section into another.
template <std::size_t N, std::size_t M>
inline void copySectionSettings(const std::array<double, N>& from, std::array<double, M>& to)
{
    for (int i = kSectionFreq; i <= kSectionB2; ++i)
        to[static_cast<std::size_t>(i)] = from[static_cast<std::size_t>(i)];
}

// Block start of a gliding section: the old end coefficients become the start ones and
// the new end ones are computed. A fresh section (all zero) glides up from silence.
inline void glideRamp(BiquadRampStage& stage, int type, double frequency, double q)
{
    for (int i = 0; i < 5; ++i)
        stage[static_cast<std::size_t>(kRampStart + i)] = stage[static_cast<std::size_t>(kRampEnd + i)];
    stage[kSectionFreq] = frequency;
    stage[kSectionQ] = q;
    sectionCoefficients(type, frequency, q, &stage[kRampEnd]);
}

// The same, except that a fresh section starts at its end coefficients.
inline void startRamp(BiquadRampStage& stage, int type, double frequency, double q)
{
    const double oldEndA0 = stage[kRampEnd];
    glideRamp(stage, type, frequency, q);
    if (oldEndA0 == 0.0)
        for (int i = 0; i < 5; ++i)
            stage[static_cast<std::size_t>(kRampStart + i)] = stage[static_cast<std::size_t>(kRampEnd + i)];
}

// The working coefficients of one frame: t = frames still to come after it / frames of the call.
inline void rampCoefficients(BiquadRampStage& stage, double t)
{
    for (int i = 0; i < 5; ++i)
        stage[static_cast<std::size_t>(kSectionA0 + i)] =
            stage[static_cast<std::size_t>(kRampStart + i)] * t +
            stage[static_cast<std::size_t>(kRampEnd + i)] * (1.0 - t);
}

// Whether a gliding section's coefficients move across the block: its start and end differ.
inline bool rampMoves(const BiquadRampStage& stage)
{
    for (int i = 0; i < 5; ++i)
        if (stage[static_cast<std::size_t>(kRampStart + i)] != stage[static_cast<std::size_t>(kRampEnd + i)])
            return true;
    return false;
}

// The section a frame of a glide between two settings of one filter type passes through,
// t as in rampCoefficients: the frequency by equal ratios, the Q in equal steps, so that
// every frame is a section of the type, between the two settings. (A straight glide of the
// coefficients between two resonant settings at the ends of the band passes through
// sections far more resonant than either.) At t = 0 it is the section of the end setting.
inline BiquadCoefficients designedGlideAt(int type, double fromFrequency, double toFrequency, double fromQ,
                                          double toQ, double t)
{
    const double frequency = t == 0.0 ? toFrequency : toFrequency * std::pow(fromFrequency / toFrequency, t);
    double c[5] = {};
    sectionCoefficients(type, frequency, fromQ * t + toQ * (1.0 - t), c);
    return BiquadCoefficients::from(c);
}

// The working coefficients of a section.
template <std::size_t N> inline BiquadCoefficients workingCoefficients(const std::array<double, N>& stage)
{
    return BiquadCoefficients::from(&stage[kSectionA0]);
}

inline void runRampStage(BiquadRampStage& stage, double& left, double& right)
{
    left = runSection(&stage[kSectionA0], &stage[kRampLeft], left);
    right = runSection(&stage[kSectionA0], &stage[kRampRight], right);
}
} // namespace taviromnivar::passfilters
