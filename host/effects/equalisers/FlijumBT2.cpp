#include "FlijumBT2.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::FlijumBT2
{
using namespace equalisers;

void CrossoverGroup::place(double position, double spacing, double sampleRate)
{
    const double hz = std::pow(position, 3.0) * 20000.0;
    double f = hz / sampleRate;
    f = std::min(0.4999, f);
    f = std::max(0.00025, f);
    // The one-pole follows the unlimited crossover; c stays at least 1, so the pole is real.
    // A new pole carries what the one-pole holds to stand as much under it as it stood
    // under the old one, in units of its spread under white noise, sqrt((1 - p) / (1 + p)),
    // as the sections' states are carried: left as it stood, a value followed at a corner
    // of a kilohertz stayed behind under the corner of hundredths of a hertz a low BassF
    // gives, an offset of up to half of full scale for tens of seconds.
    const double before = pole;
    pole = onePoleOfFraction(hz / sampleRate);
    if (pole != before && before < 1.0 && pole < 1.0)
    {
        const double carried = onePoleSpreadRatio(before, pole);
        for (double& state : poleState) state *= carried;
    }
    for (int s = 0; s < 3; ++s) setCarryingStates(section[s], sectionState[s], f, spacing * kSectionQ[s]);
}

namespace
{
// The turns where every split has a frame, with the first two splits in one wide register,
// the first split's pair in the low half and the second's in the high half: each lane
// takes its own split's coefficients and states and the operations of a pair's step, so
// the results are those of the splits run one by one. rest(turn) runs the other splits.
template <class RestOfTurn>
[[gnu::target("avx")]] void firstTwoSplitsWide(StereoPair* v, int32 fromTurn, int32 toTurn,
                                               const PairedLowpass (&section)[3][3], StereoPair (&s1)[3][3],
                                               StereoPair (&s2)[3][3], const double (&gains)[4],
                                               RestOfTurn&& rest)
{
    struct WideLowpass
    {
        WidePair a0, a1, a2, b1, b2;
    };
    WideLowpass c[3];
    WidePair w1[3], w2[3];
    for (int g = 0; g < 3; ++g)
    {
        const PairedLowpass& x = section[g][0];
        const PairedLowpass& y = section[g][1];
        c[g] = {wideOf(x.a0, y.a0), wideOf(x.a1, y.a1), wideOf(x.a2, y.a2), wideOf(x.b1, y.b1),
                wideOf(x.b2, y.b2)};
        w1[g] = wideOf(s1[g][0], s1[g][1]);
        w2[g] = wideOf(s2[g][0], s2[g][1]);
    }
    const WidePair gH = {gains[0], gains[0], gains[0], gains[0]};
    const WidePair gHM = {gains[1], gains[1], gains[1], gains[1]};
    const WidePair gLM = {gains[2], gains[2], gains[2], gains[2]};
    const WidePair gB = {gains[3], gains[3], gains[3], gains[3]};
    for (int32 turn = fromTurn; turn < toTurn; ++turn)
    {
        const WidePair x = wideOf(v[turn], v[turn - 1]);
        WidePair out[3];
        WidePair in = x;
        for (int g = 0; g < 3; ++g)
        {
            const WidePair y = c[g].a0 * in + w1[g];
            w1[g] = c[g].a1 * in - c[g].b1 * y + w2[g];
            w2[g] = c[g].a2 * in - c[g].b2 * y;
            out[g] = y;
            in = y;
        }
        const WidePair r =
            (((out[1] - out[2]) * gLM + out[2] * gB) + (out[0] - out[1]) * gHM) + (x - out[0]) * gH;
        v[turn] = lowHalf(r);
        v[turn - 1] = highHalf(r);
        rest(turn);
    }
    for (int g = 0; g < 3; ++g)
    {
        s1[g][0] = lowHalf(w1[g]);
        s1[g][1] = highHalf(w1[g]);
        s2[g][0] = lowHalf(w2[g]);
        s2[g][1] = highHalf(w2[g]);
    }
}

double spacingFactor(double r)
{
    return std::max(0.125, std::min(4.0, r));
}
} // namespace

template <typename T> void FlijumBT2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double gH = cubicGain(param[kHigh]);
    const double gHM = cubicGain(param[kHMid]);
    const double gLM = cubicGain(param[kLMid]);
    const double gB = cubicGain(param[kBass]);
    const double h = static_cast<double>(param[kHighF]) - 0.5;
    const double hm = static_cast<double>(param[kHMidF]) - 0.5;
    const double lm = static_cast<double>(param[kLMidF]) - 0.5;
    const double b = static_cast<double>(param[kBassF]) - 0.5;
    const double xHigh = (3.0 * h + hm) * 0.125 + 0.75;
    const double xLow = (3.0 * b + lm) * 0.125 + 0.25;
    const double xMid = (xLow * 0.5 + xHigh * 0.5) + (lm + hm) * 0.125;
    highGroup.place(xHigh, spacingFactor(hm - h + 1.0), sampleRate);
    midGroup.place(xMid, spacingFactor(lm - hm + 1.0), sampleRate);
    lowGroup.place(xLow, spacingFactor(b - lm + 1.0), sampleRate);

    // Both channels side by side, one lane each, the states held in pairs across the
    // block: lane by lane the same operations in the same order as a channel's own steps.
    // The gains and the poles' shares are spread over both lanes once a block.
    const StereoPair pairH = splat<StereoPair>(gH);
    const StereoPair pairHM = splat<StereoPair>(gHM);
    const StereoPair pairLM = splat<StereoPair>(gLM);
    const StereoPair pairB = splat<StereoPair>(gB);
    const double gains[4] = {gH, gHM, gLM, gB};
    auto recombine = [=](StereoPair v, StereoPair a, StereoPair m, StereoPair c)
    { return (((m - c) * pairLM + c * pairB) + (a - m) * pairHM) + (v - a) * pairH; };
    CrossoverGroup* groups[3] = {&highGroup, &midGroup, &lowGroup};
    struct SplitStates
    {
        StereoPair s1[3][3], s2[3][3], pole[3];
    };
    SplitStates states;
    for (int g = 0; g < 3; ++g)
    {
        for (int s = 0; s < 3; ++s)
        {
            states.s1[g][s] = pairOf(groups[g]->sectionState[s][0][0], groups[g]->sectionState[s][1][0]);
            states.s2[g][s] = pairOf(groups[g]->sectionState[s][0][1], groups[g]->sectionState[s][1][1]);
        }
        states.pole[g] = pairOf(groups[g]->poleState[0], groups[g]->poleState[1]);
    }
    StereoPair keep[3], share[3];
    for (int g = 0; g < 3; ++g)
    {
        keep[g] = splat<StereoPair>(groups[g]->pole);
        share[g] = splat<StereoPair>(1.0 - groups[g]->pole);
    }
    auto onePole = [&](int g, StereoPair& pole, StereoPair x)
    {
        pole = keep[g] * pole + share[g] * x;
        return pole;
    };

    // A chunk of frames goes through the four splits staggered: each split takes the
    // chunk's frames in order and each frame the splits in order, as frame by frame, but
    // a split need not wait for the later splits of the frame before. Each split by its
    // number, and the states copied for the chunk, so that they stay in registers. The
    // frames are read, guarded and dithered as pairs, and the whole block takes the AVX
    // forms where the processor has them.
    PairedLowpass section[3][3];
    for (int g = 0; g < 3; ++g)
        for (int s = 0; s < 3; ++s) section[g][s] = PairedLowpass::of(groups[g]->section[s]);
    const auto split = [&]<int S>(std::integral_constant<int, S>, StereoPair& v, SplitStates& st)
    {
        if constexpr (S < 3)
        {
            const StereoPair a = section[0][S].run(v, st.s1[0][S], st.s2[0][S]);
            const StereoPair m = section[1][S].run(a, st.s1[1][S], st.s2[1][S]);
            const StereoPair c = section[2][S].run(m, st.s1[2][S], st.s2[2][S]);
            v = recombine(v, a, m, c);
        }
        else
        {
            const StereoPair a = onePole(0, st.pole[0], v);
            const StereoPair m = onePole(1, st.pole[1], a);
            const StereoPair c = onePole(2, st.pole[2], m);
            v = recombine(v, a, m, c);
        }
    };
    const auto splitNumbered = [&](int32 p, StereoPair& v, SplitStates& st)
    {
        if (p == 0) split(std::integral_constant<int, 0>{}, v, st);
        if (p == 1) split(std::integral_constant<int, 1>{}, v, st);
        if (p == 2) split(std::integral_constant<int, 2>{}, v, st);
        if (p == 3) split(std::integral_constant<int, 3>{}, v, st);
    };

    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair* v, int32 count)
                {
                    SplitStates st = states;
                    staggeredTurnsWithFull(
                        4, count,
                        [&](int32 first, int32 last, int32 turn)
                        {
                            for (int32 p = first; p <= last; ++p) splitNumbered(p, v[turn - p], st);
                        },
                        [&](int32 fromTurn, int32 toTurn)
                        {
                            const auto rest = [&](int32 turn)
                            {
                                split(std::integral_constant<int, 2>{}, v[turn - 2], st);
                                split(std::integral_constant<int, 3>{}, v[turn - 3], st);
                            };
                            if (wideLanes())
                            {
                                firstTwoSplitsWide(v, fromTurn, toTurn, section, st.s1, st.s2, gains, rest);
                                return;
                            }
                            for (int32 turn = fromTurn; turn < toTurn; ++turn)
                            {
                                split(std::integral_constant<int, 0>{}, v[turn], st);
                                split(std::integral_constant<int, 1>{}, v[turn - 1], st);
                                rest(turn);
                            }
                        });
                    states = st;
                },
                kStandardFrame);
        });

    for (int g = 0; g < 3; ++g)
    {
        for (int s = 0; s < 3; ++s)
            for (int ch = 0; ch < 2; ++ch)
            {
                groups[g]->sectionState[s][ch][0] = states.s1[g][s][ch];
                groups[g]->sectionState[s][ch][1] = states.s2[g][s][ch];
            }
        for (int ch = 0; ch < 2; ++ch) groups[g]->poleState[ch] = states.pole[g][ch];
    }
}

template void FlijumBT2::processSamples<float>(float**, float**, int32);
template void FlijumBT2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FlijumBT2, kFilterCategory, 250, true,
                      "FlijumBT2 is a wildly intuitive vibe EQ with clarity and intensity.", "2025-08-23",
                      {"Basic", "Recommended"})
} // namespace taviromnivar::FlijumBT2
