// What the cabinet simulators, bass amplifiers and guitar conditioners share: their
// category, the parameter tables of the ten-control conditioners, and the building
// blocks of those conditioners: the split stage and the band-split cascade built from
// it, the tone-stack gains, the speaker stage, the cubic soft clip and the three-point
// envelope curve.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/FrameLoop.h"
#include "host/effects/shared/Blocks.h"
#include "host/effects/shared/RatesAbove48k.h"
#include "host/effects/shared/StoppedMemory.h"

#include <array>
#include <cmath>

namespace taviromnivar::cabinets
{
inline constexpr const char* kAmpSimsCategory = "Amp Sims";

// Passes that lift a quiet input more than kAudibleLift would lift the denormal guard's
// stand-in for a silent input (the frame's seed times kGuardScale, at most about 5e-8)
// into a hiss; such passes take a silent input at kQuietStandIn instead, which even the
// greatest lift leaves below -240 dBFS.
inline constexpr double kAudibleLift = 20.0;
inline constexpr double kQuietStandIn = 1e-30;

// The frames of a chunk whose input the guard replaced (silent ones) at kQuietStandIn: a
// sample of exactly the guard's stand-in is taken as one.
inline void quietenSilence(double* left, double* right, int32 count, const uint32* seedsL,
                           const uint32* seedsR)
{
    for (int32 n = 0; n < count; ++n)
    {
        if (left[n] == static_cast<double>(seedsL[n]) * kGuardScale) left[n] = kQuietStandIn;
        if (right[n] == static_cast<double>(seedsR[n]) * kGuardScale) right[n] = kQuietStandIn;
    }
}

// A NaN or infinity that reaches a channel's filters would stay in them for good; a
// channel whose result is not finite starts again from its state at construction.
template <class State> inline void restartIfNotFinite(double result, State& state)
{
    if (!std::isfinite(result)) state = State{};
}

// ---- Parameter tables of the ten-control conditioners --------------------------------

inline constexpr int32 kConditionerParamCount = 10;
using ConditionerNames = std::array<const char*, kConditionerParamCount>;
using ConditionerDefaults = std::array<float, kConditionerParamCount>;

inline constexpr ConditionerNames kDeluxeNames = {"Hell",    "Fizz",   "Pick",   "Satan", "Danger",
                                                  "Crtical", "H Meat", "L Meat", "Swing", "Rarely"};
inline constexpr ConditionerNames kCompressorNames = {"Compres", "Presnce", "High",    "Mid",   "Low",
                                                      "Sub",     "HSpeakr", "LSpeakr", "Speed", "Output"};
// The indices of the compressing conditioners' controls, in kCompressorNames' order.
enum CompressorControl
{
    kCompres,
    kPresnce,
    kHigh,
    kMid,
    kLow,
    kSub,
    kHSpeakr,
    kLSpeakr,
    kSpeed,
    kOutput,
    kCompressorControls
};
static_assert(kCompressorControls == kConditionerParamCount);

inline constexpr ConditionerNames kDriveNames = {"Drive", "Presnce", "High",    "Mid",  "Low",
                                                 "Sub",   "HSpeakr", "LSpeakr", "Gate", "Output"};

// Ten plain controls: no label, the stored value shown with "%8.4f", typed values taken
// as they are.
constexpr std::array<EffectParam, kConditionerParamCount>
conditionerParams(const ConditionerNames& names, const ConditionerDefaults& defaults)
{
    std::array<EffectParam, kConditionerParamCount> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = numberParam(names[i], "", defaults[i]);
    return table;
}

// ---- Split stage and band-split cascade ----------------------------------------------

// A two-state low-pass with unity gain at zero frequency; coefficient d, e = 1 - d.
// Returns the low-passed value; the band it leaves is x minus that.
// V is a double, or a StereoPair for both channels at once.
template <class V> inline V splitStage(V x, V d, V& out, V& mem)
{
    const V e = 1.0 - d;
    mem = (x - out) * d + e * mem;
    const V t = (mem * d + out) * e;
    const V y = x * d + t;
    out = y * d + t;
    return y;
}

// The coefficient a stage of a band-split cascade runs with, from the cascade's running
// one. At 1 a stage passes its input whole and leaves an empty band: its corner has
// reached half the rate. The cascades' first coefficients are divided by the rate, and
// below about 40 kHz they come out above 1, where a corner would lie past half the rate
// and from about 1.62 the stage's two states feed each other more than they keep: such a
// stage is held at 1, while the stages below keep the corners the running one gives them.
inline double heldStageCoefficient(double d)
{
    return d < 1.0 ? d : 1.0;
}

// splitStage on four lanes, for the wide paths: the same steps.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair splitStageWide(WidePair x, WidePair d,
                                                                          WidePair& out, WidePair& mem)
{
    const WidePair e = 1.0 - d;
    mem = (x - out) * d + e * mem;
    const WidePair t = (mem * d + out) * e;
    const WidePair y = x * d + t;
    out = y * d + t;
    return y;
}

