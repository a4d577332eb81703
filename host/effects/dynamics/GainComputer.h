// The gain computer of several compressors: an adaptive speed and a gain value that
// falls toward threshold ÷ level above the threshold and recovers toward 1 below it.
// The effects keep two sets of it that take turns frame by frame.
#pragma once

#include "host/TavirOmnivarBase.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BlockPeaks.h"
#include "host/effects/shared/PairFloor.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dynamics
{
struct GainPair
{
    double gainSpeed = 10000.0;
    double gainValue = 1.0;
};

// s is the level (not negative); t the threshold, r the recovery and f the floor rate.
//
// The gain value moves a 1 / n share of the way to its target, n from the speed. At high
// rates and a fast setting the speed settles below 1 (the recovery and floor are divided
// by the rate), and a share above 1 would carry the value past its target, further on
// each step once n falls below a half: n is held at 1 or more, so the value steps at
// most onto its target and stays between it and where it was.
inline double gainComputerStep(GainPair& pair, double s, double t, double r, double f)
{
    double& speed = pair.gainSpeed;
    double& value = pair.gainValue;
    if (s > t)
    {
        const double n = std::max(std::sqrt(std::fabs(speed)), 1.0);
        value = ((n - 1.0) * value + std::max(t / s, t)) / n;
    }
    else
    {
        const double n = std::max(speed * speed, 1.0);
        value = ((n - 1.0) * value + 1.0) / n;
    }
    speed = (std::fabs(s * r) + (speed - 1.0) * speed + f) / speed;
    return value;
}

// gainComputerStep for two channels side by side, each lane with its channel's
// operations (n held at 1 or more as there): the recovery is worked out in both lanes, the approach toward
// the threshold only while a lane's level is above it, and each lane keeps the one its own test picks.
// Returns the gain values.
inline StereoPair gainComputerPairStep(StereoPair& speed, StereoPair& value, StereoPair s, double t, double r,
                                       double f)
{
    const StereoPair threshold = splat<StereoPair>(t);
    const StereoPair one = splat<StereoPair>(1.0);
    const auto above = s > threshold;
    const StereoPair recoverN = pairMax(speed * speed, one);
    StereoPair next = ((recoverN - 1.0) * value + 1.0) / recoverN;
    if (anyLane(above))
    {
        const StereoPair n = pairMax(pairSquareRoot(pairMagnitude(speed)), one);
        const StereoPair q = t / s;
        // std::max(t / s, t): t where t / s < t, t / s otherwise.
        const StereoPair target = q < threshold ? threshold : q;
        next = above ? ((n - 1.0) * value + target) / n : next;
    }
    value = next;
    speed = (pairMagnitude(s * r) + (speed - 1.0) * speed + f) / speed;
    return value;
}

// The gain value within [floor, 1] whose gain under gainOf (increasing in the value) is
// wanted: 1 or floor where the wanted gain lies beyond what they give.
template <class Law> double gainValueGiving(double wanted, double floor, Law gainOf)
{
    double low = floor;
    double high = 1.0;
    if (!(wanted < gainOf(high))) return high;
    if (!(wanted > gainOf(low))) return low;
    for (int step = 0; step < 60; ++step)
    {
        const double middle = 0.5 * (low + high);
        (gainOf(middle) < wanted ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

// The make-up gain a gain computer's values were last applied with. The make-up follows
// the threshold, and a gain value stands for the reduction that the level it has heard
// needs at the threshold it had: after a jump of the threshold it would be applied with
// the new make-up and give a gain the level never called for (a jump into strong
// compression let the signal through at full make-up, 20 dB and more above what the
// setting gives held). When the make-up moves, each value is carried so that the gain it
// gives in all, make-up included, goes on as it was, and the computer moves on from there.
//
// A fresh computer has heard nothing: its values at rest would give the first sound it
// meets the full make-up until they come down, and at strong settings a fresh instance
// started 20 to 30 dB above where it goes on. The first block in which it hears anything
// sets its values where the loudest level of that block puts them (gainTarget), before
// the block is processed; while the input is silent the values make no difference.
struct CarriedMakeup
{
    double makeup = 0.0; // 0 until the computer has heard something

    bool heard() const { return makeup > 0.0; }

    // Marks the computer as having heard its first sound, at the make-up in force.
    void hearAt(double makeupNow) { makeup = makeupNow > 0.0 && std::isfinite(makeupNow) ? makeupNow : 1.0; }

    // The ratio the gain before the make-up is to be carried by for the make-up to move to
    // next; 1 where it stays, before the computer has heard anything, or where next is not
    // a usable make-up.
    double ratioTo(double next)
    {
        if (!heard() || next == makeup || !(next > 0.0) || !std::isfinite(next)) return 1.0;
        const double ratio = makeup / next;
        makeup = next;
        return ratio;
    }

    // Carries the values of the pairs, which gainOf turns into the gain applied before
    // the make-up, from the last make-up to next, within [floor, 1].
    template <class Law, class... Pairs> void carryTo(double next, double floor, Law gainOf, Pairs&... pairs)
    {
        const double ratio = ratioTo(next);
        if (ratio == 1.0) return;
        ((pairs.gainValue = gainValueGiving(gainOf(pairs.gainValue) * ratio, floor, gainOf)), ...);
    }
};

// Above kHeardLevel a computer has heard something.
using taviromnivar::kHeardLevel;

// Where a gain computer's value heads for the level s at the threshold t.
inline double gainTarget(double s, double t)
{
    return s > t ? std::max(t / s, t) : 1.0;
}

using taviromnivar::ChannelPeaks;
using taviromnivar::peaksOf;

// The start of a block for a gain computer whose channels share their values, sensing the
// louder channel after the make-up: the first block it hears sets the values of the pairs
// where that level puts them; from then on they are carried as the make-up moves, gainOf
// turning a value into the gain it gives.
template <typename T, class Law, class... Pairs>
void startLinkedBlock(CarriedMakeup& carried, T** inputs, int32 sampleFrames, double makeup, double t,
                      Law gainOf, Pairs&... pairs)
{
    if (!carried.heard())
    {
        const double loudest = peaksOf(inputs, sampleFrames).louder();
        if (loudest > kHeardLevel)
        {
            const double target = gainTarget(loudest * makeup, t);
            ((pairs.gainValue = target), ...);
            carried.hearAt(makeup);
        }
    }
    else
        carried.carryTo(makeup, std::min(t, 1.0), gainOf, pairs...);
}

// The applied gain: the gain value bent toward its square (upward) or its root.
inline double bentGain(double v, double bend, bool upward)
{
    return v * (1.0 - bend) + bend * (upward ? v * v : std::sqrt(v));
}
// A pair of linked channel gains: each glides toward threshold ÷ level above the
// threshold (by the attack coefficient) and back toward 1 below it (by the release
// one); then the higher is pulled down one attack step, the left first, and both are
// held within 0..1.
inline void linkedGainStep(double& gainL, double& gainR, double levelL, double levelR, double threshold,
                           double attack, double release)
{
    gainL = levelL > threshold ? gainL - gainL * attack + (threshold / levelL) * attack
                               : gainL * (1.0 - release) + release;
    gainR = levelR > threshold ? gainR - gainR * attack + (threshold / levelR) * attack
                               : gainR * (1.0 - release) + release;
    if (gainL > gainR) gainL = gainL - gainL * attack;
    if (gainR > gainL) gainR = gainR - gainR * attack;
    gainL = std::max(std::min(gainL, 1.0), 0.0);
    gainR = std::max(std::min(gainR, 1.0), 0.0);
}
// linkedGainStep for both gains side by side, the left in the low lane: each lane glides
// with its channel's operations, the division made only when a lane is above the
// threshold; then the left is pulled down if above the right, the right if above the
// left as it now stands, and both are held within 0..1 as std::min and std::max hold them.
inline StereoPair linkedGainPairStep(StereoPair gain, StereoPair level, double threshold, double attack,
                                     double release)
{
    const auto above = level > splat<StereoPair>(threshold);
    const StereoPair recovered = gain * (1.0 - release) + release;
    if (anyLane(above))
        gain = above ? gain - gain * attack + (threshold / level) * attack : recovered;
    else
        gain = recovered;
    const StereoPair pulled = gain - gain * attack;
    const StereoPair swapped = _mm_shuffle_pd(gain, gain, 1);
    const StereoPair leftFirst = gain > swapped ? pulled : gain; // its low lane is the new left
    const StereoPair newLeft = _mm_unpacklo_pd(leftFirst, leftFirst);
    const StereoPair rightNext = gain > newLeft ? pulled : gain; // its high lane is the new right
    gain = _mm_move_sd(rightNext, leftFirst);
    return pairMax(pairMin(gain, splat<StereoPair>(1.0)), splat<StereoPair>(0.0));
}
} // namespace taviromnivar::dynamics
