// What the steep split filters share: the corner law that widens with the sample rate,
// and the fourteenth-order lowpass of seven gliding sections with the pole-pair Q values
// of a Butterworth response.
#pragma once

#include "PassFilterFrame.h"

#include "host/StereoPair.h"

namespace taviromnivar::passfilters
{
// The corner as a fraction of the sample rate: the control raised to twice the square
// root of the rate factor, just below half the rate at full scale.
inline double steepCorner(double position, double scale)
{
    return std::pow(position, 2.0 * std::sqrt(scale)) * 0.4999;
}

// The Q of each of the seven pole pairs, to eight decimals as written.
inline constexpr double kButterworth14Q[7] = {4.46570214, 1.51387132, 0.93979296, 0.70710678,
                                              0.59051105, 0.52972649, 0.50316379};

// Seven lowpass sections in series whose coefficients glide across each block; a fresh
// chain glides up from all-zero coefficients.
struct GlidingLowpassChain
{
    BiquadRampStage stage[7] = {};

    // Block start: every section aims at the corner with its Q times qScale.
    void glideTo(double frequency, double qScale)
    {
        for (int k = 0; k < 7; ++k) glideRamp(stage[k], kLowpass, frequency, kButterworth14Q[k] * qScale);
    }

    // t: frames still to come after this one / frames of the call.
    void ramp(double t)
    {
        for (BiquadRampStage& s : stage) rampCoefficients(s, t);
    }

    void run(double& left, double& right)
    {
        for (BiquadRampStage& s : stage) runRampStage(s, left, right);
    }

    // The sections' states of both channels side by side, one lane each, for a block's run.
    struct PairStates
    {
        StereoPair s1[7];
        StereoPair s2[7];
    };
    PairStates loadStates() const
    {
        PairStates p;
        for (int k = 0; k < 7; ++k)
        {
            p.s1[k] = pairOf(stage[k][kRampLeft], stage[k][kRampRight]);
            p.s2[k] = pairOf(stage[k][kRampLeft + 1], stage[k][kRampRight + 1]);
        }
        return p;
    }
    void storeStates(const PairStates& p)
    {
        for (int k = 0; k < 7; ++k)
        {
            stage[k][kRampLeft] = p.s1[k][0];
            stage[k][kRampRight] = p.s1[k][1];
            stage[k][kRampLeft + 1] = p.s2[k][0];
            stage[k][kRampRight + 1] = p.s2[k][1];
        }
    }
    // The seven sections' start and end coefficients for a block's run, a0, a1, a2, b1, b2
    // of each section in turn (the last slot unused), and this frame's ramp between them.
    struct PairRamps
    {
        static constexpr int kSlots = 36;
        alignas(16) double start[kSlots];
        alignas(16) double end[kSlots];
        alignas(16) double working[kSlots];
    };
    PairRamps loadRamps() const
    {
        PairRamps r{};
        for (int k = 0; k < 7; ++k)
            for (int i = 0; i < 5; ++i)
            {
                r.start[k * 5 + i] = stage[k][static_cast<std::size_t>(kRampStart + i)];
                r.end[k * 5 + i] = stage[k][static_cast<std::size_t>(kRampEnd + i)];
            }
        return r;
    }
    // ramp for all seven sections into the block's copy, two coefficients to a pair: each
    // the same start * t + end * (1 - t).
    static void ramp(PairRamps& r, double t)
    {
        const double rest = 1.0 - t;
        for (int i = 0; i < PairRamps::kSlots; i += 2)
        {
            StereoPair from, to;
            __builtin_memcpy(&from, r.start + i, sizeof from);
            __builtin_memcpy(&to, r.end + i, sizeof to);
            const StereoPair now = from * t + to * rest;
            __builtin_memcpy(r.working + i, &now, sizeof now);
        }
    }
    // The block's end: the sections keep the coefficients of the last frame's ramp (its t
    // is 0), as ramp leaves them frame by frame.
    void finishRamps(int32 sampleFrames)
    {
        if (sampleFrames > 0) ramp(0.0);
    }
    // run on both lanes at once: per section the transposed step's operations in the
    // same order, on the coefficients of this frame's ramp in the block's copy.
    static StereoPair run(StereoPair x, PairStates& p, const PairRamps& r)
    {
        for (int k = 0; k < 7; ++k)
        {
            const double* c = &r.working[k * 5];
            const StereoPair y = c[0] * x + p.s1[k];
            p.s1[k] = c[1] * x - c[3] * y + p.s2[k];
            p.s2[k] = c[2] * x - c[4] * y;
            x = y;
        }
        return x;
    }
};
} // namespace taviromnivar::passfilters