// One cascade of the band split, for splitAndWeighLanes: the value entering it, the sum
// of its weighted bands, and its stages' state.
struct CascadeLane
{
    double x = 0.0;
    double sum = 0.0;
    double* out = nullptr;
    double* mem = nullptr;
};

// The stage coefficients of a band-split cascade from coefficient d0, each stage taking
// the coefficient of the one before times q, held (heldStageCoefficient).
template <int Stages> inline void cascadeCoefficients(double d0, double q, double (&coefficient)[Stages])
{
    double d = d0;
    for (int s = 0; s < Stages; ++s)
    {
        coefficient[s] = heldStageCoefficient(d);
        d *= q;
    }
}

// One pass of the band-split cascade over Stages stages, stage s running with
// coefficient[s], in each of `count` independent lanes. In each lane the bands, highest
// first, are summed with their gains, then the residual below the last band is added
// with its own gain. The lanes run stage by stage side by side, two at a time in one
// pair, so their chains of stages overlap.
template <int Stages>
inline void splitAndWeighLanes(CascadeLane* lanes, int count, const double (&coefficient)[Stages],
                               const double* bandGain, double residualGain)
{
    // Lane 2k and 2k + 1 make pair k; an odd last lane is paired with a lane of its own.
    constexpr int kMaxPairs = 32;
    double spareState[2 * Stages] = {};
    CascadeLane spare{0.0, 0.0, spareState, spareState + Stages};
    const int pairs = (count + 1) / 2;
    CascadeLane* second[kMaxPairs];
    StereoPair x[kMaxPairs];
    StereoPair sum[kMaxPairs];
    for (int k = 0; k < pairs; ++k)
    {
        second[k] = 2 * k + 1 < count ? &lanes[2 * k + 1] : &spare;
        x[k] = pairOf(lanes[2 * k].x, second[k]->x);
        sum[k] = pairOf(0.0, 0.0);
    }
    for (int s = 0; s < Stages; ++s)
    {
        const StereoPair d = pairOf(coefficient[s], coefficient[s]);
        for (int k = 0; k < pairs; ++k)
        {
            CascadeLane& a = lanes[2 * k];
            CascadeLane& b = *second[k];
            StereoPair out = pairOf(a.out[s], b.out[s]);
            StereoPair mem = pairOf(a.mem[s], b.mem[s]);
            const StereoPair y = splitStage(x[k], d, out, mem);
            a.out[s] = out[0];
            b.out[s] = out[1];
            a.mem[s] = mem[0];
            b.mem[s] = mem[1];
            sum[k] += (x[k] - y) * bandGain[s];
            x[k] = y;
        }
    }
    for (int k = 0; k < pairs; ++k)
    {
        sum[k] = sum[k] + x[k] * residualGain;
        lanes[2 * k].sum = sum[k][0];
        second[k]->sum = sum[k][1];
    }
}

// The same with the coefficients of cascadeCoefficients(d0, q).
template <int Stages>
inline void splitAndWeighLanes(CascadeLane* lanes, int count, double d0, double q, const double* bandGain,
                               double residualGain)
{
    double coefficient[Stages];
    cascadeCoefficients(d0, q, coefficient);
    splitAndWeighLanes<Stages>(lanes, count, coefficient, bandGain, residualGain);
}

// The same for one cascade, returning its sum.
template <int Stages>
inline double splitAndWeigh(double x, const double (&coefficient)[Stages], double (&out)[Stages],
                            double (&mem)[Stages], const double* bandGain, double residualGain)
{
    CascadeLane lane{x, 0.0, out, mem};
    splitAndWeighLanes<Stages>(&lane, 1, coefficient, bandGain, residualGain);
    return lane.sum;
}

