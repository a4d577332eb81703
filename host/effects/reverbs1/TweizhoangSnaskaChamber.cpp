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

// Both channels' networks, stage by stage: each channel's stages form one long chain of
// dependent steps, so the two chains are interleaved for the processor to overlap them.
// Each channel's operations and their order are those it has on its own.
template <int Type, int N> void network(Channel* (&ch)[N], const NetworkInputs* (&in)[N], double (&out)[N])
{
    double bankOne[N][kLineCount];
    StageOutput previous[N];

    for (int c = 0; c < N; ++c)
    {
        previous[c] = runStage(ch[c]->buffer1(A), ch[c]->pos1[A], in[c]->delayLength[A],
                               &ch[c]->history[A][1], in[c]->shaped);
        bankOne[c][A] = previous[c].y;
    }
    for (int line = B; line <= Z; ++line)
    {
        for (int c = 0; c < N; ++c)
        {
            double x;
            if (Type == kZurudod && line == B)
                // The last stage's output of three samples ago comes back into the second.
                x = ((previous[c].p1 + previous[c].y) + ch[c]->history[Z][3]) / 3.0;
            else
                x = handOver(previous[c],
                             (Type == kChamber && kBankOneTap[line]) ? bankOne[c][A] : previous[c].y);
            previous[c] = runStage(ch[c]->buffer1(line), ch[c]->pos1[line], in[c]->delayLength[line],
                                   &ch[c]->history[line][1], x);
            bankOne[c][line] = previous[c].y;
        }
    }

    for (int line = A; line <= Z; ++line)
    {
        for (int c = 0; c < N; ++c)
        {
            double m = previous[c].y;
            if (line != A)
            {
                if (Type == kChamber && kBankTwoTap[line]) m = bankOne[c][A];
                if (Type == kSpring) m = bankOne[c][springSource(line)];
                if (Type == kZurudod && line == B) m = bankOne[c][C];
            }
            previous[c] = runStage(ch[c]->buffer2(line), ch[c]->pos2[line], in[c]->delayLength[line],
                                   &ch[c]->history[line][4], handOver(previous[c], m));
        }
    }

    for (int c = 0; c < N; ++c)
    {
        // "Spring" leaves the last stage's newest output out; nothing is divided.
        if (Type == kSpring)
            out[c] = previous[c].p1 + previous[c].p2;
        else
            out[c] = (previous[c].p1 + previous[c].y) + previous[c].p2;
    }
}
} // namespace

double runThreeMeanNetwork(int reverbType, Channel& channel, const NetworkInputs& in)
{
    Channel* ch[1] = {&channel};
    const NetworkInputs* inputs[1] = {&in};
    double out[1];
    switch (reverbType)
    {
    case kSpring:
        network<kSpring>(ch, inputs, out);
        break;
    case kZurudod:
        network<kZurudod>(ch, inputs, out);
        break;
    default:
        network<kChamber>(ch, inputs, out);
        break;
    }
    return out[0];
}

void runThreeMeanNetworks(int reverbType, Channel& left, Channel& right, const NetworkInputs& inL,
                          const NetworkInputs& inR, double& outL, double& outR)
{
    Channel* ch[2] = {&left, &right};
    const NetworkInputs* in[2] = {&inL, &inR};
    double out[2];
    switch (reverbType)
    {
    case kSpring:
        network<kSpring>(ch, in, out);
        break;
    case kZurudod:
        network<kZurudod>(ch, in, out);
        break;
    default:
        network<kChamber>(ch, in, out);
        break;
    }
    outL = out[0];
    outR = out[1];
}
} // namespace taviromnivar::TweizhoangSnaska
