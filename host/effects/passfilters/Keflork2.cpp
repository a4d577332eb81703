#include "Keflork2.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <utility>

namespace taviromnivar::Keflork2
{
namespace
{
using Ramps = GlidingLowpassChain::PairRamps;
using States = GlidingLowpassChain::PairStates;

// A channel whose states, or whose lowpassed value, have run beyond reach (or hold an
// infinity or a non-number) takes the frame it ran away in again from rest. A glide
// between two settings runs in modal form (SteepSplitCommon.h), where the states cannot
// run away; what is left to this guard are settings typed beyond the band, whose corner
// lies past half the rate and whose sections do not decay, and the straight glide of the
// coefficients to or from them. At a fixed setting full-scale input keeps every state
// within about ±14 with Reso 0, and within about a tenth of the reach as Reso raises the
// sections' Q (a full-scale tone at the corner with Reso 0.9 brings about ±71): the reach
// grows with the fourth power of the Q scale, from 64 at Reso 0 to 1024 at Reso 1.
inline constexpr double kStateReach = 64.0;

double reachFor(double qScale)
{
    return kStateReach * qScale * qScale * qScale * qScale;
}

// Per lane: every state of the seven sections within reach.
auto lanesWithinReach(const States& p, StereoPair reach)
{
    auto within = (pairMagnitude(p.s1[0]) <= reach) & (pairMagnitude(p.s2[0]) <= reach);
    for (int k = 1; k < 7; ++k)
        within &= (pairMagnitude(p.s1[k]) <= reach) & (pairMagnitude(p.s2[k]) <= reach);
    return within;
}

// One chunk of frames through the sections, lows[n] taking each frame's lowpassed value:
// allFrames() takes them the fast way. Only where a state, or a value the chain gave, has
// run beyond reach in the chunk is the chunk taken again from its start, frame by frame
// with oneFrame(n): a channel that runs away in a frame takes that frame again from rest,
// the other channel takes it again as before. Within reach this costs one look at the
// states and the values per chunk.
template <class AllFrames, class OneFrame>
[[gnu::always_inline]] inline void runChunk(double stateReach, States& states, const StereoPair* lows,
                                            int32 count, AllFrames&& allFrames, OneFrame&& oneFrame)
{
    const States atStart = states;
    allFrames();
    const StereoPair reach = splat<StereoPair>(stateReach);
    auto within = lanesWithinReach(states, reach);
    for (int32 n = 0; n < count; ++n) within &= pairMagnitude(lows[n]) <= reach;
    if (!anyLane(~within)) [[likely]]
        return;
    states = atStart;
    const StereoPair zero = splat<StereoPair>(0.0);
    for (int32 n = 0; n < count; ++n)
    {
        const States before = states;
        oneFrame(n);
        const auto settled = lanesWithinReach(states, reach) & (pairMagnitude(lows[n]) <= reach);
        if (!anyLane(~settled)) [[likely]]
            continue;
        for (int k = 0; k < 7; ++k)
        {
            states.s1[k] = settled ? before.s1[k] : zero;
            states.s2[k] = settled ? before.s2[k] : zero;
        }
        oneFrame(n);
    }
}

// Each frame's coefficients of the seven sections in the AVX forms: a0, a1, b1, b2 of each
// in turn. A lowpass section's a2 is its a0, at both ends of the glide (a fresh chain's
// zeros included), so the glided a2 is the glided a0 to the bit and a2 x is the product
// a0 x the section forms anyway: a2 takes neither a glide nor a product of its own.
inline constexpr int kWideSlots = 28;
using FrameCoefficients = double[kWideSlots];

// The glide's ends of the coefficients the AVX forms read, in their order.
struct WideRamps
{
    alignas(32) double start[kWideSlots];
    alignas(32) double end[kWideSlots];

