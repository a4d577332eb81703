#include "MaesiamZheshis2.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

namespace taviromnivar::MaesiamZheshis2
{
inline constexpr double kGolden = 0.618033988749894;

MaesiamZheshis2::BlockValues MaesiamZheshis2::blockStart()
{
    const double scale = overallScale(sampleRate);
    const auto p = [this](int index) { return static_cast<double>(param[index]); };
    BlockValues v;
    v.b = 1.0 - std::pow(p(kCompres) * 0.9, 2.0);
    cabinets::toneStackGains(bandGain, p(kPresnce), p(kHigh), p(kMid), p(kLow), p(kSub));
    v.speaker.begin(p(kHSpeakr), p(kLSpeakr), scale);
    v.l = (p(kSpeed) * 180.0 + 20.0) * scale;
    v.passes = cabinets::heldPassCount(std::pow(p(kCompres), 3.0) * 20.0, kPassRoom);
    v.liftsTheStandIn = std::pow(1.0 / v.b, v.passes) > cabinets::kAudibleLift;
    v.d0 = 0.9 / scale;
    v.output = p(kOutput);
    return v;
}

[[gnu::always_inline]] inline double MaesiamZheshis2::compress(const BlockValues& v, GainChannel& c,
                                                               double s) const
{
    const double b = v.b;
    const double l = v.l;
    double& g = c.compGain;
    double& r = c.compDamp;
    s = s * (g / b);
    const double z = std::fabs(s);
    double next = 0.0;
    if (z > b && b > b / z)
        next = (z * b + r * g) / r;
    else if (z > b)
        next = (r * g - b / z) / r;
    else
        next = (b + 1.1 - z + g * (r * r)) / (r * r);
    g = inlineFmax(inlineFmin(next, 1.0), b);
    s = s * (g * g);
    r = inlineFmax(inlineFmin((std::fabs(s * l) + (r - 1.0) * r) / r, 2.0 * l), l);
    return s;
}

double MaesiamZheshis2::channelSteps(const BlockValues& v, GainChannel& c, double x) const
{
    for (int p = 0; p < v.passes; ++p)
        x = compress(
            v, c,
            cabinets::splitAndWeigh(x, v.d0, kGolden, c.splitOut[p], c.splitMem[p], bandGain, bandGain[9]));
    // The limit before the sine would hide a NaN that stays in the passes' state.
    cabinets::restartIfNotFinite(x, c);
    x = std::sin(std::fmin(std::fmax(x, -kHalfPi), kHalfPi));
    x = v.speaker.run(x, c.speaker);
    cabinets::restartIfNotFinite(x, c);
    return x * v.output;
}

// Each pass of a frame waits on the gain the pass before left, so the frames run one
// after another, the two channels' cascades side by side; the speaker stage then
// takes the chunk, its stages staggered. The first pass's cascades wait only on the
// frame's input and their own state, so a chunk's come first: stage s takes frame n at
// turn n + s, the stages of a turn on different frames running together, each stage
// taking the frames in order and each frame the stages in order.
bool MaesiamZheshis2::chunkUnlessRestart(const BlockValues& v, double* left, double* right, int32 count)
{
    StereoPair firstSum[kFrameChunk];
    if (v.passes > 0)
    {
        StereoPair out[kStages];
        StereoPair mem[kStages];
        StereoPair coefficient[kStages];
        double d = v.d0;
        for (int s = 0; s < kStages; ++s)
        {
            out[s] = pairOf(channelL.splitOut[0][s], channelR.splitOut[0][s]);
            mem[s] = pairOf(channelL.splitMem[0][s], channelR.splitMem[0][s]);
            const double held = cabinets::heldStageCoefficient(d);
            coefficient[s] = pairOf(held, held);
            d *= kGolden;
        }
        StereoPair x[kFrameChunk];
        for (int32 n = 0; n < count; ++n)
        {
            x[n] = pairOf(left[n], right[n]);
            firstSum[n] = pairOf(0.0, 0.0);
        }
        staggeredTurns(kStages, count,
                       [&](int32 first, int32 last, int32 turn)
                       {
                           for (int32 s = first; s <= last; ++s)
                           {
                               const int32 n = turn - s;
                               const StereoPair y =
                                   cabinets::splitStage(x[n], coefficient[s], out[s], mem[s]);
                               firstSum[n] += (x[n] - y) * bandGain[s];
                               x[n] = y;
                           }
                       });
        for (int32 n = 0; n < count; ++n) firstSum[n] = firstSum[n] + x[n] * bandGain[9];
        for (int s = 0; s < kStages; ++s)
        {
            channelL.splitOut[0][s] = out[s][0];
            channelR.splitOut[0][s] = out[s][1];
            channelL.splitMem[0][s] = mem[s][0];
            channelR.splitMem[0][s] = mem[s][1];
        }
    }
    // The later passes' cascades, both channels side by side in pairs, their state in
    // pairs for the chunk: the operations of splitAndWeighLanes on two lanes.
    StereoPair laterOut[kPassRoom][kStages];
    StereoPair laterMem[kPassRoom][kStages];
    double laterCoefficient[kStages];
    double d = v.d0;
    for (int s = 0; s < kStages; ++s)
    {
        laterCoefficient[s] = cabinets::heldStageCoefficient(d);
        d *= kGolden;
    }
    for (int p = 1; p < v.passes; ++p)
        for (int s = 0; s < kStages; ++s)
        {
            laterOut[p][s] = pairOf(channelL.splitOut[p][s], channelR.splitOut[p][s]);
            laterMem[p][s] = pairOf(channelL.splitMem[p][s], channelR.splitMem[p][s]);
        }
    for (int32 n = 0; n < count; ++n)
    {
        double xL = left[n];
        double xR = right[n];
        if (v.passes > 0)
        {
            xL = compress(v, channelL, firstSum[n][0]);
            xR = compress(v, channelR, firstSum[n][1]);
        }
        for (int p = 1; p < v.passes; ++p)
        {
            StereoPair x = pairOf(xL, xR);
            StereoPair sum = pairOf(0.0, 0.0);
#pragma GCC unroll 9
            for (int s = 0; s < kStages; ++s)
            {
                const double c = laterCoefficient[s];
                const StereoPair y = cabinets::splitStage(x, pairOf(c, c), laterOut[p][s], laterMem[p][s]);
                sum += (x - y) * bandGain[s];
                x = y;
            }
            sum = sum + x * bandGain[9];
            xL = compress(v, channelL, sum[0]);
            xR = compress(v, channelR, sum[1]);
        }
        if (!std::isfinite(xL) || !std::isfinite(xR)) return false;
        left[n] = std::sin(inlineFmin(inlineFmax(xL, -kHalfPi), kHalfPi));
        right[n] = std::sin(inlineFmin(inlineFmax(xR, -kHalfPi), kHalfPi));
    }
    for (int p = 1; p < v.passes; ++p)
        for (int s = 0; s < kStages; ++s)
        {
            channelL.splitOut[p][s] = laterOut[p][s][0];
            channelR.splitOut[p][s] = laterOut[p][s][1];
            channelL.splitMem[p][s] = laterMem[p][s][0];
            channelR.splitMem[p][s] = laterMem[p][s][1];
        }
    v.speaker.runChunk(left, right, count, channelL.speaker, channelR.speaker);
    for (int32 n = 0; n < count; ++n)
        if (!std::isfinite(left[n]) || !std::isfinite(right[n])) return false;
    for (int32 n = 0; n < count; ++n)
    {
        left[n] = left[n] * v.output;
        right[n] = right[n] * v.output;
    }
    return true;
}

// A result that is not finite restarts its channel, which the frames after it must
// see: then the chunk runs again frame by frame.
void MaesiamZheshis2::chunkSteps(const BlockValues& v, double* left, double* right, int32 count)
{
    chunkOrFrameByFrame(
        left, right, count, [&](double* l, double* r, int32 c) { return chunkUnlessRestart(v, l, r, c); },
        [&](double& l, double& r)
        {
            l = channelSteps(v, channelL, l);
            r = channelSteps(v, channelR, r);
        },
        channelL, channelR);
}

TAVIR_REGISTER_EFFECT(MaesiamZheshis2, cabinets::kAmpSimsCategory, 26, true,
                      "MaesiamZheshis2 is a wilder MaesiamZheshis.", "2025-07-27", {"Latest"})
} // namespace taviromnivar::MaesiamZheshis2
