// The resonant low-passes built from level-and-trend smoothing: up to Stages stages in
// series, each following its input with a smoothed level and a smoothed trend, the last
// stage faded in by the fraction of "Poles". The trend's feedback gives the resonance.
#pragma once

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

#include "PassFilterFrame.h"

namespace taviromnivar::passfilters
{
// One stage's smoothed level and trend.
struct LevelTrend
{
    double level = 0.0;
    double trend = 0.0;
};

// The amount of each of the stages for a stage count: whole stages up to the count, the
// one it lies in by its fraction, none after it.
template <int Stages> inline void stageAmounts(double stages, double (&amount)[Stages])
{
    for (double& a : amount) a = 0.0;
    for (int k = 1; k < Stages; ++k)
    {
        if (stages < k)
        {
            amount[k - 1] = stages - (k - 1);
            return;
        }
        amount[k - 1] = 1.0;
    }
    amount[Stages - 1] = stages - (Stages - 1);
}

// One step of one stage: the level moves with its trend and toward the input by alpha,
// the trend toward the input's distance from the old level by beta; keep and hold are
// what the level and the trend retain (each a little below one minus its gain).
inline double levelTrendStep(LevelTrend& s, double x, double alpha, double beta, double keep, double hold)
{
    const double newLevel = (s.level + s.trend) * keep + x * alpha;
    const double newTrend = (x - s.level) * beta + s.trend * hold;
    s.level = newLevel;
    s.trend = newTrend;
    return newLevel;
}

// The levels a wide register of stages takes: in its low half its own high half's (the
// stage before the low one), in its high half the low half's of the register before.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair takenFromStageBefore(WidePair own, WidePair before)
{
    return reinterpret_cast<WidePair>(
        _mm256_permute2f128_pd(reinterpret_cast<__m256d>(own), reinterpret_cast<__m256d>(before), 0x21));
}

// The turns of LevelTrendCascade's staggered chunk where every one of the Stages stages
// runs and has a frame (fromTurn up to before toTurn), two stages in each wide register:
// stage 2j + 1 in the low half and stage 2j in the high half, each lane with its stage's
// state, amount and the operations of a stage's step. A stage takes the signal the stage
// before it gave in the turn before and fades from that stage's level, which is the one
// it left then; the first takes the frame and fades from it. The signals and levels of
// the frames the later turns still take go back to y and previousLevel.
template <int Stages>
[[gnu::target("avx")]] void fullTurnsWide(const StereoPair* frames, StereoPair* y, StereoPair* previousLevel,
                                          int32 fromTurn, int32 toTurn, StereoPair (&level)[Stages],
                                          StereoPair (&trend)[Stages], StereoPair keep, StereoPair alpha,
                                          StereoPair beta, StereoPair hold, const StereoPair (&share)[Stages],
                                          const StereoPair (&fade)[Stages])
{
    static_assert(Stages % 2 == 0);
    constexpr int kWide = Stages / 2;
    WidePair wideLevel[kWide], wideTrend[kWide], out[kWide], wideShare[kWide], wideFade[kWide];
    for (int j = 0; j < kWide; ++j)
    {
        wideLevel[j] = wideOf(level[2 * j + 1], level[2 * j]);
        wideTrend[j] = wideOf(trend[2 * j + 1], trend[2 * j]);
        // Each stage's signal of the frame it took last; the last stage has taken none
        // yet, and no stage takes its signal.
        const int32 odd = fromTurn - 1 - (2 * j + 1);
        out[j] = wideOf(odd >= 0 ? y[odd] : splat<StereoPair>(0.0), y[fromTurn - 1 - 2 * j]);
        wideShare[j] = wideOf(share[2 * j + 1], share[2 * j]);
        wideFade[j] = wideOf(fade[2 * j + 1], fade[2 * j]);
    }
    const WidePair keepWide = wideOf(keep, keep);
    const WidePair alphaWide = wideOf(alpha, alpha);
    const WidePair betaWide = wideOf(beta, beta);
    const WidePair holdWide = wideOf(hold, hold);
    for (int32 turn = fromTurn; turn < toTurn; ++turn)
    {
        const WidePair frame = wideOf(frames[turn], frames[turn]);
        WidePair in[kWide], from[kWide];
        in[0] = takenFromStageBefore(out[0], frame);
        from[0] = takenFromStageBefore(wideLevel[0], frame);
        for (int j = 1; j < kWide; ++j)
        {
            in[j] = takenFromStageBefore(out[j], out[j - 1]);
            from[j] = takenFromStageBefore(wideLevel[j], wideLevel[j - 1]);
        }
        for (int j = 0; j < kWide; ++j)
        {
            const WidePair newLevel = (wideLevel[j] + wideTrend[j]) * keepWide + in[j] * alphaWide;
            const WidePair newTrend = (in[j] - wideLevel[j]) * betaWide + wideTrend[j] * holdWide;
            wideLevel[j] = newLevel;
            wideTrend[j] = newTrend;
            out[j] = wideFade[j] * from[j] + wideShare[j] * newLevel;
        }
        y[turn - (Stages - 1)] = lowHalf(out[kWide - 1]);
    }
    for (int j = 0; j < kWide; ++j)
    {
        level[2 * j + 1] = lowHalf(wideLevel[j]);
        level[2 * j] = highHalf(wideLevel[j]);
        trend[2 * j + 1] = lowHalf(wideTrend[j]);
        trend[2 * j] = highHalf(wideTrend[j]);
        // The frames the stages took last go on to the next stages in the turns after.
        y[toTurn - 1 - (2 * j + 1)] = lowHalf(out[j]);
        y[toTurn - 1 - 2 * j] = highHalf(out[j]);
        previousLevel[toTurn - 1 - (2 * j + 1)] = lowHalf(wideLevel[j]);
        previousLevel[toTurn - 1 - 2 * j] = highHalf(wideLevel[j]);
    }
}

// Derived supplies static double betaOf(double reso, double alpha0) and static
// StereoPair finish(StereoPair y) (the shaping after the output gain, lane by lane). Controls: "Freq",
// "Reso", "Poles", "Output", "Dry/Wet".
template <class Derived, const auto& Params, int Stages>
class LevelTrendCascade : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double freq = this->param[0];
        double alpha0 = std::pow(freq, 4.0) + 0.00001;
        if (alpha0 > 1.0) alpha0 = 1.0;
        const double beta = Derived::betaOf(this->param[1], alpha0);
        double alpha = std::pow(freq, 3.0) * (1.0 - beta) + alpha0;
        if (alpha > 1.0) alpha = 1.0;
        double amount[Stages];
        stageAmounts<Stages>(static_cast<double>(this->param[2]) * Stages, amount);
        const double gain = this->param[3];
        const double wet = this->param[4];
        const double keep = 0.999 - alpha;
        const double hold = 0.999 - beta;

