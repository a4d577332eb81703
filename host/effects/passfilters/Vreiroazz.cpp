#include "Vreiroazz.h"

#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::Vreiroazz
{
StageSettings stageSettings(double freq, double amount, double scale)
{
    const double base = (freq + 0.53) * 0.2 / std::sqrt(scale);
    const double e = std::pow(base, 4);
    const double h = std::pow(base, 3);
    StageSettings s;
    s.trendGain = std::pow(amount * 0.05 + 0.2, 2) * e;
    s.levelGain = h * (1.0 - s.trendGain) + e;
    s.levelKeep = 0.999 - s.levelGain;
    s.trendKeep = 0.999 - s.trendGain;
    return s;
}

namespace
{
// The stages' levels and trends of both channels side by side, one lane each, and the
// gains and keeps spread over both lanes.
struct StagePairs
{
    StereoPair level[8];
    StereoPair trend[8];
};
struct SettingPairs
{
    StereoPair levelGain, trendGain, levelKeep, trendKeep;
};

// One stage's step on the level x it takes: levelTrendStep's operations lane by lane.
inline void stageStep(StereoPair& level, StereoPair& trend, StereoPair x, const SettingPairs& s)
{
    const StereoPair newLevel = (level + trend) * s.levelKeep + x * s.levelGain;
    const StereoPair newTrend = (x - level) * s.trendGain + trend * s.trendKeep;
    level = newLevel;
    trend = newTrend;
}

// One turn of the staggered stages (stage p on frame turn - p, from stage `last` down to
// `first`): each takes the level the stage before it gave last, which is that of the same
// frame, before that stage moves on; stage 0 takes the dry frame. Stage 7's level is the
// boost of frame turn - 7, added to it in proportion to the amount.
inline void stageTurn(StereoPair* v, int32 first, int32 last, int32 turn, StagePairs& st,
                      const SettingPairs& s, double amount)
{
    for (int32 p = last; p >= first; --p)
        stageStep(st.level[p], st.trend[p], p == 0 ? v[turn] : st.level[p - 1], s);
    if (last == 7) v[turn - 7] = st.level[7] * amount + v[turn - 7];
}

// The levels a wide register of stages takes: in its low half its own high half's (the
// stage before the low one), in its high half the low half's of the register before.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair taken(WidePair own, WidePair before)
{
    return reinterpret_cast<WidePair>(
        _mm256_permute2f128_pd(reinterpret_cast<__m256d>(own), reinterpret_cast<__m256d>(before), 0x21));
}

// The turns where every stage has a frame, two stages in each wide register: stage 2j + 1
// in the low half and stage 2j in the high half, each lane with its stage's state and the
// operations of a stage's step. The levels the stages take are those of the turn before,
// moved into their places first.
[[gnu::target("avx")]] void fullTurnsWide(StereoPair* v, int32 fromTurn, int32 toTurn, StagePairs& st,
                                          const SettingPairs& s, double amount)
{
    WidePair level[4], trend[4];
    for (int j = 0; j < 4; ++j)
    {
        level[j] = wideOf(st.level[2 * j + 1], st.level[2 * j]);
        trend[j] = wideOf(st.trend[2 * j + 1], st.trend[2 * j]);
    }
    const WidePair levelGain = wideOf(s.levelGain, s.levelGain);
    const WidePair trendGain = wideOf(s.trendGain, s.trendGain);
    const WidePair levelKeep = wideOf(s.levelKeep, s.levelKeep);
    const WidePair trendKeep = wideOf(s.trendKeep, s.trendKeep);
    for (int32 turn = fromTurn; turn < toTurn; ++turn)
    {
        WidePair x[4];
        x[0] = taken(level[0], wideOf(v[turn], v[turn]));
        for (int j = 1; j < 4; ++j) x[j] = taken(level[j], level[j - 1]);
        for (int j = 0; j < 4; ++j)
        {
            const WidePair newLevel = (level[j] + trend[j]) * levelKeep + x[j] * levelGain;
            const WidePair newTrend = (x[j] - level[j]) * trendGain + trend[j] * trendKeep;
            level[j] = newLevel;
            trend[j] = newTrend;
        }
        v[turn - 7] = lowHalf(level[3]) * amount + v[turn - 7];
    }
    for (int j = 0; j < 4; ++j)
    {
        st.level[2 * j + 1] = lowHalf(level[j]);
        st.level[2 * j] = highHalf(level[j]);
        st.trend[2 * j + 1] = lowHalf(trend[j]);
        st.trend[2 * j] = highHalf(trend[j]);
    }
}
} // namespace

template <typename T> void Vreiroazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double amount = param[kVreiroazz];
    const StageSettings settings = stageSettings(param[kFreq], amount, overallScale(sampleRate));
    const SettingPairs s = {splat<StereoPair>(settings.levelGain), splat<StereoPair>(settings.trendGain),
                            splat<StereoPair>(settings.levelKeep), splat<StereoPair>(settings.trendKeep)};

    // The stages held in pairs across the block, back in the members at its end.
    StagePairs st;
    for (int k = 0; k < 8; ++k)
    {
        st.level[k] = pairOf(stagesL[k].level, stagesR[k].level);
        st.trend[k] = pairOf(stagesL[k].trend, stagesR[k].trend);
    }

    // A chunk of frames goes through the eight stages staggered: each stage takes the
    // chunk's frames in order and each frame the stages in order, as frame by frame, but a
    // stage need not wait for the later stages of the frame before. The frames are read,
    // guarded and dithered as pairs, and the whole block takes the AVX forms where the
    // processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair* v, int32 count)
                {
                    staggeredTurnsWithFull(
                        8, count,
                        [&](int32 first, int32 last, int32 turn)
                        { stageTurn(v, first, last, turn, st, s, amount); },
                        [&](int32 fromTurn, int32 toTurn)
                        {
                            if (wideLanes())
                            {
                                fullTurnsWide(v, fromTurn, toTurn, st, s, amount);
                                return;
                            }
                            for (int32 turn = fromTurn; turn < toTurn; ++turn)
                                stageTurn(v, 0, 7, turn, st, s, amount);
                        });
                },
                kSilencingFrame);
        });

    for (int k = 0; k < 8; ++k)
    {
        stagesL[k] = {st.level[k][0], st.trend[k][0]};
        stagesR[k] = {st.level[k][1], st.trend[k][1]};
    }
}
template void Vreiroazz::processSamples<float>(float**, float**, int32);
template void Vreiroazz::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Vreiroazz, kFilterCategory, 272, true,
                      "Vreiroazz is a very accurate sub-bass boost based on Dedo.", "2023-02-10",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Vreiroazz