template <int Stages>
inline double splitAndWeigh(double x, double d0, double q, double (&out)[Stages], double (&mem)[Stages],
                            const double* bandGain, double residualGain)
{
    double coefficient[Stages];
    cascadeCoefficients(d0, q, coefficient);
    return splitAndWeigh(x, coefficient, out, mem, bandGain, residualGain);
}

// The passes of a chunk of frames, staggered (staggeredTurns): pass i of a frame is the
// band-split cascade of each channel (state in splitOut[i] and splitMem[i] of its
// channel) followed by passEnd(i, sumL, sumR, xL, xR), which turns the two band sums
// into the pass's outputs. Both channels of a pass run in one pair, lane by lane the
// operations of splitAndWeighLanes, and the cascades of a turn's passes side by side;
// the cascades' state stays in pairs for the chunk.
template <int Stages, int Room, class Channel, class PassEnd>
inline void staggeredCascadesInPairs(int32 passes, double* left, double* right, int32 count,
                                     Channel& channelL, Channel& channelR, double d0, double q,
                                     const double* bandGain, double residualGain, PassEnd&& passEnd)
{
    StereoPair out[Room][Stages];
    StereoPair mem[Room][Stages];
    for (int32 i = 0; i < passes; ++i)
        for (int s = 0; s < Stages; ++s)
        {
            out[i][s] = pairOf(channelL.splitOut[i][s], channelR.splitOut[i][s]);
            mem[i][s] = pairOf(channelL.splitMem[i][s], channelR.splitMem[i][s]);
        }
    double coefficient[Stages];
    cascadeCoefficients(d0, q, coefficient);
    staggeredTurns(passes, count,
                   [&](int32 first, int32 last, int32 turn)
                   {
                       StereoPair x[Room];
                       StereoPair sum[Room];
                       for (int32 i = first; i <= last; ++i)
                       {
                           x[i] = pairOf(left[turn - i], right[turn - i]);
                           sum[i] = pairOf(0.0, 0.0);
                       }
                       for (int s = 0; s < Stages; ++s)
                       {
                           const StereoPair dd = pairOf(coefficient[s], coefficient[s]);
                           for (int32 i = first; i <= last; ++i)
                           {
                               const StereoPair y = splitStage(x[i], dd, out[i][s], mem[i][s]);
                               sum[i] += (x[i] - y) * bandGain[s];
                               x[i] = y;
                           }
                       }
                       for (int32 i = first; i <= last; ++i)
                       {
                           sum[i] = sum[i] + x[i] * residualGain;
                           passEnd(i, sum[i][0], sum[i][1], left[turn - i], right[turn - i]);
                       }
                   });
    for (int32 i = 0; i < passes; ++i)
        for (int s = 0; s < Stages; ++s)
        {
            channelL.splitOut[i][s] = out[i][s][0];
            channelR.splitOut[i][s] = out[i][s][1];
            channelL.splitMem[i][s] = mem[i][s][0];
            channelR.splitMem[i][s] = mem[i][s][1];
        }
}

