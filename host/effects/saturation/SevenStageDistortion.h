// A one-pole highpass, then seven lowpass biquads sharing one cutoff with the pole Q
// values of a 14th-order Butterworth lowpass, the signal amplified and bent between
// consecutive stages, and a dry/wet blend with the input as read. The effects of this
// kind differ in the stage gain, in a clamp before the cascade and in the bend.
#pragma once

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/FilteredStageCommon.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"
#include "SaturationCurves.h"

#include <utility>

namespace taviromnivar::saturation
{
inline constexpr EffectParam kSevenStageParams[] = {
    numberParam("Gain", "", 0.1f),   numberParam("Lowpass", "", 1.0f), numberParam("Highpass", "", 0.0f),
    numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

struct SevenStageVoicing
{
    double (*stageGain)(double gain);
    bool clampInput;
    // Both channels' stage outputs at once, one in each lane, each bent as alone, with the
    // stage gain g and the reach bendReach gives for it.
    StereoPair (*bend)(StereoPair y, double g, double reach);
    // The same bend on two stages' outputs at once in the wide lanes, each lane as bend
    // gives it, where the voicing has one (for functions compiled for AVX).
    WidePair (*bendWide)(WidePair y, double g, double reach) = nullptr;
    // Whether a channel whose cascade holds an infinity or a non-number starts again from
    // rest at the end of the chunk of frames in which it came.
    bool restartsNonFinite = false;
    // The reach within which the bend takes a stage output, for the stage gain of a block,
    // where the voicing has one.
    double (*bendReach)(double g) = nullptr;
};

// The cascade's coefficients and states for one block, both channels side by side, one
// in each lane: the highpass, then the seven stages with a bend between consecutive ones.
template <const SevenStageVoicing& Voicing> struct SevenStageCascade
{
    static constexpr int kStages = 7;
    // Pass 0 is the highpass, pass s + 1 the stage s.
    static constexpr int32 kPasses = kStages + 1;

    StereoPair c[kStages][5];
    StereoPair s1[kStages], s2[kStages];
    StereoPair highpassState;
    double keep, h, g, reach;
    StoppedMemoryRelease highpassRelease; // letting go of what a higher Highpass left
    // A highpass memory slower than the let-go (at the floor of Highpass it moves by a
    // hundred-millionth a frame) keeps what loud input left in it long after the input has
    // stopped, and the stages, at a high Gain up to 4.5 each, lift what the input less the
    // memory then holds to an offset (0.03 six seconds after full-scale noise at Gain 1 and
    // Highpass 0). Once the input is silent such a memory lets go of it gently
    // (SilentLetGo); a quicker one plays out as it always did, and while sound plays it
    // runs as it always did.
    double highpassLetGoPart = 0.0; // the part of the let-go's share the highpass takes
    SilentLetGo letGo;
    StillRun stillInput;

    StereoPair highpass(StereoPair x)
    {
        stillInput.step(std::fabs(x[0]) < kSilentSample && std::fabs(x[1]) < kSilentSample, letGo.longest());
        if (highpassRelease.releases())
            highpassRelease.apply(highpassState);
        else
        {
            highpassState = pairMagnitude(highpassState) < 1.18e-33 ? splat<StereoPair>(0.0) : highpassState;
            highpassState = highpassState * keep + x * h;
            const double share = highpassLetGoPart * letGo.shareAt(stillInput);
            if (share > 0.0) SilentLetGo::apply(highpassState, share);
        }
        x -= highpassState;
        if (Voicing.clampInput) x = clampOf(x);
        return x;
    }

    void stage(int s, StereoPair& v)
    {
        const StereoPair x = v;
        const StereoPair y = c[s][0] * x + s1[s];
        s1[s] = c[s][1] * x - c[s][3] * y + s2[s];
        s2[s] = c[s][2] * x - c[s][4] * y;
        v = s < kStages - 1 ? Voicing.bend(y, g, reach) : y;
    }

    // Each lane whose highpass or stage states hold an infinity or a non-number, all its
    // states set to rest (x × 0 is 0 for every finite x and a non-number otherwise).
    void restartNonFiniteLanes()
    {
        const StereoPair zero = splat<StereoPair>(0.0);
        StereoPair probe = highpassState * 0.0;
        for (int s = 0; s < kStages; ++s) probe += s1[s] * 0.0 + s2[s] * 0.0;
        const auto finite = probe == zero;
        if (!anyLane(~finite)) [[likely]]
            return;
        highpassState = finite ? highpassState : zero;
        for (int s = 0; s < kStages; ++s)
        {
            s1[s] = finite ? s1[s] : zero;
            s2[s] = finite ? s2[s] : zero;
        }
    }

    void pass(int32 p, StereoPair& v)
    {
        if (p == 0)
            v = highpass(v);
        else
            stage(p - 1, v);
    }

    // Passes first to last of one turn of staggeredTurns, pass p on frame turn - p, each
    // pass written out with its own stage's coefficients in place.
    void turn(StereoPair* v, int32 first, int32 last, int32 t)
    {
        [&]<int... P>(std::integer_sequence<int, P...>)
        {
            ((P >= first && P <= last ? pass(P, v[t - P]) : void()), ...);
        }
        (std::make_integer_sequence<int, kPasses>{});
    }

    // The turns from `from` to before `to` of staggeredTurns, where every pass has a
    // frame: pass p on frame turn - p.
    void fullTurns(StereoPair* v, int32 from, int32 to)
    {
        for (int32 t = from; t < to; ++t)
        {
            v[t] = highpass(v[t]);
            for (int s = 0; s < kStages; ++s) stage(s, v[t - 1 - s]);
        }
    }

    // The same turns with the stages two by two in the wide lanes, stage 2j + 1 in the low
    // half and stage 2j in the high one, each lane its stage's operations. The values
    // between the passes stay in registers from one turn to the next: out[s] is the bent
    // output of stage s and highpassed the highpass's of the turn before.
    [[gnu::target("avx")]] void wideFullTurns(StereoPair* v, int32 from, int32 to)
    {
        constexpr int kGroups = kStages / 2;
        WidePair wc[kGroups][5], w1[kGroups], w2[kGroups];
        for (int j = 0; j < kGroups; ++j)
        {
            for (int k = 0; k < 5; ++k) wc[j][k] = wideOf(c[2 * j + 1][k], c[2 * j][k]);
            w1[j] = wideOf(s1[2 * j + 1], s1[2 * j]);
            w2[j] = wideOf(s2[2 * j + 1], s2[2 * j]);
        }
        StereoPair out[kStages - 1];
        for (int s = 0; s < kStages - 1; ++s) out[s] = v[from - 2 - s];
        StereoPair highpassed = v[from - 1];
        for (int32 t = from; t < to; ++t)
        {
            StereoPair last = out[kStages - 2];
            stage(kStages - 1, last);
            v[t - kStages] = last;
            for (int j = kGroups - 1; j >= 0; --j)
            {
                const WidePair x = wideOf(out[2 * j], j == 0 ? highpassed : out[2 * j - 1]);
                const WidePair y = wc[j][0] * x + w1[j];
                w1[j] = wc[j][1] * x - wc[j][3] * y + w2[j];
                w2[j] = wc[j][2] * x - wc[j][4] * y;
                // A plain test: where null pointers are kept checked (the sanitizer
                // builds), a function's address is no constant to compare; elsewhere the
                // optimiser folds it.
                if (Voicing.bendWide != nullptr)
                {
                    const WidePair bent = Voicing.bendWide(y, g, reach);
                    out[2 * j + 1] = lowHalf(bent);
                    out[2 * j] = highHalf(bent);
                }
                else
                {
                    out[2 * j + 1] = Voicing.bend(lowHalf(y), g, reach);
                    out[2 * j] = Voicing.bend(highHalf(y), g, reach);
                }
            }
            highpassed = highpass(v[t]);
        }
        for (int s = 0; s < kStages - 1; ++s) v[to - 2 - s] = out[s];
        v[to - 1] = highpassed;
        for (int j = 0; j < kGroups; ++j)
        {
            s1[2 * j + 1] = lowHalf(w1[j]);
            s1[2 * j] = highHalf(w1[j]);
            s2[2 * j + 1] = lowHalf(w2[j]);
            s2[2 * j] = highHalf(w2[j]);
        }
    }
};

// The highpass share the top of its control gives at 44.1 kHz, and the most it takes.
inline constexpr double kHighpassTopShare = 0.5;

template <class Derived, const SevenStageVoicing& Voicing>
class SevenStageDistortion : public EffectFrame<Derived, kSevenStageParams>
{
public:
    // The whole block in the AVX forms where the processor has them (the same operations
    // in the three-operand forms), so that the cascade and the settings are the compiled
    // loop's own locals.
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
    }

protected:
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

    enum
    {
        kGain,
        kLowpass,
        kHighpass,
        kOutput,
        kDryWet,
        kParamCount
    };
    static constexpr int kStageCount = 7;
    // One stage: cutoff fraction, Q, a0, a1, a2, b1, b2, then two states per channel.
    enum
    {
        kCutoff,
        kQ,
        kA0,
        kA1,
        kA2,
        kB1,
        kB2,
        kS1L,
        kS2L,
        kS1R,
        kS2R,
        kStageSize
    };
    static constexpr double kPoleQ[kStageCount] = {4.46570214, 1.51387132, 0.93979296, 0.70710678,
                                                   0.59051105, 0.52972649, 0.50316379};

    double stages[kStageCount][kStageSize] = {};
    double highpassStateL = 0.0;
    double highpassStateR = 0.0;
    // At its floor the highpass memory moves by a hundred-millionth a frame: what a higher
    // setting left in it would stay for half an hour, taken away from the input as an
    // offset the cascade then carries. Moved down to the floor, the memory lets go of it
    // instead (StoppedMemory.h) until it has come to rest, and then runs as it does at the
    // floor from the start.
    bool highpassAboveFloor = false;
    bool highpassLetsGo = false;
    // The frames in a row the input has been silent, for the slow highpass's letting go.
    StillRun stillInput;
};

template <class Derived, const SevenStageVoicing& Voicing>
template <typename T>
void SevenStageDistortion<Derived, Voicing>::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double g = Voicing.stageGain(static_cast<double>(this->param[kGain]));
    double f = static_cast<double>(this->param[kLowpass]) * 25000.0 / static_cast<double>(this->sampleRate);
    f = std::max(0.001, std::min(0.49, f));
    // The one-pole share is divided by the rate, so that below 44.1 kHz the top of the
    // control takes it past what it gives there, 0.5: at 1, which 22.05 kHz reaches, the
    // memory follows the input exactly and the highpass takes all of it away (silence),
    // above 1 it overshoots and from 2 on it diverges. The share is held at what the top
    // gives at 44.1 kHz; from 44.1 kHz up nothing changes.
    const double hp = static_cast<double>(this->param[kHighpass]);
    const double cubed = std::pow(hp, 3.0) * 0.5;
    const double h = std::min(kHighpassTopShare, std::max(1e-8, cubed) / overallScale(this->sampleRate));
    const bool aboveFloor = cubed > 1e-8;
    if (aboveFloor)
        highpassLetsGo = false;
    else if (highpassAboveFloor)
        highpassLetsGo = true;
    highpassAboveFloor = aboveFloor;
    const double K = bilinearK(f);
    for (int s = 0; s < kStageCount; ++s)
    {
        double* st = stages[s];
        st[kCutoff] = f;
        st[kQ] = kPoleQ[s];
        // The states of a stage whose cutoff moved are carried to its new coefficients, so
        // that the resonant stages do not ring out from a start they would never reach.
        const BiquadCoefficients before = BiquadCoefficients::from(&st[kA0]);
        const BiquadCoefficients after = bilinearLowpass(K, st[kQ]);
        const TransposedCarry carry = transposedCarryBetween(before, after);
        if (carry.moves)
        {
            carry.apply(st[kS1L], st[kS2L]);
            carry.apply(st[kS1R], st[kS2R]);
        }
        after.storeTo(&st[kA0]);
    }
    const double output = static_cast<double>(this->param[kOutput]);
    const double dryWet = static_cast<double>(this->param[kDryWet]);
    const double keep = 1.0 - h;
    const double dryShare = 1.0 - dryWet;

