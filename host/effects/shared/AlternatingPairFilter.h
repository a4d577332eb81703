// The alternating pair filter: two accumulators take turns (the caller's flip picks which)
// taking the input's fall since the last sample, so the turn's accumulator adds a
// contribution emphasised towards half the sample rate, and both settle slowly towards
// each other and towards zero. Written once for a double and for a register pair holding
// both channels, with the same operations lane by lane.
#pragma once

#include <cmath>

namespace taviromnivar
{
// What both accumulators are divided by on every sample as they settle towards zero.
inline constexpr double kAlternatingPairLeak = 1.0001;

// The leak per sample at a sample rate: below 44.1 kHz the one that settles the pair as
// fast, in seconds, as it settles there. Taken per sample as it stands, the pair settles
// twice as slowly at 22.05 kHz, and the slow swing it takes from loud input outlasts the
// input by twice as long. From 44.1 kHz up the leak per sample stays as it is.
inline double alternatingPairLeakAt(double sampleRate)
{
    if (!(sampleRate > 0.0) || sampleRate >= 44100.0) return kAlternatingPairLeak;
    return std::pow(kAlternatingPairLeak, 44100.0 / sampleRate);
}

template <typename Value> struct AlternatingPairFilter
{
    Value lastIn{};
    Value pairA{};
    Value pairB{};

    // The contribution for this sample; flip is shared by both channels.
    Value step(Value in, bool flip, double leak = kAlternatingPairLeak)
    {
        const Value diff = lastIn - in;
        Value g;
        if (flip)
        {
            pairA += diff;
            pairB -= diff;
            g = pairA;
        }
        else
        {
            pairB += diff;
            pairA -= diff;
            g = pairB;
        }
        lastIn = in;
        pairB = (pairB - (pairB - pairA) * 0.00390625) / leak;
        pairA = (pairA - (pairA - pairB) * 0.00390625) / leak;
        return g;
    }
};
} // namespace taviromnivar