// staggeredCascadesInPairs with two passes' pairs in one wide register where a turn
// has both: pass 2k and 2k + 1 side by side, each lane taking the operations of its own
// pair in the same order, so the results are the same to the bit.
template <int Stages, int Room, class Channel, class PassEnd>
[[gnu::target("avx")]] void staggeredCascadesWide(int32 passes, double* left, double* right, int32 count,
                                                  Channel& channelL, Channel& channelR, double d0, double q,
                                                  const double* bandGain, double residualGain,
                                                  PassEnd&& passEnd)
{
    // [stage][pass], so that the pairs of two neighbouring passes lie side by side.
    alignas(32) StereoPair out[Stages][Room];
    alignas(32) StereoPair mem[Stages][Room];
    for (int32 i = 0; i < passes; ++i)
        for (int s = 0; s < Stages; ++s)
        {
            out[s][i] = pairOf(channelL.splitOut[i][s], channelR.splitOut[i][s]);
            mem[s][i] = pairOf(channelL.splitMem[i][s], channelR.splitMem[i][s]);
        }
    double coefficient[Stages];
    cascadeCoefficients(d0, q, coefficient);
    for (int32 turn = 0; turn < count + passes - 1; ++turn)
    {
        const int32 first = std::max<int32>(0, turn - count + 1);
        const int32 last = std::min<int32>(passes - 1, turn);
        alignas(32) StereoPair x[Room];
        alignas(32) StereoPair sum[Room];
        for (int32 i = first; i <= last; ++i)
        {
            x[i] = pairOf(left[turn - i], right[turn - i]);
            sum[i] = pairOf(0.0, 0.0);
        }
        for (int s = 0; s < Stages; ++s)
        {
            const double ds = coefficient[s];
            const double gain = bandGain[s];
            const StereoPair dd = pairOf(ds, ds);
            const WidePair dw = {ds, ds, ds, ds};
            int32 i = first;
            if (i % 2 != 0 && i <= last)
            {
                const StereoPair y = splitStage(x[i], dd, out[s][i], mem[s][i]);
                sum[i] += (x[i] - y) * gain;
                x[i] = y;
                ++i;
            }
            for (; i + 1 <= last; i += 2)
            {
                WidePair xw = loadWide(&x[i]);
                WidePair ow = loadWide(&out[s][i]);
                WidePair mw = loadWide(&mem[s][i]);
                const WidePair y = splitStageWide(xw, dw, ow, mw);
                storeWide(&out[s][i], ow);
                storeWide(&mem[s][i], mw);
                storeWide(&sum[i], loadWide(&sum[i]) + (xw - y) * gain);
                storeWide(&x[i], y);
            }
            if (i == last)
            {
                const StereoPair y = splitStage(x[i], dd, out[s][i], mem[s][i]);
                sum[i] += (x[i] - y) * gain;
                x[i] = y;
            }
        }
        for (int32 i = first; i <= last; ++i)
        {
            sum[i] = sum[i] + x[i] * residualGain;
            passEnd(i, sum[i][0], sum[i][1], left[turn - i], right[turn - i]);
        }
    }
    for (int32 i = 0; i < passes; ++i)
        for (int s = 0; s < Stages; ++s)
        {
            channelL.splitOut[i][s] = out[s][i][0];
            channelR.splitOut[i][s] = out[s][i][1];
            channelL.splitMem[i][s] = mem[s][i][0];
            channelR.splitMem[i][s] = mem[s][i][1];
        }
}

// The staggered cascades, wide where the processor allows it: the same results.
template <int Stages, int Room, class Channel, class PassEnd>
inline void staggeredCascades(int32 passes, double* left, double* right, int32 count, Channel& channelL,
                              Channel& channelR, double d0, double q, const double* bandGain,
                              double residualGain, PassEnd&& passEnd)
{
    if (wideLanes())
        staggeredCascadesWide<Stages, Room>(passes, left, right, count, channelL, channelR, d0, q, bandGain,
                                            residualGain, passEnd);
    else
        staggeredCascadesInPairs<Stages, Room>(passes, left, right, count, channelL, channelR, d0, q,
                                               bandGain, residualGain, passEnd);
}

// A pass count from the block's controls, held to the passes that have state: a typed
// control beyond its range must not run passes past the arrays.
inline int32 heldPassCount(double passes, int32 room)
{
    const int32 whole = truncateToInt(passes);
    if (whole < 0) return 0;
    return whole < room ? whole : room;
}

// ---- Tone stack ----------------------------------------------------------------------

// The nine band gains and the residual gain of the amplifiers' tone stack: a control
// at 0.5 gives 1, the range is 0 to sqrt 2; the gains between two controls are their
// mean and the residual follows the lowest band.
inline void toneStackGains(double (&gain)[10], double presnce, double high, double mid, double low,
                           double sub)
{
    gain[0] = std::sqrt(presnce * 2.0);
    gain[2] = std::sqrt(high * 2.0);
    gain[4] = std::sqrt(mid * 2.0);
    gain[6] = std::sqrt(low * 2.0);
    gain[8] = std::sqrt(sub * 2.0);
    gain[1] = (gain[2] + gain[0]) * 0.5;
    gain[3] = (gain[4] + gain[2]) * 0.5;
    gain[5] = (gain[6] + gain[4]) * 0.5;
    gain[7] = (gain[8] + gain[6]) * 0.5;
    gain[9] = gain[8];
}

