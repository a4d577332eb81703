#include "PoarkTwu.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/ResidueChain.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace taviromnivar::PoarkTwu
{
TAVIR_REGISTER_EFFECT(PoarkTwu, brightness::kBrightnessCategory, 70, true,
                      "PoarkTwu is the best de-essing solution there is. A go-to utility plugin.",
                      "2022-11-21", {})

double maxDsDecibels(double v)
{
    return (v - 1.0) * 48.0;
}
double maxDsFromDecibels(double t)
{
    return t / 48.0 + 1.0;
}

namespace
{
// Tiny deterministic noise in place of the denormal guard: added to the input unless
// the sum would be a denormal in single precision, then taken away again.
double noiseStep(double input, int32& n)
{
    const double noise = residueNoise(n);
    double x = input + noise;
    if (x > -1.2e-38 && x < 1.2e-38) x = x - noise;
    return x;
}

// The detector of one frame from its input and the two before it: the attack speed, the
// sense, the recovery and the low band's share. Written once for a pair of lanes and for
// two frames' pairs in one wide value, with the same operations lane by lane (the
// magnitudes with their sign bits cleared, as std::fabs gives them).
template <class V> struct SignBits;
template <> struct SignBits<StereoPair>
{
    using Type = long long __attribute__((vector_size(16)));
};
template <> struct SignBits<WidePair>
{
    using Type = long long __attribute__((vector_size(32)));
};

template <class V> struct Detected
{
    V attackSpeed;
    V sense;
    V recovery;
    V share;
};

template <class V>
[[gnu::always_inline]] inline void detect(const V& x, const V& prevIn, const V& prevIn2, double intensity,
                                          const V& intensityLimit, double lowCoeff, Detected<V>& out)
{
    using Bits = typename SignBits<V>::Type;
    constexpr long long kNoSign = 0x7fffffffffffffffLL;
    const V d = x - prevIn;
    const V dPrev = prevIn - prevIn2;
    const V p1 = d * (d / 1.3);
    const V p2 = dPrev * (d / 1.3);
    const V v = reinterpret_cast<V>(reinterpret_cast<Bits>(((p1 - p2) / 1.3) * (p1 - p2)) & kNoSign);
    out.attackSpeed = v * 1024.0 + 7.0;
    // std::min(intensity, w): w where w < intensity, intensity otherwise.
    const V w = v * intensity * intensity + 1.0;
    out.sense = w < intensityLimit ? w : intensityLimit;
    out.recovery = 0.01 / out.sense + 1.0;
    out.share = (1.0 - reinterpret_cast<V>(reinterpret_cast<Bits>(x) & kNoSign)) * lowCoeff;
}

// The detector over a chunk two frames at a time, inputs[i + 2] frame i's input after
// the two before it; returns how many frames it took.
[[gnu::target("avx")]] int32 detectWide(const StereoPair* inputs, int32 count, double intensity,
                                        double lowCoeff, StereoPair* attackSpeeds, StereoPair* senses,
                                        StereoPair* recoveries, StereoPair* shares)
{
    const WidePair intensityLimit = {intensity, intensity, intensity, intensity};
    int32 i = 0;
    for (; i + 2 <= count; i += 2)
    {
        Detected<WidePair> d;
        detect(loadWide(inputs + i + 2), loadWide(inputs + i + 1), loadWide(inputs + i), intensity,
               intensityLimit, lowCoeff, d);
        storeWide(attackSpeeds + i, d.attackSpeed);
        storeWide(senses + i, d.sense);
        storeWide(recoveries + i, d.recovery);
        storeWide(shares + i, d.share);
    }
    return i;
}
} // namespace

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and sets are the compiled loop's own
// locals.
template <typename T> void PoarkTwu::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void PoarkTwu::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    Settings s{};
    s.intensity = std::pow(static_cast<double>(param[kIntense]), 5.0) * (8192.0 / scale);
    s.maxReduction = 1.0 / std::pow(10.0, ((static_cast<double>(param[kMaxDS]) - 1.0) * 48.0) / 20.0);
    s.lowCoeff = std::pow(static_cast<double>(param[kFreq]), 2.0) / scale;
    int32& countL = std::is_same_v<T, float> ? floatNoiseCountL : noiseCountL;
    int32& countR = std::is_same_v<T, float> ? floatNoiseCountR : noiseCountR;

    // Both channels run side by side, their state in pairs of lanes held for the block:
    // each step is one channel's, lane by lane, and where a channel takes one side of a
    // test each lane computes both sides and keeps the one its own test picks. The set
    // in use is held apart from the one that takes the next frame.
    StereoPair prevIn = pairOf(left.prevIn, right.prevIn);
    StereoPair prevIn2 = pairOf(left.prevIn2, right.prevIn2);
    const StereoPair reductionA = pairOf(left.reductionA, right.reductionA);
    const StereoPair reductionB = pairOf(left.reductionB, right.reductionB);
    const StereoPair lowBandA = pairOf(left.lowBandA, right.lowBandA);
    const StereoPair lowBandB = pairOf(left.lowBandB, right.lowBandB);
    StereoPair reduction = alternate ? reductionA : reductionB;
    StereoPair lowBand = alternate ? lowBandA : lowBandB;
    StereoPair nextReduction = alternate ? reductionB : reductionA;
    StereoPair nextLowBand = alternate ? lowBandB : lowBandA;
    bool inUseIsA = alternate;
    const StereoPair intensity = splat<StereoPair>(s.intensity);
    const StereoPair maxReduction = splat<StereoPair>(s.maxReduction);
    const StereoPair zero = splat<StereoPair>(0.0);

    processFramePairChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair* frames, int32 count)
        {
            // The detector reads the inputs alone, so it runs over the whole chunk first
            // (two frames at once in the wide lanes where the processor has them), its
            // frames not waiting on the reductions' divisions; the sets' steps follow.
            // chunkInputs[i + 2] is frame i's input, after the two before it.
            StereoPair chunkInputs[kFrameChunk + 2];
            StereoPair attackSpeeds[kFrameChunk];
            StereoPair senses[kFrameChunk];
            StereoPair recoveries[kFrameChunk];
            StereoPair shares[kFrameChunk];
            chunkInputs[0] = prevIn2;
            chunkInputs[1] = prevIn;
            for (int32 i = 0; i < count; ++i)
                chunkInputs[i + 2] = pairOf(noiseStep(frames[i][0], countL), noiseStep(frames[i][1], countR));
            const int32 first = wideLanes() ? detectWide(chunkInputs, count, s.intensity, s.lowCoeff,
                                                         attackSpeeds, senses, recoveries, shares)
                                            : 0;
            for (int32 i = first; i < count; ++i)
            {
                Detected<StereoPair> d;
                detect(chunkInputs[i + 2], chunkInputs[i + 1], chunkInputs[i], s.intensity, intensity,
                       s.lowCoeff, d);
                attackSpeeds[i] = d.attackSpeed;
                senses[i] = d.sense;
                recoveries[i] = d.recovery;
                shares[i] = d.share;
            }
            prevIn2 = chunkInputs[count];
            prevIn = chunkInputs[count + 1];
            const StereoPair* const xs = chunkInputs + 2;
            for (int32 i = 0; i < count; ++i)
            {
                const StereoPair x = xs[i];
                const StereoPair sense = senses[i];
                const StereoPair attackSpeed = attackSpeeds[i];
                onePoleToward(lowBand, x, shares[i]);
                // The attack's division is left out while neither lane attacks.
                const auto attack = sense > reduction;
                const StereoPair recovered = (reduction - 1.0) / recoveries[i] + 1.0;
                if (anyLane(attack))
                    reduction = attack ? (reduction * attackSpeed + sense) / (attackSpeed + 1.0) : recovered;
                else
                    reduction = recovered;
                reduction = reduction > maxReduction ? maxReduction : reduction;
                const StereoPair out = (x - lowBand) / reduction + lowBand;
                // A non-finite sample would hold this set's state for good; in that channel
                // it starts afresh.
                const auto notFinite = out - out != zero;
                if (anyLane(notFinite)) [[unlikely]]
                {
                    lowBand = notFinite ? zero : lowBand;
                    reduction = notFinite ? splat<StereoPair>(1.0) : reduction;
                }
                frames[i] = out;
                std::swap(lowBand, nextLowBand);
                std::swap(reduction, nextReduction);
                inUseIsA = !inUseIsA;
            }
        },
        kUnguardedFrame);

    alternate = inUseIsA;
    const StereoPair endReductionA = inUseIsA ? reduction : nextReduction;
    const StereoPair endReductionB = inUseIsA ? nextReduction : reduction;
    const StereoPair endLowBandA = inUseIsA ? lowBand : nextLowBand;
    const StereoPair endLowBandB = inUseIsA ? nextLowBand : lowBand;
    Channel* const channels[] = {&left, &right};
    for (int lane = 0; lane < 2; ++lane)
    {
        Channel& c = *channels[lane];
        c.prevIn = prevIn[lane];
        c.prevIn2 = prevIn2[lane];
        c.reductionA = endReductionA[lane];
        c.reductionB = endReductionB[lane];
        c.lowBandA = endLowBandA[lane];
        c.lowBandB = endLowBandB[lane];
    }
}

template void PoarkTwu::processSamples<float>(float**, float**, int32);
template void PoarkTwu::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkTwu
