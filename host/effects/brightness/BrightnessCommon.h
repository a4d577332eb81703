// The building blocks that several brightness effects share: the slew clip in its two
// forms, the golden-ratio threshold ladder and its predictive stage, the second-order
// low-pass sections, the tap filters of the air-band equalisers and the predictor of
// the predictive air-band equalisers.
#pragma once

#include "host/EffectConventions.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/NeverPastInput.h"
#include "host/effects/shared/PredictorGain.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

namespace taviromnivar::brightness
{
inline constexpr double kGolden = 1.618033988749895;
inline constexpr double kGoldenInverse = 0.6180339887498949;
inline constexpr double kGoldenComplement = 0.381966011250105;
// Section frequencies are held below this fraction of the rate, where a low-pass exists.
inline constexpr double kHighestSectionFrequency = 0.49;

// ---- Slew clipping ---------------------------------------------------------------------

// One difference d decides: a step above the limit becomes ref + limit, one below its
// negative ref − limit, anything else passes as x.
inline double slewClip(double x, double d, double ref, double limit)
{
    double y = x;
    if (d > limit) y = ref + limit;
    if (-d > limit) y = ref - limit;
    return y;
}

// The same for both channels in the two lanes of a pair, each lane tested on its own: the
// second test, where it holds, overrides the first, as it does for a double.
inline StereoPair slewClip(StereoPair x, StereoPair d, StereoPair ref, StereoPair limit)
{
    StereoPair y = d > limit ? ref + limit : x;
    y = -d > limit ? ref - limit : y;
    return y;
}

// The two tests in turn, the second on the sample the first left.
inline double slewClipInTurn(double x, double ref, double limit)
{
    if (x - ref > limit) x = limit + ref;
    if (-(x - ref) > limit) x = ref - limit;
    return x;
}

// The same for both channels in the two lanes of a pair, each lane tested on its own. A
// clip is rare: the branches let the sample run on without waiting for the tests.
inline StereoPair slewClipInTurn(StereoPair x, StereoPair ref, StereoPair limit)
{
    const auto up = x - ref > limit;
    if (anyLane(up)) [[unlikely]]
        x = up ? limit + ref : x;
    const auto down = -(x - ref) > limit;
    if (anyLane(down)) [[unlikely]]
        x = down ? ref - limit : x;
    return x;
}

// The ten stage thresholds of the golden-ratio clippers, loosest first: the last stage
// gets c, each earlier one the next one's times the golden ratio.
inline constexpr int kGoldenStages = 10;
template <class SetThreshold> inline void goldenLadder(double c, SetThreshold&& set)
{
    double t = c;
    for (int stage = kGoldenStages - 1; stage >= 0; --stage)
    {
        set(stage, t);
        t *= kGolden;
    }
}

// The base threshold of those clippers and of the one-knob slew clippers:
// (1 − control)^4 over the rate term, the difference taken in single precision.
inline double slewLimit(float control, double rateTerm)
{
    const double c = static_cast<double>(1.0f - control);
    return std::pow(c, 4.0) / rateTerm;
}

// At a limit of 0 a slew clip no longer moves at all: its output is its previous one, so
// a clipper brought there while sound plays would hold its last value as an offset for
// good. Its memory lets go instead (StoppedMemory.h) and the output falls to the silence
// the setting gives when held from the start, where the memory is 0 and stays so.
inline StoppedMemoryRelease stoppedSlew(double limit, double sampleRate)
{
    return StoppedMemoryRelease::forCoefficient(limit, sampleRate);
}

// How a predictive stage pulls a caught sample back: upward catches become
// (last − d × upPull) + t × upKeep, downward ones (last − (d × downPull) × downOuter)
// − downKeep × t, and the motion memory keeps last × upKeep.
struct StagePulls
{
    double upPull;
    double upKeep;
    double downPull;
    double downOuter;
    double downKeep;
};

// One predictive golden stage; its last output and motion memory live in the caller's
// stage row. V is one channel's double, or a StereoPair that steps both channels
// lane by lane with the same operations (each test picks per lane). With NeverPastInput
// a catch never carries the output past the input, seen from the last output: a stage
// with no pull back (a Halo of 0) could otherwise hold itself up after the input stopped.
template <bool NeverPastInput = false, class V>
inline V predictiveStage(V x, V& last, V& prev, V t, const StagePulls& pulls)
{
    const V d = last - prev;
    const V p = d * kGoldenInverse;
    const V in = x;
    if constexpr (std::is_same_v<V, double>)
    {
        if (x - last - p > t) x = (last - d * pulls.upPull) + t * pulls.upKeep;
        if (-(x - last - p) > t) x = (last - (d * pulls.downPull) * pulls.downOuter) - pulls.downKeep * t;
    }
    else
    {
        // A catch is rare: the branch lets the sample run on without waiting for the test.
        const auto up = x - last - p > t;
        if (anyLane(up)) [[unlikely]]
            x = up ? (last - d * pulls.upPull) + t * pulls.upKeep : x;
        const auto down = -(x - last - p) > t;
        if (anyLane(down)) [[unlikely]]
            x = down ? (last - (d * pulls.downPull) * pulls.downOuter) - pulls.downKeep * t : x;
    }
    if constexpr (NeverPastInput) x = neverPastInput(x, in, last);
    prev = last * pulls.upKeep;
    last = x;
    return x;
}

// The ten predictive stages of both channels held as pairs for a block. Each row of the
// effect's stage table holds the left and right last outputs, the left and right motion
// memories, then the threshold.
inline constexpr int kPredictiveRowSlots = 5;
struct PredictiveStagePairs
{
    StereoPair last[kGoldenStages];
    StereoPair prev[kGoldenStages];
    StereoPair threshold[kGoldenStages];