// ---- Speaker stage -------------------------------------------------------------------

inline constexpr int kSpeakerRoom = 37;

// The stage's state for one channel: the high-cut and the low-cut cascades.
struct SpeakerState
{
    double hSpeakrOut[kSpeakerRoom] = {};
    double hSpeakrMem[kSpeakerRoom] = {};
    double lSpeakrOut[kSpeakerRoom] = {};
    double lSpeakrMem[kSpeakerRoom] = {};
};

// A control at 0 gives its cascade a coefficient of 0, with which a split stage returns
// what it holds and keeps it: the high cut would go on giving its last value and the low
// cut take its stages' average off the signal, each an offset for good once the control got
// there while sound played. The high cut's stages let go of what they hold instead
// (StoppedMemory.h). The low cut's let go at once: what they hold is the signal before the
// high cut, and taken off over a few milliseconds it passed the high cut whole as a thump
// (at HSpeakr 0.5, 14 dB above the loudest the setting gives). Held at 0 from the start the
// stages hold nothing, and nothing changes.
struct SpeakerStage
{
    double hc = 0.0;
    double lc = 0.0;
    double nH = 0.0;
    double nL = 0.0;
    StoppedMemoryRelease highStopped;
    StoppedMemoryRelease lowStopped;

    // Block start. The lengths run from 3 to 35 over the controls' range; a typed
    // control beyond it is held to the cascades' room. The high cut's coefficient is the
    // control raised to the rate factor, so its corner falls much faster than the rate
    // rises: at HSpeakr 0.125 about 800 Hz at 48 kHz, 60 Hz at 192 kHz and below a hundredth
    // of a hertz at 352.8 kHz, where the output was silent. From 48 kHz up it stays at least
    // where 48 kHz puts it. Below 44.1 kHz it rises as fast the other way: at HSpeakr 0.014
    // the share grew from 0.014 at 44.1 kHz to 0.12 at 22.05 kHz, a corner more than four
    // times as high, and noise came out 18 dB louder than at 48 kHz. There the share is held
    // to what keeps the corner of 44.1 kHz.
    void begin(double hSpeakr, double lSpeakr, double overallScale)
    {
        hc = shareNotBelowCornerAt48k(std::pow(hSpeakr, overallScale), std::pow(hSpeakr, kRateFactorAt48k),
                                      overallScale);
        if (overallScale < 1.0) hc = std::fmin(hc, hSpeakr / overallScale);
        lc = std::pow(lSpeakr, overallScale + 3.0);
        nH = std::fmin(hc * 32.0 + 3.0, static_cast<double>(kSpeakerRoom));
        nL = std::fmin(lc * 32.0 + 3.0, static_cast<double>(kSpeakerRoom));
        const double rate = overallScale / kRateReference;
        highStopped = StoppedMemoryRelease::forCoefficient(hc, rate);
        lowStopped = StoppedMemoryRelease::forCoefficient(lc, rate);
    }

    bool stopped() const { return highStopped.releases() || lowStopped.releases(); }

    // A split stage of a cascade at coefficient c, or the release of its memories where
    // the cascade is stopped: it gives what it then holds.
    template <class V>
    static V stageOrRelease(V x, double c, V& stageOut, V& stageMem, const StoppedMemoryRelease& stop)
    {
        if (!stop.releases()) return splitStage(x, splat<V>(c), stageOut, stageMem);
        stop.apply(stageOut);
        stop.apply(stageMem);
        return stageOut;
    }

    // How many stages each cascade runs: every whole number below its length.
    static int stagesBelow(double length)
    {
        int stages = 0;
        while (static_cast<double>(stages) < length) ++stages;
        return stages;
    }

    // Stage j of one frame on its running values, in either kind of value: the low
    // cut's stages first, each taking its output's share off `out`, then the high cut's
    // on `cur`, which starts from `out`.
    template <class V> void stageStep(int j, int stagesL, V& cur, V& out, V& stageOut, V& stageMem) const
    {
        if (j < stagesL)
        {
            if (lowStopped.releases())
                stageOut = stageMem = cur = splat<V>(0.0);
            else
                cur = splitStage(cur, splat<V>(lc), stageOut, stageMem);
            out = out - (1.0 / nL) * cur;
            if (j == stagesL - 1) cur = out;
        }
        else
            cur = stageOrRelease(cur, hc, stageOut, stageMem, highStopped);
    }

