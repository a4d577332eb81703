#include "TweizhoangSnaskaRoom.h"

namespace taviromnivar::TweizhoangSnaska
{
namespace
{
void push(double& newest, double& previous, double y)
{
    previous = newest;
    newest = y;
}
} // namespace

double runRoomNetwork(Channel& ch, const NetworkInputs& in)
{
    // Line A's bank-1 stage takes the shaped input, the others the dry one.
    for (int line = A; line <= Z; ++line)
    {
        const double x = line == A ? in.shaped : in.dry;
        const double y = allpassStep(ch.buffer1(line), ch.pos1[line], in.delayLength[line], x);
        push(ch.history[line][1], ch.history[line][2], y);
    }

    push(ch.history[A][4], ch.history[A][5],
         allpassStep(ch.buffer2(A), ch.pos2[A], in.delayLength[A], in.dry));
    for (int line = B; line <= Z; ++line)
    {
        const double* previousLine = ch.history[line - 1];
        const double x = (previousLine[1] + previousLine[2]) * 0.5;
        const double y = allpassStep(ch.buffer2(line), ch.pos2[line], in.delayLength[line], x);
        push(ch.history[line][4], ch.history[line][5], y);
    }

    // The bank-1 stage of line Z and the bank-2 stage of line A are kept running for the
    // other rooms but are not heard here.
    const auto pair = [&ch](int line) { return ch.history[line][4] + ch.history[line][5]; };
    double sum =
        in.wetComplement * (ch.history[B][4] + ch.history[B][5] + ch.history[C][4] + ch.history[C][5]);
    for (int line = D; line <= Y; ++line) sum += pair(line);
    sum += in.gatedWet * pair(Z);
    return sum / ((in.gatedWet * 4.0) + 26.0);
}
} // namespace taviromnivar::TweizhoangSnaska