    // Both channels take the same steps side by side, one in each lane, the cascade's
    // coefficients and states kept in locals for the block and written back at its end.
    SevenStageCascade<Voicing> cascade;
    for (int s = 0; s < kStageCount; ++s)
    {
        for (int k = 0; k < 5; ++k) cascade.c[s][k] = splat<StereoPair>(stages[s][kA0 + k]);
        cascade.s1[s] = pairOf(stages[s][kS1L], stages[s][kS1R]);
        cascade.s2[s] = pairOf(stages[s][kS2L], stages[s][kS2R]);
    }
    cascade.highpassState = pairOf(highpassStateL, highpassStateR);
    cascade.keep = keep;
    cascade.h = h;
    cascade.g = g;
    cascade.reach = Voicing.bendReach != nullptr ? Voicing.bendReach(g) : 0.0;
    cascade.highpassRelease =
        StoppedMemoryRelease::forCoefficient(highpassLetsGo ? 0.0 : h, static_cast<double>(this->sampleRate));
    cascade.letGo = SilentLetGo::at(static_cast<double>(this->sampleRate));
    cascade.highpassLetGoPart = cascade.letGo.forMemory(1.0, h);
    cascade.stillInput = stillInput;

    // A chunk of frames goes through the highpass and the stages staggered: each pass
    // takes the chunk's frames in order and each frame the passes in order, as frame by
    // frame, but a pass need not wait for the later passes of the frame before. The
    // blend takes the samples as read, before the guard.
    int32 chunkStart = 0;
    processFramePairChunks<T>(
        inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
        [&](StereoPair* v, int32 count)
        {
            staggeredTurnsWithFull(
                cascade.kPasses, count,
                [&](int32 first, int32 last, int32 turn) { cascade.turn(v, first, last, turn); },
                [&](int32 from, int32 to)
                {
                    if (wideLanes())
                        cascade.wideFullTurns(v, from, to);
                    else
                        cascade.fullTurns(v, from, to);
                });
            if (Voicing.restartsNonFinite) cascade.restartNonFiniteLanes();
            for (int32 n = 0; n < count; ++n)
            {
                const StereoPair raw = pairOf(static_cast<double>(inputs[0][chunkStart + n]),
                                              static_cast<double>(inputs[1][chunkStart + n]));
                v[n] = v[n] * dryWet * output + raw * dryShare;
            }
            chunkStart += count;
        });

    for (int s = 0; s < kStageCount; ++s)
    {
        stages[s][kS1L] = cascade.s1[s][0];
        stages[s][kS1R] = cascade.s1[s][1];
        stages[s][kS2L] = cascade.s2[s][0];
        stages[s][kS2R] = cascade.s2[s][1];
    }
    highpassStateL = cascade.highpassState[0];
    highpassStateR = cascade.highpassState[1];
    stillInput = cascade.stillInput;
    if (highpassStateL == 0.0 && highpassStateR == 0.0) highpassLetsGo = false;
}
} // namespace taviromnivar::saturation