    // The low cut subtracts its stage outputs' sum over nL, then the high cut is a
    // cascade of identical low-pass stages.
    double run(double x, SpeakerState& s) const
    {
        const int stagesL = stagesBelow(nL);
        const int stages = stagesL + stagesBelow(nH);
        double out = x;
        double cur = x;
        for (int j = 0; j < stages; ++j)
        {
            const bool low = j < stagesL;
            stageStep(j, stagesL, cur, out, low ? s.lSpeakrOut[j] : s.hSpeakrOut[j - stagesL],
                      low ? s.lSpeakrMem[j] : s.hSpeakrMem[j - stagesL]);
        }
        return cur;
    }

    // run() on every frame of a chunk of both channels, the stages staggered
    // (staggeredTurns) and the channels side by side: the same results. The stages'
    // state stays in pairs for the chunk.
    void runChunk(double* left, double* right, int32 count, SpeakerState& sL, SpeakerState& sR) const
    {
        // A stopped cascade is rare: it runs in pairs, where its stages let go one by one.
        if (wideLanes() && !stopped())
            runChunkWide(left, right, count, sL, sR);
        else
            runChunkInPairs(left, right, count, sL, sR);
    }

    void runChunkInPairs(double* left, double* right, int32 count, SpeakerState& sL, SpeakerState& sR) const
    {
        const int stagesL = stagesBelow(nL);
        const int stages = stagesL + stagesBelow(nH);
        StereoPair stageOut[2 * kSpeakerRoom];
        StereoPair stageMem[2 * kSpeakerRoom];
        for (int j = 0; j < stages; ++j)
        {
            const bool low = j < stagesL;
            const int i = low ? j : j - stagesL;
            stageOut[j] =
                low ? pairOf(sL.lSpeakrOut[i], sR.lSpeakrOut[i]) : pairOf(sL.hSpeakrOut[i], sR.hSpeakrOut[i]);
            stageMem[j] =
                low ? pairOf(sL.lSpeakrMem[i], sR.lSpeakrMem[i]) : pairOf(sL.hSpeakrMem[i], sR.hSpeakrMem[i]);
        }
        StereoPair cur[kFrameChunk];
        StereoPair out[kFrameChunk];
        for (int32 n = 0; n < count; ++n) cur[n] = out[n] = pairOf(left[n], right[n]);
        staggeredTurns(stages, count,
                       [&](int32 first, int32 last, int32 turn)
                       {
                           for (int32 j = first; j <= last; ++j)
                               stageStep(j, stagesL, cur[turn - j], out[turn - j], stageOut[j], stageMem[j]);
                       });
        for (int j = 0; j < stages; ++j)
        {
            const bool low = j < stagesL;
            const int i = low ? j : j - stagesL;
            (low ? sL.lSpeakrOut : sL.hSpeakrOut)[i] = stageOut[j][0];
            (low ? sR.lSpeakrOut : sR.hSpeakrOut)[i] = stageOut[j][1];
            (low ? sL.lSpeakrMem : sL.hSpeakrMem)[i] = stageMem[j][0];
            (low ? sR.lSpeakrMem : sR.hSpeakrMem)[i] = stageMem[j][1];
        }
        for (int32 n = 0; n < count; ++n)
        {
            left[n] = cur[n][0];
            right[n] = cur[n][1];
        }
    }