        // Both channels side by side, one lane each, the stages held in pairs across the
        // block: lane by lane the same operations in the same order as a channel's own
        // cascade. The shaping after the gain stays per channel.
        StereoPair level[Stages];
        StereoPair trend[Stages];
        for (int k = 0; k < Stages; ++k)
        {
            level[k] = pairOf(stagesL[k].level, stagesR[k].level);
            trend[k] = pairOf(stagesL[k].trend, stagesR[k].trend);
        }
        // Each stage's amount, and what it leaves of the signal before it, for both lanes.
        StereoPair share[Stages];
        StereoPair fade[Stages];
        for (int k = 0; k < Stages; ++k)
        {
            share[k] = splat<StereoPair>(amount[k]);
            fade[k] = splat<StereoPair>(1.0 - amount[k]);
        }
        // The stages that run (a stage with no amount leaves the signal to the next).
        int active[Stages];
        int activeCount = 0;
        for (int k = 0; k < Stages; ++k)
            if (amount[k] > 0.0) active[activeCount++] = k;
        // A stage that runs under a new setting has its level and trend carried to it, as
        // where they stand within what the input gives them (a resting one keeps them until
        // it runs again). Left as they were, the trend of a high "Freq" drove the slow
        // stages of a low one on and on: a jump of "Freq" from the top to the bottom swelled
        // some 16 dB above either setting held.
        const TwoStateSection section{keep, keep, -beta, hold, alpha, beta};
        for (int j = 0; j < activeCount; ++j)
        {
            const int k = active[j];
            const TransposedCarry carry = carryBetween(written[k], section);
            if (carry.moves)
            {
                carry.apply(level[k], trend[k]);
            }
            written[k] = section;
        }

