// The alternating pair filter: two accumulators take turns (the caller's flip picks which)
// taking the input's fall since the last sample, so the turn's accumulator adds a
// contribution emphasised towards half the sample rate, and both settle slowly towards
// each other and towards zero. Written once for a double and for a register pair holding
// both channels, with the same operations lane by lane.
#pragma once

namespace taviromnivar
{
template <typename Value> struct AlternatingPairFilter
{
    // What the accumulators are divided by on each step, as they settle towards zero.
    static constexpr double kSettle = 1.0001;

    Value lastIn{};
    Value pairA{};
    Value pairB{};

    // The contribution for this sample; flip is shared by both channels.
    Value step(Value in, bool flip) { return step(in, flip, kSettle); }

    // The same with the accumulators divided by settle instead of kSettle on each step.
    Value step(Value in, bool flip, double settle)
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
        pairB = (pairB - (pairB - pairA) * 0.00390625) / settle;
        pairA = (pairA - (pairA - pairB) * 0.00390625) / settle;
        return g;
    }
};
} // namespace taviromnivar
