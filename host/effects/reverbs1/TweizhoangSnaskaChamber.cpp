#include "TweizhoangSnaskaChamber.h"

namespace taviromnivar::TweizhoangSnaska
{
namespace
{
// "Spring": the bank-1 stage whose output each bank-2 stage from B on takes, the
// letters mirrored from B to X, then A into Y and B into Z.
constexpr int springSource(int line)
{
    if (line == Y) return A;
    if (line == Z) return B;
    return 25 - line;
}

// A stage's new output and its outputs one and two samples earlier.
struct StageOutput
{
    double y;
    double p1;
    double p2;
};

StageOutput runStage(double* buffer, int32& position, int32 length, double* slots, double x)
{
    const double y = allpassStep(buffer, position, length, x);
    const StageOutput out{y, slots[0], slots[1]};
    slots[2] = slots[1];
    slots[1] = slots[0];
    slots[0] = y;
    return out;
}

double handOver(const StageOutput& previous, double m)
{
    return ((previous.p1 + m) + previous.p2) / 3.0;
}

template <int Type> double network(Channel& ch, const NetworkInputs& in)
{
    double bankOne[kLineCount];

    StageOutput previous =
        runStage(ch.buffer1(A), ch.pos1[A], in.delayLength[A], &ch.history[A][1], in.shaped);
    bankOne[A] = previous.y;
    for (int line = B; line <= Z; ++line)
    {
        double x;
        if (Type == kZurudod && line == B)
            // The last stage's output of three samples ago comes back into the second.
            x = ((previous.p1 + previous.y) + ch.history[Z][3]) / 3.0;
        else
            x = handOver(previous, (Type == kChamber && kBankOneTap[line]) ? bankOne[A] : previous.y);
        previous = runStage(ch.buffer1(line), ch.pos1[line], in.delayLength[line], &ch.history[line][1], x);
        bankOne[line] = previous.y;
    }

    for (int line = A; line <= Z; ++line)
    {
        double m = previous.y;
        if (line != A)
        {
            if (Type == kChamber && kBankTwoTap[line]) m = bankOne[A];
            if (Type == kSpring) m = bankOne[springSource(line)];
            if (Type == kZurudod && line == B) m = bankOne[C];
        }
        previous = runStage(ch.buffer2(line), ch.pos2[line], in.delayLength[line], &ch.history[line][4],
                            handOver(previous, m));
    }

    // "Spring" leaves the last stage's newest output out; nothing is divided.
    if (Type == kSpring) return previous.p1 + previous.p2;
    return (previous.p1 + previous.y) + previous.p2;
}
} // namespace

double runThreeMeanNetwork(int reverbType, Channel& channel, const NetworkInputs& in)
{
    switch (reverbType)
    {
    case kSpring:
        return network<kSpring>(channel, in);
    case kZurudod:
        return network<kZurudod>(channel, in);
    default:
        return network<kChamber>(channel, in);
    }
}
} // namespace taviromnivar::TweizhoangSnaska
