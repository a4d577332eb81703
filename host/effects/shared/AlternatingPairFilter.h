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
    Value lastIn{};
    Value pairA{};
    Value pairB{};

    // The contribution for this sample; flip is shared by both channels.
    Value step(Value in, bool flip)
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
        pairB = (pairB - (pairB - pairA) * 0.00390625) / 1.0001;
        pairA = (pairA - (pairA - pairB) * 0.00390625) / 1.0001;
        return g;
    }
};
} // namespace taviromnivar