    explicit WideRamps(const Ramps& r)
    {
        constexpr int kRead[4] = {0, 1, 3, 4};
        for (int k = 0; k < 7; ++k)
            for (int i = 0; i < 4; ++i)
            {
                start[k * 4 + i] = r.start[k * 5 + kRead[i]];
                end[k * 4 + i] = r.end[k * 5 + kRead[i]];
            }
    }
};

// GlidingLowpassChain::ramp for one frame, four coefficients at a time in the AVX forms:
// every lane the same start * t + end * (1 - t).
[[gnu::target("avx")]] inline void rampWide(const WideRamps& r, double t, FrameCoefficients& now)
{
    const double rest = 1.0 - t;
    const WidePair tWide = {t, t, t, t};
    const WidePair restWide = {rest, rest, rest, rest};
    for (int i = 0; i < kWideSlots; i += 4)
    {
        WidePair from, to;
        __builtin_memcpy(&from, r.start + i, sizeof from);
        __builtin_memcpy(&to, r.end + i, sizeof to);
        const WidePair glided = from * tWide + to * restWide;
        __builtin_memcpy(now + i, &glided, sizeof glided);
    }
}

// One section of GlidingLowpassChain::run on one frame's value, with that frame's
// coefficients: the transposed step's operations in the same order.
template <int K>
[[gnu::always_inline]] inline void sectionStep(StereoPair& x, States& p, const FrameCoefficients& c)
{
    const double* k = c + K * 4;
    const StereoPair fed = k[0] * x;
    const StereoPair y = fed + p.s1[K];
    p.s1[K] = k[1] * x - k[2] * y + p.s2[K];
    p.s2[K] = fed - k[3] * y;
    x = y;
}
// The turns where every section has a frame (fromTurn up to before toTurn): section k on
// frame turn - k, from the last section down, each taking the value the section before it
// gave in the turn before, carried in registers. The values of the frames the later turns
// still take go back to lows.
[[gnu::always_inline]] inline void fullTurns(StereoPair* lows, const FrameCoefficients* c, int32 fromTurn,
                                             int32 toTurn, States& states)
{
    // carried[k]: section k's value of frame turn - 1 - k.
    StereoPair carried[6];
    for (int k = 0; k < 6; ++k) carried[k] = lows[fromTurn - 1 - k];
    for (int32 turn = fromTurn; turn < toTurn; ++turn)
    {
        StereoPair x = carried[5];
        sectionStep<6>(x, states, c[turn - 6]);
        lows[turn - 6] = x;
        const auto passOn = [&]<int K>(std::integral_constant<int, K>)
        {
            StereoPair v = K == 0 ? lows[turn] : carried[K - 1];
            sectionStep<K>(v, states, c[turn - K]);
            carried[K] = v;
        };
        passOn(std::integral_constant<int, 5>{});
        passOn(std::integral_constant<int, 4>{});
        passOn(std::integral_constant<int, 3>{});
        passOn(std::integral_constant<int, 2>{});
        passOn(std::integral_constant<int, 1>{});
        passOn(std::integral_constant<int, 0>{});
    }
    for (int k = 0; k < 6; ++k) lows[toTurn - 1 - k] = carried[k];
}
} // namespace

template <typename T> void Keflork2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    double corner = steepCorner(param[kFreq], scale);
    if (corner < kLowestCorner) corner = kLowestCorner;
    const double resoSquared = std::pow(static_cast<double>(param[kReso]), 2);
    const double qScale = resoSquared + 1.0;
    const double gainScale = 1.0 - resoSquared;
    // Where Reso comes down the make-up share rises back no faster than over
    // kMakeUpRiseSeconds: the states still ring with what the higher Q gave them, and heard
    // at once through the lower setting's full gains, a jump from the top of Reso in blocks
    // of 64 frames let that ring out some 12 dB above either setting held (-16 dBFS on noise
    // at -20 dBFS, where Reso 0 gives -28 and Reso 1 silence). Falling, or held, the share
    // is the setting's own.
    if (makeUp < 0.0 || gainScale <= makeUp)
        makeUp = gainScale;
    else
        makeUp = std::min(gainScale, makeUp + sampleFrames / (kMakeUpRiseSeconds * sampleRate));
    filterStage.glideTo(corner, qScale);
    high.shift(param[kHigh] * makeUp);
    low.shift(param[kLow] * makeUp);
    // Only while "Reso" is 0 can the targets allow it.
    const bool passThrough = param[kFreq] == 1.0f && high.paramTo <= 0.0 && low.paramTo >= 1.0;

