// Stages of the larger tape machines that more than one of them runs: the envelope-
// compressed treble encoder and decoder, the bass-saturating and treble-softening tape
// stage with its head-bump resonator, and the soft clip that holds one sample.
#pragma once

#include "host/effects/shared/TapeFrame.h"
#include "host/effects/shared/TapeStages.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/TransposedStateCarry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::tape
{
// The controls of the gain-staged machines, in this order.
enum GainStagedControl
{
    kInput,
    kTilt,
    kShape,
    kFlutter,
    kFlutSpd,
    kBias,
    kHeadBmp,
    kHeadFrq,
    kOutput,
    kGainStagedControls
};

inline constexpr EffectParam kGainStagedParams[] = {
    numberParam("Input", "", 0.5f),   numberParam("Tilt", "", 0.5f),
    numberParam("Shape", "", 0.5f),   numberParam("Flutter", "", 0.5f),
    numberParam("FlutSpd", "", 0.5f), numberParam("Bias", "", 0.5f),
    numberParam("HeadBmp", "", 0.5f), numberParam("HeadFrq", "hz", 0.5f, headBumpHz, headBumpFromHz),
    numberParam("Output", "", 0.5f)};
static_assert(std::size(kGainStagedParams) == kGainStagedControls);

// The share of a one-pole low-pass that the rate divides. At 44.1 kHz the controls take it
// up to 1, where the low-pass follows its input exactly; below 44.1 kHz it would pass 1,
// where the low-pass overshoots its input, and at 22.05 kHz reach 2, where it rings at half
// the rate for ever. It is held at 1, where 44.1 kHz takes it.
inline double heldOnePoleShare(double share)
{
    return std::min(share, 1.0);
}

// An encode or decode stage of one channel.
struct TiltStage
{
    double iir = 0.0;
    double comp = 1.0;
    double prevHigh = 0.0;
};

// The highs above a one-pole low-pass, with a one-sample emphasis (nowGain now,
// prevGain kept for the next sample), limited to 1 and added back scaled by their own
// envelope of |c| over its log-compressed size. Where freq is 0 the low-pass has stopped:
// it lets go of what it holds by the release, so that what it held is not taken off the
// signal as an offset for ever.
inline void tiltStep(double& x, TiltStage& s, double freq, double amount, double nowGain, double prevGain,
                     const StoppedMemoryRelease& release)
{
    stepOrRelease(s.iir, x, freq, release);
    const double high = x - s.iir;
    const double e = high * nowGain + s.prevHigh;
    s.prevHigh = high * prevGain;
    const double c = std::max(std::min(e, 1.0), -1.0);
    double m = std::fabs(c);
    if (m > 0.0)
    {
        const double d = std::log(1.0 + 255.0 * m) / 2.40823996531;
        if (d > 0.0) m = m / d;
        onePoleToward(s.comp, m, freq);
        x = x + s.comp * c * amount;
    }
}

inline constexpr double kTapeHalfPi = 1.57079633;

// A sub-bass share this small has stopped: its low-pass would take years to move.
inline constexpr double kStoppedSubShare = 1e-12;

// The release of the sub-bass low-pass for its share, sin(π HeadBmp) × 0.008 / rate
// factor. At the top of HeadBmp the sine of π in doubles is 1.2e-16, not 0: the low-pass
// still takes part, with a share near 1e-18, and keeps what a lower HeadBmp left in it for
// good, taken off the bass as an offset. A share below kStoppedSubShare counts as 0, and
// the memory lets go (StoppedMemory.h); held there from the start it stays at 0.
inline StoppedMemoryRelease subBassRelease(double subFreq, double sampleRate)
{
    return StoppedMemoryRelease::forCoefficient(subFreq < kStoppedSubShare ? 0.0 : subFreq, sampleRate);
}

// The tape stage of one channel: the bass (above a sub-bass low-pass when subFreq is
// positive) through a sine, the treble above midFreq moved towards zero. Returns the
// saturated bass; high receives the softened treble.
inline double bassTrebleStep(double x, double& iirMid, double& iirSub, double midFreq, double subFreq,
                             const StoppedMemoryRelease& subRelease, double& high)
{
    onePoleToward(iirMid, x, midFreq);
    high = x - iirMid;
    double bass = iirMid;
    if (subFreq > 0.0)
    {
        stepOrRelease(iirSub, iirMid, subFreq, subRelease);
        bass = iirMid - iirSub;
    }
    const double c = 1.0 - std::cos(std::min(std::fabs(high) * kTapeHalfPi, kTapeHalfPi));
    high = high >= 0.0 ? high - c : high + c;
    return std::sin(std::clamp(bass, -kTapeHalfPi, kTapeHalfPi));
}

// A head-bump band-pass record (frequency, Q, a0, a1, a2, b1, b2, two left states, two
// right states) tuned to a new centre, its states carried to the new tuning
// (TransposedStateCarry.h). The accumulator before it holds a large, slowly moving value
// that the band-pass keeps out; read as they stood, states left by another centre let a
// share of it through at a jump of HeadFrq, a thump 14 dB above what either end gives.
// At a centre held the record is set as before and the states stay as they are.
inline void retuneBandPass(double* record, double frequency, double q)
{
    const BiquadCoefficients before = BiquadCoefficients::from(record + 2);
    setBandPass(record, frequency, q);
    const TransposedCarry carry = transposedCarryBetween(before, BiquadCoefficients::from(record + 2));
    if (!carry.moves) return;
    carry.apply(record[7], record[8]);
    carry.apply(record[9], record[10]);
}

// The head-bump resonator of one channel: the accumulator fed by the saturated bass and
// held back by its cube, through the two band-passes (states s1, s2 of each record).
inline double headBumpStep(double& headBump, double bassSat, double drive, double shape, double* filterA,
                           double* filterB, int s1, int s2)
{
    headBump += bassSat * drive;
    headBump -= headBump * headBump * headBump * shape;
    const double a = runBiquadStage(filterA, filterA[s1], filterA[s2], headBump);
    return runBiquadStage(filterB, filterB[s1], filterB[s2], a);
}

// The soft clip that holds one sample: the output is the held value; samples beyond the
// threshold are eased in and the held value eased back after them.
struct HeldClip
{
    double lastSample = 0.0;
    bool wasPosClip = false;
    bool wasNegClip = false;

    double step(double x)
    {
        constexpr double kThreshold = 0.9549925859;
        x = std::clamp(x, -4.0, 4.0);
        if (wasPosClip)
            lastSample = x < lastSample ? 0.7058208 + x * 0.2609148 : 0.2491717 + lastSample * 0.7390851;
        wasPosClip = false;
        if (x > kThreshold)
        {
            wasPosClip = true;
            x = 0.7058208 + lastSample * 0.2609148;
        }
        if (wasNegClip)
            lastSample = x > lastSample ? -0.7058208 + x * 0.2609148 : -0.2491717 + lastSample * 0.7390851;
        wasNegClip = false;
        if (x < -kThreshold)
        {
            wasNegClip = true;
            x = -0.7058208 + lastSample * 0.2609148;
        }
        const double out = lastSample;
        lastSample = x;
        return out;
    }
};
} // namespace taviromnivar::tape
