#include "Mialt2.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Mialt2
{
TAVIR_REGISTER_EFFECT(Mialt2, saturation::kSaturationCategory, 374, true,
                      "Mialt2 extends Mialt, with more sophisticated processing and input trim.",
                      "2022-11-21", {"Recommended", "Latest"})

namespace
{
constexpr double kOutputLimit = 0.52;
constexpr double kOutputScale = 1.923076923076923; // 1 / 0.52
} // namespace

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and memories are the compiled loop's own
// locals.
template <typename T> void Mialt2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void Mialt2::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool averaging = saturation::powerLawAveraging(overallScale(sampleRate));
    const double i = static_cast<double>(param[kInput]);
    const double m = static_cast<double>(param[kMialt]);
    const saturation::PowerLaw law(saturation::powerFrom((1.0 - m) * 9.0 + 1.0));
    const double D = static_cast<double>(law.power);

    // std::max(lo, std::min(hi, x)) lane by lane, with its choices for equal values.
    const auto clamp = [](StereoPair x, double limit)
    {
        const StereoPair hi = splat<StereoPair>(limit);
        const StereoPair lo = splat<StereoPair>(-limit);
        const StereoPair upper = x < hi ? x : hi;
        return lo < upper ? upper : lo;
    };
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair input = splat<StereoPair>(i);
    const StereoPair power = splat<StereoPair>(D);
    const StereoPair t = splat<StereoPair>(law.t);
    const StereoPair r = splat<StereoPair>(law.r);
    const bool oddPower = law.power % 2 == 1;
    StereoPair before = pairOf(memories.beforeShaping[0], memories.beforeShaping[1]);
    StereoPair after = pairOf(memories.afterShaping[0], memories.afterShaping[1]);
    StereoPair previous = pairOf(finalStage[0], finalStage[1]);

    // Both channels take the same steps side by side, one in each lane, from the guard to
    // the dither.
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame)
                         {
                             StereoPair x = frame;
                             if (i < 1.0) x = x * input;
                             if (averaging)
                             {
                                 const StereoPair held = before;
                                 before = x;
                                 x = (x + held) * 0.5;
                             }
                             x = clamp(x, 1.0) / power;

                             // Negative samples lose more than positive ones of the same
                             // size. The root is of the magnitude, the same value either way
                             // (x is never undefined after the clamp), so the sign only picks
                             // the sum or the difference.
                             const StereoPair rootX = pairSquareRoot(pairMagnitude(x));
                             const StereoPair B = x < zero ? one + rootX : one - rootX;
                             x = (x - pairMagnitude(x) * x * B * 0.25) * power;

                             // The power law's shaping, as PowerLaw::shape takes it.
                             StereoPair f = x;
                             for (int k = 0; k < law.power; ++k) f = f * x;
                             if (oddPower)
                             {
                                 const StereoPair odd = pairMagnitude(x) * (f / x);
                                 f = x != zero ? odd : f;
                             }
                             x = (x - f * t) * r;
                             if (averaging)
                             {
                                 const StereoPair held = after;
                                 after = x;
                                 x = (x + held) * 0.5;
                             }

                             const StereoPair p = previous;
                             const StereoPair delta = p - x;
                             previous = x;
                             if (averaging) x = (x + p) * 0.5;
                             // Both samples are finite, so is their difference; at a
                             // difference of zero of either sign both forms give 1.
                             const StereoPair rootDelta = pairSquareRoot(pairMagnitude(delta)) * 0.5;
                             const StereoPair N = delta > zero ? one + rootDelta : one - rootDelta;
                             x = x - pairMagnitude(x) * x * N * t;

                             x = clamp(x, kOutputLimit) * kOutputScale;
                             frame = x;
                         });

    memories.beforeShaping[0] = before[0];
    memories.beforeShaping[1] = before[1];
    memories.afterShaping[0] = after[0];
    memories.afterShaping[1] = after[1];
    finalStage[0] = previous[0];
    finalStage[1] = previous[1];
}

template void Mialt2::processSamples<float>(float**, float**, int32);
template void Mialt2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Mialt2
