// A flanging modulation of 2 to 48 taps, each on its own sweep, phase and rate, with the
// depth set by the rate; the direct signal is part of the normalised sum.
#pragma once

#include "ModulatedDelayCommon.h"

#include "host/effects/shared/WideLanes.h"

#include <type_traits>

#include <cmath>

namespace taviromnivar::Zheibiazz
{
inline double tapsShown(double v)
{
    return std::floor(v * 46.0 + 2.9);
}
// A typed tap count, rounded, comes back as the same count through the display.
inline double tapsFromText(double x)
{
    const double v = (static_cast<double>(std::roundf(static_cast<float>(x))) + 0.1 - 2.9) / 46.0;
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

enum
{
    kZheibiazz,
    kFullness,
    kBrighten,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Zheibiazz", "vox", 0.5f, tapsShown, tapsFromText),
    numberParam("Fullness", " ", 0.0f),
    numberParam("Brighten", " ", 1.0f),
    numberParam("Dry/Wet", " ", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class Zheibiazz : public EffectFrame<Zheibiazz, kParams>
{
public:
    static constexpr const char* effectName = "Zheibiazz";
    static constexpr int32 kPeriod = 32767;
    static constexpr int32 kMostTaps = 48;

    Zheibiazz()
    {
        for (double& s : sweep) s = ambience::kQuarterTurn;
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // The controls that place the taps are held to 0..1.
        const int32 taps = static_cast<int32>(tapsShown(unitRange(param[kZheibiazz])));
        const double fullness = unitRange(param[kFullness]);
        const double rate = std::pow(static_cast<double>(static_cast<float>(fullness) / 12.0f) + 0.4, 10.0) *
                            overallScale(sampleRate);
        const double depth = 0.002 / rate;
        Taps t;
        t.count = taps;
        t.depth = depth;
        for (int32 k = 1; k <= taps; ++k)
        {
            t.phase[k] = (k - 1) * (3.141592653589793 / taps);
            t.base[k] = k * depth;
            t.inc[k] = rate / (static_cast<double>(k) / taps + 1.0);
        }
        const double norm = std::sqrt(static_cast<double>(taps)) * 4.0;
        const double brighten = param[kBrighten];
        const double leak = alternatingPairLeakAt(sampleRate);
        const double dryWet = param[kDryWet];
        if (sampleFrames <= 0) return;

        // Both channels side by side, each lane with its channel's operations, in the AVX
        // forms where the processor has them (four taps or two at a time there).
        AlternatingPairFilter<StereoPair> filter = pair;
        bool turn = flip;
        const auto steps = [&](auto wide, StereoPair& sample)
        {
            const StereoPair in = pairFiniteOrZero(sample);
            const StereoPair v = in + filter.step(in, turn, leak) * brighten;
            turn = !turn;
            const int32 w = Ring::position(writeIndex);
            ring.write(w, v);
            // Both channels' sums in tap order.
            StereoPair sum = v;
            if constexpr (decltype(wide)::value)
                sum = tapsWide(t, w, sum);
            else
                sum = tapsPlain(t, w, sum);
            --writeIndex;
            const StereoPair wetValue = sum / norm;
            sample = dryWet != 1.0 ? (1.0 - dryWet) * in + dryWet * wetValue : wetValue;
        };
        if (wideLanes())
        {
            auto wideSteps = [&](StereoPair& sample) { steps(std::true_type{}, sample); };
            processFramePairsWide<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, wideSteps);
        }
        else
            processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](StereoPair& sample) { steps(std::false_type{}, sample); });
        pair = filter;
        flip = turn;
    }

private:
    // What places the taps through a block, tap k at k.
    struct Taps
    {
        int32 count = 0;
        double depth = 0.0;
        double phase[kMostTaps + 1] = {};
        // One more, read alongside the last tap and unused.
        double base[kMostTaps + 2] = {};
        double inc[kMostTaps + 1] = {};
    };

    // The taps' sines first, free to overlap, then their places two taps at a time, then
    // the reads, added to sum in tap order.
    StereoPair tapsPlain(const Taps& t, int32 w, StereoPair sum)
    {
        for (int32 k = 1; k <= t.count; ++k)
        {
            sine[k - 1] = std::sin(sweep[k] + t.phase[k]);
            ambience::advanceSweep(sweep[k], t.inc[k]);
        }
        int32 place[kMostTaps];
        StereoPair fraction[kMostTaps];
        for (int32 k = 0; k < t.count; k += 2)
        {
            StereoPair s;
            __builtin_memcpy(&s, sine + k, sizeof s);
            StereoPair b;
            __builtin_memcpy(&b, t.base + k + 1, sizeof b);
            Ring::placeTwo(w, s * t.depth + b, place + k, fraction + k);
        }
        for (int32 k = 0; k < t.count; ++k) sum += ring.readAt(place[k], fraction[k]);
        return sum;
    }

    // tapsPlain in the AVX forms: the sines' arguments and the sweeps' steps four taps at
    // a time (each sweep only as far as the count, the others as they are), the places
    // four at a time and the reads two at a time, the same operations lane by lane.
    [[gnu::target("avx")]] StereoPair tapsWide(const Taps& t, int32 w, StereoPair sum)
    {
        const int32 count = t.count;
        double argument[kMostTaps + 1];
        int32 k = 1;
        const __m256d turn = _mm256_set1_pd(kTwoPi);
        for (; k + 3 <= count; k += 4)
        {
            const __m256d s = _mm256_loadu_pd(sweep + k);
            _mm256_storeu_pd(argument + k, _mm256_add_pd(s, _mm256_loadu_pd(t.phase + k)));
            const __m256d next = _mm256_add_pd(s, _mm256_loadu_pd(t.inc + k));
            // A turn taken off where the sweep passed it, and +0 (which changes nothing)
            // elsewhere.
            const __m256d past = _mm256_cmp_pd(next, turn, _CMP_GT_OQ);
            _mm256_storeu_pd(sweep + k, _mm256_sub_pd(next, _mm256_and_pd(past, turn)));
        }
        for (; k <= count; ++k)
        {
            argument[k] = sweep[k] + t.phase[k];
            ambience::advanceSweep(sweep[k], t.inc[k]);
        }
        for (k = 1; k <= count; ++k) sine[k - 1] = std::sin(argument[k]);
        int32 place[kMostTaps];
        StereoPair fraction[kMostTaps];
        const __m256d depth = _mm256_set1_pd(t.depth);
        for (k = 0; k < count; k += 4)
        {
            const __m256d o = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(sine + k), depth),
                                            _mm256_loadu_pd(t.base + k + 1));
            Ring::placeFourWide(w, o, place + k, fraction + k);
        }
        for (k = 0; k + 1 < count; k += 2) ring.addTwoWide(place[k], place[k + 1], fraction + k, sum);
        if (k < count) sum += ring.readAt(place[k], fraction[k]);
        return sum;
    }

    using Ring = ambience::MirroredPairRing<kPeriod, 65540>;
    Ring ring;
    double sweep[kMostTaps + 1] = {};
    // This frame's sines, tap k at k - 1; a count that is not a multiple of four leaves
    // up to three after the last, read alongside and unused.
    double sine[kMostTaps] = {};
    int32 writeIndex = 0;
    AlternatingPairFilter<StereoPair> pair;
    bool flip = true;
};
} // namespace taviromnivar::Zheibiazz
