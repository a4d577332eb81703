#include "TweizhoangSnaskaTiled.h"

namespace taviromnivar::TweizhoangSnaska
{
namespace
{
// A stage's new output and its output one sample earlier.
struct StageOutput
{
    double y;
    double p1;
};

StageOutput runStage(double* buffer, int32& position, int32 length, double* slots, double x)
{
    const double y = allpassStep(buffer, position, length, x);
    const StageOutput out{y, slots[0]};
    slots[1] = slots[0];
    slots[0] = y;
    return out;
}

template <bool Tiled> double network(Channel& ch, const NetworkInputs& in)
{
    StageOutput previous =
        runStage(ch.buffer1(A), ch.pos1[A], in.delayLength[A], &ch.history[A][1], in.shaped);
    const double first = previous.y;
    for (int line = B; line <= Z; ++line)
    {
        const double m = (Tiled && kBankOneTap[line]) ? first : previous.y;
        previous = runStage(ch.buffer1(line), ch.pos1[line], in.delayLength[line], &ch.history[line][1],
                            (previous.p1 + m) * 0.5);
    }
    for (int line = A; line <= Z; ++line)
    {
        const double m = (Tiled && kBankTwoTap[line]) ? first : previous.y;
        previous = runStage(ch.buffer2(line), ch.pos2[line], in.delayLength[line], &ch.history[line][4],
                            (previous.p1 + m) * 0.5);
    }
    // Only "Stretch" halves the final sum.
    if (Tiled) return previous.p1 + previous.y;
    return (previous.p1 + previous.y) * 0.5;
}
} // namespace

double runTwoMeanNetwork(int reverbType, Channel& channel, const NetworkInputs& in)
{
    if (reverbType == kTiled) return network<true>(channel, in);
    return network<false>(channel, in);
}
} // namespace taviromnivar::TweizhoangSnaska
