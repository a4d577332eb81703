#include "MaesiamSaejoazz.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::MaesiamSaejoazz
{
MaesiamSaejoazz::BlockValues MaesiamSaejoazz::blockStart()
{
    const double scale = overallScale(sampleRate);
    double s[10];
    for (int k = 0; k < 10; ++k) s[k] = (static_cast<double>(param[k]) + 1.5) * 0.5;
    for (int k = 0; k < 10; ++k) bandGain[k + 1] = s[k];
    bandGain[11] = s[9];
    // The highest band takes a cut of "Hell" in full but only half of a boost.
    bandGain[0] = (s[0] + 1.0) * 0.5;
    if (bandGain[0] > s[0]) bandGain[0] = s[0];

    BlockValues v;
    for (int k = 0; k < 10; ++k)
    {
        v.lo = std::fmin(v.lo, s[k]);
        v.hi = std::fmax(v.hi, s[k]);
    }
    if (v.hi > 1.0) v.hi = std::pow(v.hi, v.hi + v.hi);
    // The window length in frames. At least one frame: typed controls that made it 0
    // would divide by zero.
    int32 aa = truncateToInt(1.0 / (((v.lo * v.hi) * 0.0005) / scale));
    if (aa < 1) aa = 1;
    const double a = static_cast<double>(aa);
    v.w = 1.0 / a;
    v.ac = 1.0 - (a / (a + 1.0)) * v.w;
    v.d0 = 0.92 / scale + scale * 0.01;
    v.q = scale * 0.0055 + 0.618;
    return v;
}

void MaesiamSaejoazz::passEnd(const BlockValues& v, int i, double sumL, double sumR, double& xL, double& xR)
{
    envPhase[i] += v.w;
    channelL.envSum[i] += std::fabs(sumL) * v.w;
    channelR.envSum[i] += std::fabs(sumR) * v.w;
    if (envPhase[i] > 1.0)
    {
        for (DeluxeChannel* c : {&channelL, &channelR})
        {
            c->envOld[i] = c->envMid[i];
            c->envMid[i] = c->envNew[i];
            c->envNew[i] = c->envSum[i];
        }
        envPhase[i] = 0.0;
        channelL.envSum[i] = 0.0;
        channelR.envSum[i] = 0.0;
    }
    const double f = envPhase[i] * v.ac;
    // Both channels' curves in one pair, held within 0 .. pi/2 as std::fmax and std::fmin
    // hold them (a curve that is not a number gives 0, as std::fmax gives it).
    const StereoPair curve = cabinets::envelopeCurve(
        pairOf(channelL.envOld[i], channelR.envOld[i]), pairOf(channelL.envMid[i], channelR.envMid[i]),
        pairOf(channelL.envNew[i], channelR.envNew[i]), pairOf(f, f));
    const StereoPair e = curve * v.hi * 0.23;
    const StereoPair zero = pairOf(0.0, 0.0);
    const StereoPair quarter = pairOf(1.5707963267948966, 1.5707963267948966);
    const StereoPair above = e > zero ? e : zero;
    const StereoPair held = above < quarter ? above : quarter;
    xL = sumL * (1.0 - std::sin(held[0]));
    xR = sumR * (1.0 - std::sin(held[1]));
}

void MaesiamSaejoazz::frameSteps(const BlockValues& v, double& sampleL, double& sampleR)
{
    double xL = sampleL;
    double xR = sampleR;
    for (int i = 0; i < kPasses; ++i)
    {
        const double sumL =
            cabinets::splitAndWeigh(xL, v.d0, v.q, channelL.splitOut[i], channelL.splitMem[i], bandGain, 1.0);
        const double sumR =
            cabinets::splitAndWeigh(xR, v.d0, v.q, channelR.splitOut[i], channelR.splitMem[i], bandGain, 1.0);
        passEnd(v, i, sumL, sumR, xL, xR);
    }
    sampleL = std::fmin(std::fmax((xL / v.hi) * v.lo, -1.0), 1.0);
    sampleR = std::fmin(std::fmax((xR / v.hi) * v.lo, -1.0), 1.0);
    // The limits above would hide a NaN that stays in the cascades and envelopes.
    cabinets::restartIfNotFinite(xL, channelL);
    cabinets::restartIfNotFinite(xR, channelR);
}

namespace
{
using WideMask = long long __attribute__((vector_size(32)));
inline constexpr int kPairs = kPasses / 2;

// A chunk's state in the wide lanes: pass 2k + 1 and pass 2k of both channels in one
// value, the odd pass in the low half. Pass p takes frame t - p at turn t, so the frames
// of a pair of passes lie in time order in one wide load.
struct WideDeluxe
{
    WidePair out[kPairs][kStages];
    WidePair mem[kPairs][kStages];
    WidePair envOld[kPairs];
    WidePair envMid[kPairs];
    WidePair envNew[kPairs];
    WidePair envSum[kPairs];
    WidePair phase[kPairs];
};

[[gnu::target("avx"), gnu::always_inline]] inline WidePair wideOfPasses(const double* lo, const double* hi,
                                                                        int k)
{
    return WidePair{lo[2 * k + 1], hi[2 * k + 1], lo[2 * k], hi[2 * k]};
}

// The band-split cascades of G neighbouring pairs of passes from pair k0, stage by
// stage, each lane with the operations of its own pass in order; lanes not in `active`
// keep their state. Pair k takes in[k]; the band sums go to sum.
template <int G, bool Partial>
[[gnu::target("avx"), gnu::always_inline]] inline void
cascadePairs(WideDeluxe& w, int k0, const WidePair* in, const WidePair* coefficient, const double* bandGain,
             const WideMask* active, WidePair* sum)
{
    WidePair x[G];
    WidePair total[G];
    for (int g = 0; g < G; ++g)
    {
        x[g] = in[k0 + g];
        total[g] = WidePair{0.0, 0.0, 0.0, 0.0};
    }
#pragma GCC unroll 12
    for (int s = 0; s < kStages; ++s)
    {
        const WidePair d = coefficient[s];
        const double gain = bandGain[s];
        for (int g = 0; g < G; ++g)
        {
            const int k = k0 + g;
            WidePair o = w.out[k][s];
            WidePair m = w.mem[k][s];
            const WidePair y = cabinets::splitStageWide(x[g], d, o, m);
            if constexpr (Partial)
            {
                o = active[k] ? o : w.out[k][s];
                m = active[k] ? m : w.mem[k][s];
            }
            w.out[k][s] = o;
            w.mem[k][s] = m;
            total[g] = total[g] + (x[g] - y) * gain;
            x[g] = y;
        }
    }
    for (int g = 0; g < G; ++g) sum[k0 + g] = total[g] + x[g] * 1.0;
}

// Pairs kFirst to kLast of one turn: all at once when the turn has them all, else four
// at a time where there are four.
template <bool Partial>
[[gnu::target("avx"), gnu::always_inline]] inline void
cascadeTurn(WideDeluxe& w, int kFirst, int kLast, const WidePair* in, const WidePair* coefficient,
            const double* bandGain, const WideMask* active, WidePair* sum)
{
    int k = kFirst;
    if (k == 0 && kLast == kPairs - 1)
    {
        cascadePairs<kPairs, Partial>(w, k, in, coefficient, bandGain, active, sum);
        return;
    }
    for (; k + 3 <= kLast; k += 4) cascadePairs<4, Partial>(w, k, in, coefficient, bandGain, active, sum);
    if (k + 1 <= kLast)
    {
        cascadePairs<2, Partial>(w, k, in, coefficient, bandGain, active, sum);
        k += 2;
    }
    if (k <= kLast) cascadePairs<1, Partial>(w, k, in, coefficient, bandGain, active, sum);
}
} // namespace

// passEnd for the pairs of passes of each turn, the envelopes of a pair in one wide
// value; the turn's sines are taken one after another once its curves are known.
void MaesiamSaejoazz::chunkPassesWide(const BlockValues& v, double* left, double* right, int32 count)
{
    WideDeluxe w;
    for (int k = 0; k < kPairs; ++k)
    {
        for (int s = 0; s < kStages; ++s)
        {
            w.out[k][s] = WidePair{channelL.splitOut[2 * k + 1][s], channelR.splitOut[2 * k + 1][s],
                                   channelL.splitOut[2 * k][s], channelR.splitOut[2 * k][s]};
            w.mem[k][s] = WidePair{channelL.splitMem[2 * k + 1][s], channelR.splitMem[2 * k + 1][s],
                                   channelL.splitMem[2 * k][s], channelR.splitMem[2 * k][s]};
        }
        w.envOld[k] = wideOfPasses(channelL.envOld, channelR.envOld, k);
        w.envMid[k] = wideOfPasses(channelL.envMid, channelR.envMid, k);
        w.envNew[k] = wideOfPasses(channelL.envNew, channelR.envNew, k);
        w.envSum[k] = wideOfPasses(channelL.envSum, channelR.envSum, k);
        w.phase[k] = wideOfPasses(envPhase.data(), envPhase.data(), k);
    }
    // The stage coefficients, each the one before times q as the pairs take them.
    WidePair coefficient[kStages];
    double c = v.d0;
    for (int s = 0; s < kStages; ++s)
    {
        coefficient[s] = WidePair{c, c, c, c};
        c *= v.q;
    }
    // Each pair's outputs of the turn before: pass p's output is pass p + 1's input. The
    // lanes of a pass without a frame carry values no pass with a frame takes.
    WidePair result[kPairs];
    for (WidePair& r : result) r = WidePair{0.0, 0.0, 0.0, 0.0};

    const WidePair weight = {v.w, v.w, v.w, v.w};
    const WidePair zero = {0.0, 0.0, 0.0, 0.0};
    const WidePair one = {1.0, 1.0, 1.0, 1.0};
    const WidePair quarter = {1.5707963267948966, 1.5707963267948966, 1.5707963267948966, 1.5707963267948966};
    const WideMask all = {-1, -1, -1, -1};
    for (int32 turn = 0; turn < count + kPasses - 1; ++turn)
    {
        const int32 first = std::max<int32>(0, turn - count + 1);
        const int32 last = std::min<int32>(kPasses - 1, turn);
        const int kFirst = first / 2;
        const int kLast = last / 2;
        const bool partial = first > 0 || last < kPasses - 1;
        // Pass p has a frame in this turn when p lies within first .. last.
        WideMask active[kPairs];
        for (int k = kFirst; k <= kLast; ++k)
        {
            const long long odd = 2 * k + 1 >= first && 2 * k + 1 <= last ? -1 : 0;
            const long long even = 2 * k >= first && 2 * k <= last ? -1 : 0;
            active[k] = WideMask{odd, odd, even, even};
        }
        // Pass 0 takes the turn's frame; pass 2k + 1 takes pass 2k's output and pass 2k
        // pass 2k - 1's.
        WidePair in[kPairs];
        const StereoPair frame = turn < count ? pairOf(left[turn], right[turn]) : pairOf(0.0, 0.0);
        in[0] = wideOf(highHalf(result[0]), frame);
        for (int k = 1; k < kPairs; ++k)
            in[k] = reinterpret_cast<WidePair>(_mm256_permute2f128_pd(
                reinterpret_cast<__m256d>(result[k]), reinterpret_cast<__m256d>(result[k - 1]), 0x21));
        WidePair sum[kPairs];
        if (partial)
            cascadeTurn<true>(w, kFirst, kLast, in, coefficient, bandGain, active, sum);
        else
            cascadeTurn<false>(w, kFirst, kLast, in, coefficient, bandGain, active, sum);

        double held[kPairs][4];
        for (int k = kFirst; k <= kLast; ++k)
        {
            WidePair phase = w.phase[k] + weight;
            WidePair envSum = w.envSum[k] + magnitudeWide(sum[k]) * weight;
            WidePair envOld = w.envOld[k];
            WidePair envMid = w.envMid[k];
            WidePair envNew = w.envNew[k];
            const WideMask ends = phase > one;
            envOld = ends ? envMid : envOld;
            envMid = ends ? w.envNew[k] : envMid;
            envNew = ends ? envSum : envNew;
            phase = ends ? zero : phase;
            envSum = ends ? zero : envSum;
            const WideMask keep = partial ? active[k] : all;
            w.phase[k] = keep ? phase : w.phase[k];
            w.envSum[k] = keep ? envSum : w.envSum[k];
            w.envOld[k] = keep ? envOld : w.envOld[k];
            w.envMid[k] = keep ? envMid : w.envMid[k];
            w.envNew[k] = keep ? envNew : w.envNew[k];
            const WidePair f = phase * v.ac;
            const WidePair curve = cabinets::envelopeCurveWide(envOld, envMid, envNew, f);
            const WidePair e = curve * v.hi * 0.23;
            const WidePair above = e > zero ? e : zero;
            storeWide(reinterpret_cast<StereoPair*>(held[k]), above < quarter ? above : quarter);
        }
        double sine[kPairs][4] = {};
        for (int k = kFirst; k <= kLast; ++k)
        {
            if (2 * k + 1 <= last)
            {
                sine[k][0] = std::sin(held[k][0]);
                sine[k][1] = std::sin(held[k][1]);
            }
            if (2 * k >= first)
            {
                sine[k][2] = std::sin(held[k][2]);
                sine[k][3] = std::sin(held[k][3]);
            }
        }
        for (int k = kFirst; k <= kLast; ++k)
        {
            WidePair sv;
            __builtin_memcpy(&sv, sine[k], sizeof sv);
            result[k] = sum[k] * (1.0 - sv);
        }
        // The last pass's output is the frame it took.
        if (last == kPasses - 1)
        {
            const StereoPair done = lowHalf(result[kPairs - 1]);
            left[turn - (kPasses - 1)] = done[0];
            right[turn - (kPasses - 1)] = done[1];
        }
    }

    for (int k = 0; k < kPairs; ++k)
    {
        for (int s = 0; s < kStages; ++s)
        {
            channelL.splitOut[2 * k + 1][s] = w.out[k][s][0];
            channelR.splitOut[2 * k + 1][s] = w.out[k][s][1];
            channelL.splitOut[2 * k][s] = w.out[k][s][2];
            channelR.splitOut[2 * k][s] = w.out[k][s][3];
            channelL.splitMem[2 * k + 1][s] = w.mem[k][s][0];
            channelR.splitMem[2 * k + 1][s] = w.mem[k][s][1];
            channelL.splitMem[2 * k][s] = w.mem[k][s][2];
            channelR.splitMem[2 * k][s] = w.mem[k][s][3];
        }
        const auto put = [k](const WidePair& value, double* lo, double* hi)
        {
            lo[2 * k + 1] = value[0];
            hi[2 * k + 1] = value[1];
            lo[2 * k] = value[2];
            hi[2 * k] = value[3];
        };
        put(w.envOld[k], channelL.envOld, channelR.envOld);
        put(w.envMid[k], channelL.envMid, channelR.envMid);
        put(w.envNew[k], channelL.envNew, channelR.envNew);
        put(w.envSum[k], channelL.envSum, channelR.envSum);
        envPhase[2 * k + 1] = w.phase[k][0];
        envPhase[2 * k] = w.phase[k][2];
    }
}

// Each pass keeps its state to itself, so the chunk's frames run through the passes
// staggered. A result that is not finite restarts its channel, which the passes of the
// frames after it must see: then the chunk runs again frame by frame.
void MaesiamSaejoazz::chunkSteps(const BlockValues& v, double* left, double* right, int32 count)
{
    const auto staggered = [&](double* l, double* r, int32 n)
    {
        if (wideLanes())
            chunkPassesWide(v, l, r, n);
        else
            cabinets::staggeredCascadesInPairs<kStages, kPasses>(
                kPasses, l, r, n, channelL, channelR, v.d0, v.q, bandGain, 1.0,
                [&](int32 i, double sumL, double sumR, double& xL, double& xR)
                { passEnd(v, i, sumL, sumR, xL, xR); });
        for (int32 k = 0; k < n; ++k)
            if (!std::isfinite(l[k]) || !std::isfinite(r[k])) return false;
        for (int32 k = 0; k < n; ++k)
        {
            l[k] = inlineFmin(inlineFmax((l[k] / v.hi) * v.lo, -1.0), 1.0);
            r[k] = inlineFmin(inlineFmax((r[k] / v.hi) * v.lo, -1.0), 1.0);
        }
        return true;
    };
    chunkOrFrameByFrame(
        left, right, count, staggered, [&](double& l, double& r) { frameSteps(v, l, r); }, channelL, channelR,
        envPhase);
}

TAVIR_REGISTER_EFFECT(MaesiamSaejoazz, cabinets::kAmpSimsCategory, 25, true,
                      "MaesiamSaejoazz is a very flexible compressed DI conditioner.", "2025-11-07",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::MaesiamSaejoazz