        // A chunk of frames goes through the stages staggered: each stage takes the
        // chunk's frames in order and each frame the stages in order, as frame by frame,
        // but a stage need not wait for the later stages of the frame before. Each frame
        // carries its signal and the last level it passed, which the next stage fades from.
        // The frames are read, guarded and dithered as pairs, the stages' states copied
        // for the chunk so that they stay in registers, and the whole takes the AVX forms
        // where the processor has them.
        inWideLanesWherePresent(
            [&]
            {
                // The step's factors in both lanes, locals of the whole, so that no turn
                // reads them from the frame of its caller and spreads them again.
                const StereoPair keepBoth = splat<StereoPair>(keep);
                const StereoPair alphaBoth = splat<StereoPair>(alpha);
                const StereoPair betaBoth = splat<StereoPair>(beta);
                const StereoPair holdBoth = splat<StereoPair>(hold);
                processFramePairChunks<T>(
                    inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                    [&](StereoPair* frames, int32 count)
                    {
                        StereoPair y[kFrameChunk];
                        StereoPair previousLevel[kFrameChunk];
                        for (int32 n = 0; n < count; ++n) y[n] = frames[n];
                        // A later stage that runs first fades from no level; when the first
                        // stage runs, it leaves its level before any other stage reads one.
                        if (activeCount > 0 && active[0] != 0)
                            for (int32 n = 0; n < count; ++n) previousLevel[n] = splat<StereoPair>(0.0);
                        StereoPair chunkLevel[Stages];
                        StereoPair chunkTrend[Stages];
                        for (int k = 0; k < Stages; ++k)
                        {
                            chunkLevel[k] = level[k];
                            chunkTrend[k] = trend[k];
                        }
                        const auto stage = [&](int k, int32 n)
                        {
                            const StereoPair in = y[n];
                            const StereoPair newLevel =
                                (chunkLevel[k] + chunkTrend[k]) * keepBoth + in * alphaBoth;
                            const StereoPair newTrend =
                                (in - chunkLevel[k]) * betaBoth + chunkTrend[k] * holdBoth;
                            chunkLevel[k] = newLevel;
                            chunkTrend[k] = newTrend;
                            // The first stage fades from the input, which it has just read.
                            y[n] = k == 0 ? fade[k] * in + share[k] * newLevel
                                          : fade[k] * previousLevel[n] + share[k] * newLevel;
                            previousLevel[n] = newLevel;
                        };
                        const auto turnOf = [&](int32 first, int32 last, int32 turn)
                        {
                            // Every stage at work on its own frame: the same steps, the
                            // stages known where they are written.
                            if (activeCount == Stages && first == 0 && last == Stages - 1)
                                for (int k = 0; k < Stages; ++k) stage(k, turn - k);
                            else
                                for (int32 j = first; j <= last; ++j) stage(active[j], turn - j);
                        };
                        if (activeCount == Stages && wideLanes())
                            staggeredTurnsWithFull(Stages, count, turnOf,
                                                   [&](int32 fromTurn, int32 toTurn)
                                                   {
                                                       fullTurnsWide<Stages>(frames, y, previousLevel,
                                                                             fromTurn, toTurn, chunkLevel,
                                                                             chunkTrend, keepBoth, alphaBoth,
                                                                             betaBoth, holdBoth, share, fade);
                                                   });
                        else
                            staggeredTurns(activeCount, count, turnOf);
                        for (int k = 0; k < Stages; ++k)
                        {
                            level[k] = chunkLevel[k];
                            trend[k] = chunkTrend[k];
                        }
                        for (int32 n = 0; n < count; ++n)
                        {
                            StereoPair out = y[n];
                            if (gain < 1.0) out *= gain;
                            const StereoPair shaped = Derived::finish(out);
                            frames[n] = wet < 1.0 ? (1.0 - wet) * frames[n] + wet * shaped : shaped;
                        }
                    },
                    kSilencingFrame);
            });
        for (int k = 0; k < Stages; ++k)
        {
            stagesL[k] = {level[k][0], trend[k][0]};
            stagesR[k] = {level[k][1], trend[k][1]};
        }
    }

protected:
    LevelTrend stagesL[Stages] = {};
    LevelTrend stagesR[Stages] = {};
    // The section each stage's level and trend were last written under (all 0 before it
    // first runs).
    TwoStateSection written[Stages] = {};
};
} // namespace taviromnivar::passfilters
