#include "Dusnusveilm2.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dusnusveilm2
{
TAVIR_REGISTER_EFFECT(
    Dusnusveilm2, brightness::kBrightnessCategory, 69, true,
    "Dusnusveilm2 is Dusnusveilm, better! Updated for high sample rate and more extreme effect.",
    "2022-11-21", {"Latest"})

namespace
{
constexpr int kWidestSpacing = 16;

using PairMask = long long __attribute__((vector_size(16)));

// One section of both channels: its coefficients for both lanes and each lane's states,
// stepped as biquadStep steps one channel (a lane whose output is not finite restarts).
struct PairSection
{
    StereoPair a0, a1, a2, b1, b2, s1, s2;

    explicit PairSection(const brightness::BiquadStage& s)
        : a0(splat<StereoPair>(s[brightness::kBiqA0])), a1(splat<StereoPair>(s[brightness::kBiqA1])),
          a2(splat<StereoPair>(s[brightness::kBiqA2])), b1(splat<StereoPair>(s[brightness::kBiqB1])),
          b2(splat<StereoPair>(s[brightness::kBiqB2])),
          s1(pairOf(s[brightness::kBiqS1L], s[brightness::kBiqS1R])),
          s2(pairOf(s[brightness::kBiqS2L], s[brightness::kBiqS2R]))
    {
    }

    StereoPair step(StereoPair x)
    {
        const StereoPair y = a0 * x + s1;
        s1 = a1 * x - b1 * y + s2;
        s2 = a2 * x - b2 * y;
        const PairMask finite = (y - y) == splat<StereoPair>(0.0);
        if (__builtin_expect(_mm_movemask_pd(reinterpret_cast<__m128d>(finite)) != 3, 0))
        {
            s1 = reinterpret_cast<StereoPair>(finite & reinterpret_cast<PairMask>(s1));
            s2 = reinterpret_cast<StereoPair>(finite & reinterpret_cast<PairMask>(s2));
        }
        return y;
    }

    void storeTo(brightness::BiquadStage& s) const
    {
        s[brightness::kBiqS1L] = s1[0];
        s[brightness::kBiqS1R] = s1[1];
        s[brightness::kBiqS2L] = s2[0];
        s[brightness::kBiqS2R] = s2[1];
    }
};
} // namespace

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings, history and filters are the compiled
// loop's own locals.
template <typename T> void Dusnusveilm2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void Dusnusveilm2::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const double limit = static_cast<double>(param[kLimit]);
    const double intensity = std::pow(limit, 3.0) * 32.0;
    const double intensitySq = intensity * intensity;
    designLpSection(blendFilter, sectionFrequency((1.0 - limit * kGoldenInverse) * 20000.0, sampleRate),
                    0.7071);
    designLpSection(outputFilter, sectionFrequency(20000.0, sampleRate), 0.7071);
    const int spacing = std::clamp(1 + truncateToInt(overallScale(sampleRate) * 1.73), 1, kWidestSpacing);
    const double dryWet = static_cast<double>(param[kDryWet]);

    // Both channels run side by side, one pair of values per history slot and per
    // filter state: the same operations lane by lane as one channel's step,
    // with the coefficients shared and the state held in locals for the block.
    // The history runs as a ring for the block rather than moving every entry along each
    // frame: entry k of the history (k samples back, plus one) is the ring's entry k - 1
    // places before the newest one.
    constexpr int32 kRing = 64;
    static_assert(kRing >= kHistory);
    const int32 used = 2 * spacing + 2;
    StereoPair ring[kRing];
    int32 newest = 0;
    const auto back = [&](int32 k) -> StereoPair& { return ring[(newest - (k - 1)) & (kRing - 1)]; };
    for (int32 k = 1; k <= used; ++k) back(k) = pairOf(historyL[k], historyR[k]);
    PairSection blend(blendFilter);
    PairSection output(outputFilter);
    const StereoPair one = splat<StereoPair>(1.0);
    // The frames read, guarded and dithered as pairs.
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame)
                         {
                             const StereoPair x = frame;
                             const StereoPair y = blend.step(x);
                             newest = (newest + 1) & (kRing - 1);
                             back(1) = x;
                             // Signed squares of the two slopes.
                             const StereoPair d1 = x - back(spacing + 1);
                             const StereoPair q1 = d1 * pairMagnitude(d1);
                             const StereoPair d2 = back(spacing + 1) - back(2 * spacing + 1);
                             const StereoPair q2 = d2 * pairMagnitude(d2);
                             // std::min(v, 1.0): 1 where 1 < v, v otherwise (a non-number too).
                             const StereoPair v = pairMagnitude(q1 - q2) * intensitySq;
                             const StereoPair amount = one < v ? one : v;
                             const StereoPair m = y * amount + x * (1.0 - amount);
                             StereoPair out = output.step(m);
                             if (dryWet != 1.0) out = (1.0 - dryWet) * x + out * dryWet;
                             frame = out;
                         });
    for (int32 k = 1; k <= used; ++k)
    {
        historyL[k] = back(k)[0];
        historyR[k] = back(k)[1];
    }
    blend.storeTo(blendFilter);
    output.storeTo(outputFilter);
}

template void Dusnusveilm2::processSamples<float>(float**, float**, int32);
template void Dusnusveilm2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dusnusveilm2
