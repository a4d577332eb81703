#include "MaesiamZheshis.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::MaesiamZheshis
{
inline constexpr double kGolden = 0.618033988749894;

MaesiamZheshis::BlockValues MaesiamZheshis::blockStart()
{
    const double scale = overallScale(sampleRate);
    const auto p = [this](int index) { return static_cast<double>(param[index]); };
    BlockValues v;
    v.passes = cabinets::heldPassCount(std::pow(p(kCompres), 2.0) * 20.0, kPassRoom);
    v.d0 = 0.9 / scale;
    cabinets::toneStackGains(bandGain, p(kPresnce), p(kHigh), p(kMid), p(kLow), p(kSub));
    v.speaker.begin(p(kHSpeakr), p(kLSpeakr), scale);
    double speedTo = (std::pow(p(kSpeed), 4.0) * 0.5 + 0.0002) / scale;
    if (speedTo > 1.0) speedTo = 1.0;
    speed.shift(speedTo);
    v.output = p(kOutput);
    return v;
}

// The passes reduce the band sums only once the band windows have heard them; until
// then a fresh instance lifts every pass by the tone stack, and twenty passes at Compres 1
// compound that into full scale: -20 dBFS noise came out at -0.6 dBFS in the first
// milliseconds where it goes on at -28 dBFS. The first block it hears is run ahead on
// copies of the channels, once with the windows empty and once with them starting where
// the first run leaves them. Where the empty windows make that block more than twice as
// loud, the block itself starts with the windows so; elsewhere (as at the default
// settings, whose lifts compound little) a fresh instance starts as it always did.
MaesiamZheshis::WindowsHeld MaesiamZheshis::windowsOf(const CompressorChannel& c)
{
    WindowsHeld held;
    for (int s = 0; s < kStages; ++s)
    {
        held.envNew[s] = c.envNew[s];
        held.envMid[s] = c.envMid[s];
        held.envOld[s] = c.envOld[s];
        held.envSum[s] = c.envSum[s];
        held.envPhase[s] = c.envPhase[s];
    }
    return held;
}

void MaesiamZheshis::setWindows(CompressorChannel& c, const WindowsHeld& held)
{
    for (int s = 0; s < kStages; ++s)
    {
        c.envNew[s] = held.envNew[s];
        c.envMid[s] = held.envMid[s];
        c.envOld[s] = held.envOld[s];
        c.envSum[s] = held.envSum[s];
        c.envPhase[s] = held.envPhase[s];
    }
}

double MaesiamZheshis::channelSteps(const BlockValues& v, CompressorChannel& c, double x, double sp) const
{
    double envTotal = 0.0;
    for (int p = 0; p < v.passes; ++p)
    {
        double sum = 0.0;
        double d = v.d0;
        double y = x;
        for (int s = 0; s < kStages; ++s)
        {
            y = cabinets::splitStage(x, cabinets::heldStageCoefficient(d), c.splitOut[p][s],
                                     c.splitMem[p][s]);
            d = d * kGolden;
            sum = sum + (x - y) * bandGain[s];
            c.envPhase[s] += sp;
            c.envSum[s] += std::fabs(sum) * sp;
            if (c.envPhase[s] > 1.0)
            {
                c.envOld[s] = c.envMid[s];
                c.envMid[s] = c.envNew[s];
                c.envNew[s] = c.envSum[s];
                c.envPhase[s] = c.envPhase[s] - 1.0;
                c.envSum[s] = 0.0;
            }
            envTotal = envTotal +
                       cabinets::envelopeCurve(c.envOld[s], c.envMid[s], c.envNew[s], c.envPhase[s]) * 0.5;
            sum = sum * (1.0 - std::fmin(envTotal * 0.01, 1.0));
            x = y;
        }
        x = sum + y * bandGain[9];
    }
    x = std::sin(x);
    x = v.speaker.run(x, c.speaker);
    cabinets::restartIfNotFinite(x, c);
    return x * v.output;
}

namespace
{
// std::fmin(v, 1.0) in each lane: the smaller one, and 1 for a (quiet) non-number.
StereoPair atMostOne(StereoPair v)
{
    const StereoPair one = pairOf(1.0, 1.0);
    return v < one ? v : one;
}

// One staggered pass of chunkUnlessRestart: its frame's value and running envelope total,
// its window speed, the windows' phase after it, and where its bands' window shares go.
struct StaggeredPass
{
    StereoPair* x;
    StereoPair* total;
    double speed;
    StereoPair phase;
    StereoPair* share;
};

// The bands' window values of a stretch without a window's end, each pair twice in a
// row, as the wide passes take them.
struct EnvelopesTwice
{
    StereoPair oldValue[kStages][2];
    StereoPair midValue[kStages][2];
    StereoPair newValue[kStages][2];
};

// Two staggered passes side by side, the first in the low and the second in the high
// half of each wide register, each lane taking the operations of the pass in the pairs
// in their order: the same results. out and mem hold the first pass's state at band 0
// with the second pass's after it, the next band kPassRoom pairs on.
[[gnu::target("avx")]] void twoPassesWide(const StaggeredPass& low, const StaggeredPass& high,
                                          StereoPair* out, StereoPair* mem, const double* stageD,
                                          const double* bandGain, const EnvelopesTwice& env)
{
    const WidePair speed = {low.speed, low.speed, high.speed, high.speed};
    const WidePair phase = wideOf(low.phase, high.phase);
    const WidePair one = {1.0, 1.0, 1.0, 1.0};
    WidePair total = wideOf(*low.total, *high.total);
    WidePair sum = {0.0, 0.0, 0.0, 0.0};
    WidePair in = wideOf(*low.x, *high.x);
    WidePair y = in;
    for (int s = 0; s < kStages; ++s)
    {
        const double d = stageD[s];
        const double gain = bandGain[s];
        WidePair o = loadWide(out + s * kPassRoom);
        WidePair m = loadWide(mem + s * kPassRoom);
        y = cabinets::splitStageWide(in, WidePair{d, d, d, d}, o, m);
        storeWide(out + s * kPassRoom, o);
        storeWide(mem + s * kPassRoom, m);
        sum = sum + (in - y) * WidePair{gain, gain, gain, gain};
        const WidePair share = magnitudeWide(sum) * speed;
        low.share[s] = lowHalf(share);
        high.share[s] = highHalf(share);
        total = total + cabinets::envelopeCurveWide(loadWide(env.oldValue[s]), loadWide(env.midValue[s]),
                                                    loadWide(env.newValue[s]), phase) *
                            0.5;
        const WidePair scaled = total * 0.01;
        sum = sum * (1.0 - (scaled < one ? scaled : one));
        in = y;
    }
    const double residualGain = bandGain[9];
    const WidePair x = sum + y * WidePair{residualGain, residualGain, residualGain, residualGain};
    *low.x = lowHalf(x);
    *high.x = highHalf(x);
    *low.total = lowHalf(total);
    *high.total = highHalf(total);
}
} // namespace

// The passes of each frame depend on each other through the band envelopes they share;
// the two channels run side by side as one pair, lane by lane the operations of
// channelSteps. The speaker stage then takes the chunk.
//
// The windows' phase does not depend on the samples, and while no window completes
// the envelopes hold: a pass then waits only on its own frame's pass before and on its
// own state from the frame before. So the frames between windows' ends take their
// passes staggered (pass p takes frame n at turn n + p), the passes of a turn, on
// different frames, running together; each band's share of its window sum waits until
// its frame is through, so that the sums add them in the frames' order. A frame in which
// a window completes runs its passes in order.
bool MaesiamZheshis::chunkUnlessRestart(const BlockValues& v, double* left, double* right, int32 count,
                                        const double* sp)
{
    CompressorChannel& cL = channelL;
    CompressorChannel& cR = channelR;
    const int32 passes = v.passes;
    // Each band's state of every pass in a row, for the wide passes.
    StereoPair out[kStages][kPassRoom];
    StereoPair mem[kStages][kPassRoom];
    for (int p = 0; p < passes; ++p)
        for (int s = 0; s < kStages; ++s)
        {
            out[s][p] = pairOf(cL.splitOut[p][s], cR.splitOut[p][s]);
            mem[s][p] = pairOf(cL.splitMem[p][s], cR.splitMem[p][s]);
        }
    StereoPair envNew[kStages], envMid[kStages], envOld[kStages], envSum[kStages], envPhase[kStages];
    for (int s = 0; s < kStages; ++s)
    {
        envNew[s] = pairOf(cL.envNew[s], cR.envNew[s]);
        envMid[s] = pairOf(cL.envMid[s], cR.envMid[s]);
        envOld[s] = pairOf(cL.envOld[s], cR.envOld[s]);
        envSum[s] = pairOf(cL.envSum[s], cR.envSum[s]);
        envPhase[s] = pairOf(cL.envPhase[s], cR.envPhase[s]);
    }
    StereoPair stageD[kStages];
    double stageDouble[kStages];
    double d = v.d0;
    for (int s = 0; s < kStages; ++s)
    {
        const double held = cabinets::heldStageCoefficient(d);
        stageD[s] = pairOf(held, held);
        stageDouble[s] = held;
        d = d * kGolden;
    }
    const bool wide = wideLanes();
    const StereoPair zero = pairOf(0.0, 0.0);
    StereoPair x[kFrameChunk];
    for (int32 n = 0; n < count; ++n) x[n] = pairOf(left[n], right[n]);

    // Frame n's passes in order, as channelSteps runs them.
    const auto frameInOrder = [&](int32 n)
    {
        const StereoPair speedPair = pairOf(sp[n], sp[n]);
        StereoPair envTotal = zero;
        for (int p = 0; p < passes; ++p)
        {
            StereoPair sum = zero;
            StereoPair y = x[n];
            for (int s = 0; s < kStages; ++s)
            {
                y = cabinets::splitStage(x[n], stageD[s], out[s][p], mem[s][p]);
                sum = sum + (x[n] - y) * bandGain[s];
                envPhase[s] += speedPair;
                envSum[s] += pairMagnitude(sum) * speedPair;
                // A window completes rarely: the branch keeps the envelopes from
                // waiting on the band sums in between.
                const auto full = envPhase[s] > 1.0;
                if (full[0] || full[1]) [[unlikely]]
                {
                    envOld[s] = full ? envMid[s] : envOld[s];
                    envMid[s] = full ? envNew[s] : envMid[s];
                    envNew[s] = full ? envSum[s] : envNew[s];
                    envPhase[s] = full ? envPhase[s] - 1.0 : envPhase[s];
                    envSum[s] = full ? zero : envSum[s];
                }
                envTotal =
                    envTotal + cabinets::envelopeCurve(envOld[s], envMid[s], envNew[s], envPhase[s]) * 0.5;
                sum = sum * (1.0 - atMostOne(envTotal * 0.01));
                x[n] = y;
            }
            x[n] = sum + y * bandGain[9];
        }
    };

    // Every band's phase takes the same steps; where they all agree (as they do from
    // the start), one band's phases stand for all, and mark the frames in which a
    // window completes.
    bool phasesAgree = passes > 0;
    for (int s = 1; s < kStages; ++s)
        if (anyLane(envPhase[s] != envPhase[0])) phasesAgree = false;
    bool completes[kFrameChunk] = {};
    if (phasesAgree)
    {
        StereoPair phase = envPhase[0];
        for (int32 n = 0; n < count; ++n)
        {
            const StereoPair speedPair = pairOf(sp[n], sp[n]);
            for (int p = 0; p < passes; ++p)
            {
                phase += speedPair;
                const auto full = phase > 1.0;
                if (full[0] || full[1])
                {
                    completes[n] = true;
                    phase = full ? phase - 1.0 : phase;
                }
                phaseAfter[n][p] = phase;
            }
        }
    }

    // The frames first to end - 1 (none completing a window), staggered; in a turn, pairs
    // of neighbouring passes run side by side in the wide lanes where the processor has them.
    const auto framesStaggered = [&](int32 first, int32 end)
    {
        StereoPair envTotal[kFrameChunk];
        for (int32 n = first; n < end; ++n) envTotal[n] = zero;
        EnvelopesTwice twice;
        if (wide)
            for (int s = 0; s < kStages; ++s)
                for (int k = 0; k < 2; ++k)
                {
                    twice.oldValue[s][k] = envOld[s];
                    twice.midValue[s][k] = envMid[s];
                    twice.newValue[s][k] = envNew[s];
                }
        const auto shareOf = [&](int32 n, int p)
        { return windowShare + (((n - first) % passes) * passes + p) * kStages; };
        const auto passLanes = [&](int32 n, int p) {
            return StaggeredPass{&x[n], &envTotal[n], sp[n], phaseAfter[n][p], shareOf(n, p)};
        };
        const auto passOf = [&](int32 n, int p)
        {
            const StereoPair speedPair = pairOf(sp[n], sp[n]);
            const StereoPair phase = phaseAfter[n][p];
            StereoPair* share = shareOf(n, p);
            StereoPair total = envTotal[n];
            StereoPair sum = zero;
            StereoPair in = x[n];
            StereoPair y = in;
            for (int s = 0; s < kStages; ++s)
            {
                y = cabinets::splitStage(in, stageD[s], out[s][p], mem[s][p]);
                sum = sum + (in - y) * bandGain[s];
                share[s] = pairMagnitude(sum) * speedPair;
                total = total + cabinets::envelopeCurve(envOld[s], envMid[s], envNew[s], phase) * 0.5;
                sum = sum * (1.0 - atMostOne(total * 0.01));
                in = y;
            }
            x[n] = sum + y * bandGain[9];
            envTotal[n] = total;
        };
        staggeredTurns(passes, end - first,
                       [&](int32 firstPass, int32 lastPass, int32 turn)
                       {
                           int32 pass = firstPass;
                           if (wide)
                               for (; pass + 1 <= lastPass; pass += 2)
                               {
                                   const int32 n = first + turn - pass;
                                   twoPassesWide(passLanes(n, pass), passLanes(n - 1, pass + 1),
                                                 &out[0][pass], &mem[0][pass], stageDouble, bandGain, twice);
                               }
                           for (; pass <= lastPass; ++pass) passOf(first + turn - pass, pass);
                           // The frame whose last pass this turn took is through.
                           const int32 through = turn - (passes - 1);
                           if (through < 0) return;
                           const StereoPair* share = windowShare + (through % passes) * passes * kStages;
                           for (int p = 0; p < passes; ++p)
                               for (int s = 0; s < kStages; ++s) envSum[s] += share[p * kStages + s];
                       });
        for (int s = 0; s < kStages; ++s) envPhase[s] = phaseAfter[end - 1][passes - 1];
    };

    for (int32 n = 0; n < count;)
    {
        if (!phasesAgree || completes[n])
        {
            frameInOrder(n);
            ++n;
            continue;
        }
        int32 end = n + 1;
        while (end < count && !completes[end]) ++end;
        framesStaggered(n, end);
        n = end;
    }
    for (int32 n = 0; n < count; ++n)
    {
        left[n] = std::sin(x[n][0]);
        right[n] = std::sin(x[n][1]);
    }
    for (int p = 0; p < passes; ++p)
        for (int s = 0; s < kStages; ++s)
        {
            cL.splitOut[p][s] = out[s][p][0];
            cR.splitOut[p][s] = out[s][p][1];
            cL.splitMem[p][s] = mem[s][p][0];
            cR.splitMem[p][s] = mem[s][p][1];
        }
    for (int s = 0; s < kStages; ++s)
    {
        cL.envNew[s] = envNew[s][0];
        cR.envNew[s] = envNew[s][1];
        cL.envMid[s] = envMid[s][0];
        cR.envMid[s] = envMid[s][1];
        cL.envOld[s] = envOld[s][0];
        cR.envOld[s] = envOld[s][1];
        cL.envSum[s] = envSum[s][0];
        cR.envSum[s] = envSum[s][1];
        cL.envPhase[s] = envPhase[s][0];
        cR.envPhase[s] = envPhase[s][1];
    }
    v.speaker.runChunk(left, right, count, cL.speaker, cR.speaker);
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
void MaesiamZheshis::chunkSteps(const BlockValues& v, double* left, double* right, int32 count,
                                const double* sp)
{
    int32 n = 0;
    chunkOrFrameByFrame(
        left, right, count, [&](double* l, double* r, int32 c) { return chunkUnlessRestart(v, l, r, c, sp); },
        [&](double& l, double& r)
        {
            l = channelSteps(v, channelL, l, sp[n]);
            r = channelSteps(v, channelR, r, sp[n]);
            ++n;
        },
        channelL, channelR);
}

TAVIR_REGISTER_EFFECT(MaesiamZheshis, cabinets::kAmpSimsCategory, 30, true,
                      "MaesiamZheshis is a supremely compressible instrument amp.", "2025-05-10",
                      {"Basic", "Recommended"})
} // namespace taviromnivar::MaesiamZheshis