    // Both channels side by side, one lane each, the section states held in pairs
    // across the block; the coefficients ramp two at a time in the block's copy (four in
    // the AVX forms).
    GlidingLowpassChain::PairStates states = filterStage.loadStates();
    GlidingLowpassChain::PairRamps ramps = filterStage.loadRamps();
    int32 framesLeft = sampleFrames;
    const double reach = reachFor(qScale);
    // Each chunk's gains are ramped first, frame by frame, and the split is mixed back
    // after the chunk has been through the sections.
    double highGain[kFrameChunk];
    double lowGain[kFrameChunk];
    StereoPair lows[kFrameChunk];
    // A fresh chain's lowpassed part rises from silence across the first block.
    const bool fadesIn = filterStage.fadesIn();
    double lowFade[kFrameChunk];
    const auto rampGains = [&](int32 count)
    {
        for (int32 n = 0; n < count; ++n)
        {
            highGain[n] = high.at(framesLeft - 1 - n, sampleFrames);
            lowGain[n] = low.at(framesLeft - 1 - n, sampleFrames);
        }
        if (fadesIn)
            for (int32 n = 0; n < count; ++n)
                lowFade[n] =
                    GlidingLowpassChain::fadeAt(static_cast<double>(framesLeft - 1 - n) / sampleFrames);
    };
    const auto mixBack = [&](StereoPair* v, int32 count)
    {
        if (passThrough) return;
        if (fadesIn)
            for (int32 n = 0; n < count; ++n) lows[n] *= lowFade[n];
        for (int32 n = 0; n < count; ++n) v[n] = (v[n] - lows[n]) * highGain[n] + lows[n] * lowGain[n];
    };
    if (filterStage.glidesModally())
    {
        // The corner or Q moves: the sections sweep through the settings between in modal
        // form, frame by frame, both channels side by side. Their pole pairs only shrink the
        // states, so the states cannot run away here and take no guard.
        filterStage.toModal(states);
        processFramePairChunks<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair* v, int32 count)
            {
                rampGains(count);
                for (int32 n = 0; n < count; ++n)
                {
                    --framesLeft;
                    ModalLowpass sections[7];
                    filterStage.modalAt(static_cast<double>(framesLeft) / sampleFrames, sections);
                    lows[n] = GlidingLowpassChain::runModal(v[n], states, sections);
                }
                mixBack(v, count);
            },
            kSilencingFrame);
        filterStage.fromModal(states);
    }
    else if (wideLanes())
    {
        const WideRamps wideRamps(ramps);
        // In the AVX forms a chunk of frames goes through the sections staggered: each
        // section takes the chunk's frames in order and each frame the sections in order,
        // as frame by frame, but a section need not wait for the later sections of the
        // frame before. Each frame's coefficients are ramped first.
        inWideLanes(
            [&]
            {
                processFramePairChunks<T>(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair* v, int32 count)
                    {
                        alignas(32) FrameCoefficients coefficients[kFrameChunk];
                        rampGains(count);
                        for (int32 n = 0; n < count; ++n)
                        {
                            --framesLeft;
                            rampWide(wideRamps, static_cast<double>(framesLeft) / sampleFrames,
                                     coefficients[n]);
                            lows[n] = v[n];
                        }
                        const auto section = [&]<int K>(std::integral_constant<int, K>, int32 n)
                        { sectionStep<K>(lows[n], states, coefficients[n]); };
                        const auto sectionNumbered = [&](int32 k, int32 n)
                        {
                            [&]<int... K>(std::integer_sequence<int, K...>)
                            {
                                ((k == K ? section(std::integral_constant<int, K>{}, n) : void()), ...);
                            }
                            (std::make_integer_sequence<int, 7>{});
                        };
                        runChunk(
                            reach, states, lows, count,
                            [&]
                            {
                                staggeredTurnsWithFull(
                                    7, count,
                                    [&](int32 first, int32 last, int32 turn)
                                    {
                                        for (int32 k = first; k <= last; ++k) sectionNumbered(k, turn - k);
                                    },
                                    [&](int32 fromTurn, int32 toTurn)
                                    { fullTurns(lows, coefficients, fromTurn, toTurn, states); });
                            },
                            [&](int32 n)
                            {
                                lows[n] = v[n];
                                [&]<int... K>(std::integer_sequence<int, K...>)
                                {
                                    (section(std::integral_constant<int, K>{}, n), ...);
                                }
                                (std::make_integer_sequence<int, 7>{});
                            });
                        mixBack(v, count);
                    },
                    kSilencingFrame);
            });
    }
    else
    {
        // The frames read, guarded, stepped and dithered as pairs, each frame's
        // coefficients ramped as it goes through the sections.
        processFramePairChunks<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair* v, int32 count)
            {
                rampGains(count);
                const int32 leftAtStart = framesLeft;
                framesLeft -= count;
                const auto oneFrame = [&](int32 n)
                {
                    GlidingLowpassChain::ramp(ramps, static_cast<double>(leftAtStart - 1 - n) / sampleFrames);
                    lows[n] = GlidingLowpassChain::run(v[n], states, ramps);
                };
                runChunk(
                    reach, states, lows, count,
                    [&]
                    {
                        for (int32 n = 0; n < count; ++n) oneFrame(n);
                    },
                    oneFrame);
                mixBack(v, count);
            },
            kSilencingFrame);
    }
    filterStage.storeStates(states);
    filterStage.finishRamps(sampleFrames);
}

template void Keflork2::processSamples<float>(float**, float**, int32);
template void Keflork2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Keflork2, kFilterCategory, 273, true,
                      "Keflork2 is Keflork, but with control smoothing and a new resonance booster.",
                      "2022-11-21", {})
} // namespace taviromnivar::Keflork2
