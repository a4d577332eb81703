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

// One lowpass section of the bilinear design in modal form, for a corner inside the band
// and a Q above 0.5: two states turned and shrunk by the section's pole pair
// sigma ± j omega, fed by `feed` times the input, and the output c1 m0 + c2 m1 + a0 x. The
// feed and the output weights are balanced, so the states hold about what the section
// passes on. With its pole pair a turn that only shrinks, no change of corner or Q pumps
// the states up, and the output can let loose no more than they hold. t21 and t22 are the
// second row of the map from these states to the transposed direct form's: s1 = c1 m0 +
// c2 m1, s2 = t21 m0 + t22 m1.
struct ModalLowpass
{
    double a0, sigma, omega, feed, c1, c2, t21, t22;
};

// The section of the bilinear lowpass at K = tan(pi f) and Q, the same filter as
// bilinearLowpass gives, its terms formed without cancellation near half the rate.
inline ModalLowpass modalLowpass(double k, double q)
{
    const double norm = 1.0 / (1.0 + k / q + k * k);
    ModalLowpass m;
    m.a0 = k * k * norm;
    m.sigma = (1.0 - k * k) * norm;
    m.omega = 2.0 * k * std::sqrt(1.0 - 0.25 / (q * q)) * norm;
    // What the section adds to a0 x, (beta1 z^-1 + beta2 z^-2) / (1 + b1 z^-1 + b2 z^-2).
    const double beta1 = 2.0 * k * k * norm * norm * (2.0 + k / q);
    const double beta2 = 2.0 * k * k * k * norm * norm / q;
    const double b2 = m.sigma * m.sigma + m.omega * m.omega;
    const double gamma = (beta2 + m.sigma * beta1) / m.omega;
    m.feed = std::sqrt(std::sqrt(beta1 * beta1 + gamma * gamma));
    m.c1 = beta1 / m.feed;
    m.c2 = gamma / m.feed;
    m.t21 = beta2 / m.feed;
    m.t22 = (-m.sigma * beta2 - b2 * beta1) / (m.feed * m.omega);
    return m;
}

// Seven lowpass sections in series whose coefficients glide across each block.
//
// Gliding the five coefficients of each section in a straight line, as a glide between
// two settings most simply would, passes through filters far more resonant than either
// end when one end lies near half the rate, and the transposed direct form, its states
// weighted by the coefficients, is pumped up further by the change itself: a move to or
// from a corner near the top of the band, or the first block of a fresh chain, swelled
// into a burst far above full scale that rang for seconds. So a block whose corner or Q
// moves runs the sections in modal form instead, each frame at the Butterworth section of
// its own point of the glide (the corner by equal ratios, the Q scale in equal steps): the
// filter is heard sweeping from one setting to the other. The states are mapped into that
// form at the block's start and back at its end; a block at a steady setting runs the
// transposed direct form as it always did. A fresh chain starts at its setting from rest,
// its output faded in across the first block, so that it still rises from silence.
struct GlidingLowpassChain
{
    BiquadRampStage stage[7] = {};
    // The corner and Q scale of the block before and of this one; 0 before the first.
    double cornerFrom = 0.0;
    double cornerTo = 0.0;
    double qScaleFrom = 0.0;
    double qScaleTo = 0.0;

    // Block start: every section aims at the corner with its Q times qScale.
    void glideTo(double frequency, double qScale)
    {
        cornerFrom = cornerTo;
        qScaleFrom = qScaleTo;
        cornerTo = frequency;
        qScaleTo = qScale;
        for (int k = 0; k < 7; ++k)
        {
            if (fadesIn())
                startRamp(stage[k], kLowpass, frequency, kButterworth14Q[k] * qScale);
            else
                glideRamp(stage[k], kLowpass, frequency, kButterworth14Q[k] * qScale);
        }
    }

    // The first block of a fresh chain: its output rises from silence across the block.
    bool fadesIn() const { return cornerFrom == 0.0; }
    // The share of the output a frame of that block passes (t as in ramp): the seventh power
    // of the way through the block, as seven sections each rising from nothing would give,
    // so that the first frames stay nearly silent.
    static double fadeAt(double t)
    {
        const double r = 1.0 - t;
        const double r2 = r * r;
        return r2 * r2 * r2 * r;
    }

    // A block whose corner or Q moves between settings the modal form holds (a corner
    // inside the band): it glides in that form. Typed settings beyond the band keep the
    // straight glide of the coefficients.
    bool glidesModally() const
    {
        const auto held = [](double corner, double qScale)
        { return corner > 0.0 && corner < 0.5 && kButterworth14Q[6] * qScale > 0.5; };
        return !fadesIn() && (cornerFrom != cornerTo || qScaleFrom != qScaleTo) &&
               held(cornerFrom, qScaleFrom) && held(cornerTo, qScaleTo);
    }

    // The seven sections of a frame of the modal glide, t as in ramp.
    void modalAt(double t, ModalLowpass (&sections)[7]) const
    {
        const double corner = t == 0.0 ? cornerTo : cornerTo * std::pow(cornerFrom / cornerTo, t);
        const double qScale = qScaleFrom * t + qScaleTo * (1.0 - t);
        const double k = bilinearK(corner);
        for (int s = 0; s < 7; ++s) sections[s] = modalLowpass(k, kButterworth14Q[s] * qScale);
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
    // The sections in modal form on both lanes, each with its two modal states in s1 and s2.
    static StereoPair runModal(StereoPair x, PairStates& p, const ModalLowpass (&sections)[7])
    {
        for (int k = 0; k < 7; ++k)
        {
            const ModalLowpass& m = sections[k];
            const StereoPair y = m.c1 * p.s1[k] + m.c2 * p.s2[k] + m.a0 * x;
            const StereoPair turned = m.sigma * p.s1[k] - m.omega * p.s2[k] + m.feed * x;
            p.s2[k] = m.omega * p.s1[k] + m.sigma * p.s2[k];
            p.s1[k] = turned;
            x = y;
        }
        return x;
    }
    // The transposed direct form's states of the block's start into modal states, and
    // modal states into the transposed direct form's of the block's end.
    void toModal(PairStates& p) const
    {
        const double k = bilinearK(cornerFrom);
        for (int s = 0; s < 7; ++s)
        {
            const ModalLowpass m = modalLowpass(k, kButterworth14Q[s] * qScaleFrom);
            const double det = m.c1 * m.t22 - m.c2 * m.t21;
            const StereoPair s1 = p.s1[s];
            p.s1[s] = (m.t22 * s1 - m.c2 * p.s2[s]) / det;
            p.s2[s] = (m.c1 * p.s2[s] - m.t21 * s1) / det;
        }
    }
    void fromModal(PairStates& p) const
    {
        const double k = bilinearK(cornerTo);
        for (int s = 0; s < 7; ++s)
        {
            const ModalLowpass m = modalLowpass(k, kButterworth14Q[s] * qScaleTo);
            const StereoPair m0 = p.s1[s];
            p.s1[s] = m.c1 * m0 + m.c2 * p.s2[s];
            p.s2[s] = m.t21 * m0 + m.t22 * p.s2[s];
        }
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