    // runChunkInPairs with two neighbouring stages' pairs in one wide register where a
    // turn has two of a kind (both high cut, or both low cut before its last stage):
    // stage j takes frame turn - j, so its frames lie in the other order from its stages
    // and the halves change places. Each lane takes its pair's operations in the same
    // order: the same results.
    [[gnu::target("avx")]] void runChunkWide(double* left, double* right, int32 count, SpeakerState& sL,
                                             SpeakerState& sR) const
    {
        const int stagesL = stagesBelow(nL);
        const int stages = stagesL + stagesBelow(nH);
        alignas(32) StereoPair stageOut[2 * kSpeakerRoom];
        alignas(32) StereoPair stageMem[2 * kSpeakerRoom];
        for (int j = 0; j < stages; ++j)
        {
            const bool low = j < stagesL;
            const int i = low ? j : j - stagesL;
            stageOut[j] =
                low ? pairOf(sL.lSpeakrOut[i], sR.lSpeakrOut[i]) : pairOf(sL.hSpeakrOut[i], sR.hSpeakrOut[i]);
            stageMem[j] =
                low ? pairOf(sL.lSpeakrMem[i], sR.lSpeakrMem[i]) : pairOf(sL.hSpeakrMem[i], sR.hSpeakrMem[i]);
        }
        StereoPair cur[kFrameChunk];
        StereoPair out[kFrameChunk];
        for (int32 n = 0; n < count; ++n) cur[n] = out[n] = pairOf(left[n], right[n]);
        const WidePair lcWide = {lc, lc, lc, lc};
        const WidePair hcWide = {hc, hc, hc, hc};
        const double share = 1.0 / nL;
        const WidePair shareWide = {share, share, share, share};
        for (int32 turn = 0; turn < count + stages - 1; ++turn)
        {
            const int32 first = std::max<int32>(0, turn - count + 1);
            const int32 last = std::min<int32>(stages - 1, turn);
            int32 j = first;
            while (j <= last)
            {
                const bool bothHigh = j >= stagesL;
                const bool bothLow = j + 1 < stagesL - 1;
                if (j + 1 <= last && (bothHigh || bothLow))
                {
                    StereoPair* frames = &cur[turn - j - 1];
                    WidePair ow = loadWide(&stageOut[j]);
                    WidePair mw = loadWide(&stageMem[j]);
                    const WidePair y =
                        splitStageWide(swapHalves(loadWide(frames)), bothHigh ? hcWide : lcWide, ow, mw);
                    storeWide(&stageOut[j], ow);
                    storeWide(&stageMem[j], mw);
                    storeWide(frames, swapHalves(y));
                    if (bothLow)
                    {
                        StereoPair* outs = &out[turn - j - 1];
                        storeWide(outs, swapHalves(swapHalves(loadWide(outs)) - shareWide * y));
                    }
                    j += 2;
                }
                else
                {
                    stageStep(j, stagesL, cur[turn - j], out[turn - j], stageOut[j], stageMem[j]);
                    ++j;
                }
            }
        }
        for (int j = 0; j < stages; ++j)
        {
            const bool low = j < stagesL;
            const int i = low ? j : j - stagesL;
            (low ? sL.lSpeakrOut : sL.hSpeakrOut)[i] = stageOut[j][0];
            (low ? sR.lSpeakrOut : sR.hSpeakrOut)[i] = stageOut[j][1];
            (low ? sL.lSpeakrMem : sL.hSpeakrMem)[i] = stageMem[j][0];
            (low ? sR.lSpeakrMem : sR.hSpeakrMem)[i] = stageMem[j][1];
        }
        for (int32 n = 0; n < count; ++n)
        {
            left[n] = cur[n][0];
            right[n] = cur[n][1];
        }
    }
};

// ---- Shapes --------------------------------------------------------------------------

// x - 0.427716 x^3 for small x, and x minus or plus 1 once the cubic term reaches 1.
inline double cubicSoftClip(double x)
{
    const double a = std::fabs(x) * 0.654;
    double c = (a * x) * a;
    c = inlineFmax(c, -1.0);
    c = inlineFmin(c, 1.0);
    return x - c;
}

// The quadratic Bezier from old to new with control point mid, at f, plus mid.
// V is a double, or a StereoPair for both channels at once.
template <class V> inline V envelopeCurve(V oldValue, V midValue, V newValue, V f)
{
    const V h = 1.0 - f;
    return ((h * oldValue + f * midValue) * h + midValue) + (f * newValue + h * midValue) * f;
}

// envelopeCurve on four lanes, for the wide paths: the same steps.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair
envelopeCurveWide(WidePair oldValue, WidePair midValue, WidePair newValue, WidePair f)
{
    const WidePair h = 1.0 - f;
    return ((h * oldValue + f * midValue) * h + midValue) + (f * newValue + h * midValue) * f;
}

// The frame of these effects: the standard guard, one seed step per frame, the standard
// dither in the float operation.
using ::taviromnivar::processFrames;
} // namespace taviromnivar::cabinets