    explicit PredictiveStagePairs(const double (&rows)[kGoldenStages][kPredictiveRowSlots])
    {
        for (int k = 0; k < kGoldenStages; ++k)
        {
            last[k] = pairOf(rows[k][0], rows[k][1]);
            prev[k] = pairOf(rows[k][2], rows[k][3]);
            threshold[k] = splat<StereoPair>(rows[k][4]);
        }
    }

    // Both channels through the stages from the given one to the last.
    template <bool NeverPastInput = false>
    StereoPair step(StereoPair x, int firstStage, const StagePulls& pulls)
    {
        for (int k = firstStage; k < kGoldenStages; ++k)
            x = predictiveStage<NeverPastInput>(x, last[k], prev[k], threshold[k], pulls);
        return x;
    }

    // The stages from the given one to the last letting go of what they hold, where their
    // threshold is 0 and they no longer move; the last one's output.
    StereoPair letGo(int firstStage, const StoppedMemoryRelease& release)
    {
        for (int k = firstStage; k < kGoldenStages; ++k)
        {
            release.apply(last[k]);
            release.apply(prev[k]);
        }
        return last[kGoldenStages - 1];
    }

    void storeTo(double (&rows)[kGoldenStages][kPredictiveRowSlots]) const
    {
        for (int k = 0; k < kGoldenStages; ++k)
        {
            rows[k][0] = last[k][0];
            rows[k][1] = last[k][1];
            rows[k][2] = prev[k][0];
            rows[k][3] = prev[k][1];
        }
    }
};

// ---- Second-order low-pass sections ----------------------------------------------------

// One section for both channels, transposed direct form II: 0 frequency, 1 Q, 2 to 4
// a0 a1 a2, 5 and 6 b1 b2, 7 and 8 the left state, 9 and 10 the right.
using BiquadStage = std::array<double, 11>;
enum
{
    kBiqFreq,
    kBiqReso,
    kBiqA0,
    kBiqA1,
    kBiqA2,
    kBiqB1,
    kBiqB2,
    kBiqS1L,
    kBiqS2L,
    kBiqS1R,
    kBiqS2R
};

// The low-pass coefficients of frequency (a fraction of the rate) and Q into entries 2
// to 6 of a section, with the frequency and Q in entries 0 and 1.
template <std::size_t N>
inline void designLpSection(std::array<double, N>& section, double frequency, double q)
{
    section[kBiqFreq] = frequency;
    section[kBiqReso] = q;
    bilinearLowpass(bilinearK(frequency), q).storeTo(&section[kBiqA0]);
}

// One step of one channel (0 left, 1 right) of a section.
inline double biquadStep(BiquadStage& s, double x, int channel)
{
    // A non-finite sample costs that sample only, not the section's state for good.
    return transposedStep<NonFiniteOutput::kRestarts>(&s[kBiqA0],
                                                      &s[static_cast<std::size_t>(kBiqS1L + 2 * channel)], x);
}

// A frequency as a fraction of the rate, held where a low-pass section still exists.
inline double sectionFrequency(double hertz, float sampleRate)
{
    return std::min(hertz / static_cast<double>(sampleRate), kHighestSectionFrequency);
}

// One section for both channels in direct form I: entries 0 to 6 as above, then per
// channel the previous two inputs and the previous two outputs (7 to 10 left, 11 to 14
// right).
using DirectFormStage = std::array<double, 15>;

template <std::size_t N> inline double directFormStep(std::array<double, N>& s, double x, int channel)
{
    return directStep<NonFiniteOutput::kRestarts>(&s[kBiqA0], &s[channel == 0 ? 7u : 11u], x);
}

// ---- Tap filters of the air-band equalisers --------------------------------------------

// The band state of both channels: slot n + 18 is the right channel's slot n.
inline constexpr int kBandRight = 18;
enum
{
    kHalfAPrev = 0,
    kHalfAFirst = 1,
    kHalfASecond = 2,
    kHalfBPrev = 4,
    kHalfBFirst = 5,
    kHalfBSecond = 6,
    kFullPrev = 8,
    kFullFirst = 9,
    kFullSecond = 10,
    kThirdIn2 = 12,
    kThirdIn1 = 13,
    kThirdRing = 14
};

// The two-accumulator step: the difference fed to the pair with opposite signs, the
// raw output the accumulator that received it positively.
// V is a double, or a pair of them for both channels at once.
template <class V> inline V twoAccumulatorStep(V* band, int prevSlot, V x, bool sign)
{
    V& prev = band[prevSlot];
    V& P = band[prevSlot + 1];
    V& Q = band[prevSlot + 2];
    const V diff = prev - x;
    prev = x;
    if (sign)
    {
        P = P + diff;
        Q = Q - diff;
        return P;
    }
    Q = Q + diff;
    P = P - diff;
    return Q;
}

// The leak of a pair after its step: each accumulator pulled 1/256 of the way to the
// other, then divided.
template <class V> inline void leakPair(V* band, int prevSlot, V divisor)
{
    V& P = band[prevSlot + 1];
    V& Q = band[prevSlot + 2];
    Q = (Q - (Q - P) * 0.00390625) / divisor;
    P = (P - (P - Q) * 0.00390625) / divisor;
}

// The three-step rotation; a phase outside 1 to 3 counts as 1.
template <class V> inline V thirdRateStep(V* band, int phase, V x, V divisor)
{
    V* ring = band + kThirdRing;
    const V diff = band[kThirdIn2] - x;
    V y = {};
    switch (phase)
    {
    case 2:
        ring[1] += diff;
        ring[0] -= diff;
        y = ring[1];
        break;
    case 3:
        ring[2] += diff;
        ring[1] -= diff;
        y = ring[2];
        break;
    default:
        ring[0] += diff;
        ring[2] -= diff;
        y = ring[0];
        break;
    }
    band[kThirdIn2] = band[kThirdIn1];
    band[kThirdIn1] = x;
    ring[0] /= divisor;
    ring[1] /= divisor;
    ring[2] /= divisor;
    return y;
}

// The phase after one frame: 1, 2, 3, then 4, which the next step reads as 1.
inline int nextThirdPhase(int phase)
{
    if (phase < 1 || phase > 3) phase = 1;
    return phase + 1;
}

// A channel's band slots cleared after a non-finite sample, which would otherwise stay
// in the accumulators for good.
inline void restartBandIfNotFinite(double* band, double value)
{
    if (std::isfinite(value)) return;
    for (int slot = 0; slot < kBandRight; ++slot) band[slot] = 0.0;
}

// ---- Predictor of the predictive air-band equalisers -----------------------------------

enum
{
    kC1 = 0,
    kE1 = 1,
    kF1 = 2,
    kG1 = 3,
    kC2 = 4,
    kE2 = 5,
    kF2 = 6,
    kG2 = 7,
    kC3 = 8,
    kE3 = 9,
    kF3 = 10,
    kC4 = 11,
    kE4 = 12,
    kGroundPrev = 13,
    kPrediction = 14,
    kGain = 15,
    kLimitedPrev = 16
};

struct AirBandGains
{
    double airGain;
    double gndGain;
    double kMax;
    double keep;
};

inline AirBandGains airBandGains(float air, float gnd, double scale)
{
    AirBandGains g{};
    g.airGain = 2.0 * static_cast<double>(air);
    if (g.airGain > 1.0) g.airGain = std::pow(g.airGain, std::sqrt(scale) + 3.0);
    g.gndGain = 2.0 * static_cast<double>(gnd);
    g.kMax = predictorGainCap(scale);
    g.keep = 0.457 - scale * 0.017;
    return g;
}

// The lane forms the estimator's step is written in, for one channel and for a pair.
inline double estimatorMagnitude(double v)
{
    return std::fabs(v);
}
inline StereoPair estimatorMagnitude(StereoPair v)
{
    return pairMagnitude(v);
}
inline double estimatorCap(double v, double top)
{
    return v > top ? top : v;
}
inline StereoPair estimatorCap(StereoPair v, double top)
{
    const StereoPair t = splat<StereoPair>(top);
    return v > t ? t : v;
}
// A non-finite sample would hold the estimator for good; in that channel it starts
// afresh.
inline void restartEstimatorIfNotFinite(double* k, double y)
{
    if (!std::isfinite(y))
        for (int slot = kC1; slot <= kGain; ++slot) k[slot] = 0.0;
}
inline void restartEstimatorIfNotFinite(StereoPair* k, StereoPair y)
{
    const auto finite = pairMagnitude(y) <= splat<StereoPair>(std::numeric_limits<double>::max());
    if (anyLane(~finite)) [[unlikely]]
        for (int n = kC1; n <= kGain; ++n) k[n] = finite ? k[n] : splat<StereoPair>(0.0);
}

// One sample of the estimator (k its group of slots), of one channel (V a double) or of
// both side by side (V a pair, slot n of the pair slot n of each channel's estimator,
// each lane with its channel's operations in order): the input split into its ground part
// and the air band above it, each with its gain.
template <class V> inline V airBandStep(V* k, V x, const AirBandGains& g)
{
    k[kE1] = k[kC1] - x;
    k[kE2] = k[kC2] - k[kC1];
    k[kE3] = k[kC3] - k[kC2];
    k[kE4] = k[kC4] - k[kC3];
    k[kF1] = k[kE2] - k[kE1];
    k[kF2] = k[kE3] - k[kE2];
    k[kF3] = k[kE4] - k[kE3];
    k[kG1] = k[kF2] - k[kF1];
    k[kG2] = k[kF3] - k[kF2];
    k[kPrediction] = -(((k[kC1] + k[kE3]) + k[kG2]) - (k[kG1] + k[kG2]) * 0.5);
    const V p = k[kPrediction];
    k[kGain] = estimatorCap(estimatorMagnitude(x - p) * 0.5 + k[kGain] * 0.5, g.kMax);
    k[kC4] = k[kC3];
    k[kC3] = k[kC2];
    k[kC2] = k[kC1];
    k[kC1] = x + p * k[kGain];
    const V t = x - (g.keep * x + p * 0.5);
    const V ground = (t + k[kGroundPrev]) * 0.5;
    k[kGroundPrev] = t;
    const V y = (x - ground) * g.airGain + ground * g.gndGain;
    restartEstimatorIfNotFinite(k, y);
    return y;
}

// One channel's sample.
inline double airBandSample(double* k, double x, const AirBandGains& g)
{
    return airBandStep(k, x, g);
}

// Both channels side by side. Held for a block: loaded as it starts, stored as it ends.
struct AirBandPairs
{
    StereoPair slot[kGain + 1];

    void load(const double* kL, const double* kR)
    {
        for (int n = 0; n <= kGain; ++n) slot[n] = pairOf(kL[n], kR[n]);
    }
    void store(double* kL, double* kR) const
    {
        for (int n = 0; n <= kGain; ++n)
        {
            kL[n] = slot[n][0];
            kR[n] = slot[n][1];
        }
    }

    StereoPair sample(StereoPair x, const AirBandGains& g) { return airBandStep(slot, x, g); }
};
} // namespace taviromnivar::brightness
