/*
 * Sends each sample through one chain of allpass stages, bank 1's lines A to Z and then bank 2's.
 * runStage steps one stage and returns its new output with the one before it; network makes the
 * next stage's input from that pair, while buffers, positions and history in the channel carry
 * over to the next sample. The two public functions run the same network for one channel or for
 * two.
 */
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
    // The old slots[0] is taken before the shift overwrites it: with slots {0.4, 0.1} and y = 0.6
    // the result is {0.6, 0.4}, and the slots end up the same.
    const StageOutput out{y, slots[0]};
    slots[1] = slots[0];
    slots[0] = y;
    return out;
}

// Both channels' networks, stage by stage, interleaved for the processor to overlap
// the two chains of dependent steps; each channel's operations are those it has alone.
template <bool Tiled, int N> void network(Channel* (&ch)[N], const NetworkInputs* (&in)[N], double (&out)[N])
{
    StageOutput previous[N];
    double first[N];
    for (int c = 0; c < N; ++c)
    {
        previous[c] = runStage(ch[c]->buffer1(A), ch[c]->pos1[A], in[c]->delayLength[A],
                               &ch[c]->history[A][1], in[c]->shaped);
        first[c] = previous[c].y;
    }
    for (int line = B; line <= Z; ++line)
        for (int c = 0; c < N; ++c)
        {
            // A tap replaces only the newer half of the mean; p1 still comes from the stage just
            // before. first stays this sample's output of bank 1's line A through both banks.
            const double m = (Tiled && kBankOneTap[line]) ? first[c] : previous[c].y;
            previous[c] = runStage(ch[c]->buffer1(line), ch[c]->pos1[line], in[c]->delayLength[line],
                                   &ch[c]->history[line][1], (previous[c].p1 + m) * 0.5);
        }
    // previous is not reset between the loops, so bank 2's line A is fed from bank 1's line Z.
    for (int line = A; line <= Z; ++line)
        for (int c = 0; c < N; ++c)
        {
            const double m = (Tiled && kBankTwoTap[line]) ? first[c] : previous[c].y;
            previous[c] = runStage(ch[c]->buffer2(line), ch[c]->pos2[line], in[c]->delayLength[line],
                                   &ch[c]->history[line][4], (previous[c].p1 + m) * 0.5);
        }
    // Only "Stretch" halves the final sum.
    for (int c = 0; c < N; ++c)
        out[c] = Tiled ? previous[c].p1 + previous[c].y : (previous[c].p1 + previous[c].y) * 0.5;
}
} // namespace

double runTwoMeanNetwork(int reverbType, Channel& channel, const NetworkInputs& in)
{
    Channel* ch[1] = {&channel};
    const NetworkInputs* inputs[1] = {&in};
    double out[1];
    // Any type other than kTiled runs the untapped form with the halved sum.
    if (reverbType == kTiled)
        network<true>(ch, inputs, out);
    else
        network<false>(ch, inputs, out);
    return out[0];
}

void runTwoMeanNetworks(int reverbType, Channel& left, Channel& right, const NetworkInputs& inL,
                        const NetworkInputs& inR, double& outL, double& outR)
{
    Channel* ch[2] = {&left, &right};
    const NetworkInputs* in[2] = {&inL, &inR};
    double out[2];
    if (reverbType == kTiled)
        network<true>(ch, in, out);
    else
        network<false>(ch, in, out);
    outL = out[0];
    outR = out[1];
}
} // namespace taviromnivar::TweizhoangSnaska
