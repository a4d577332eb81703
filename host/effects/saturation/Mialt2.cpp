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

// The settings of one block.
struct Shape
{
    bool scaleInput;
    double input;
    bool averaging;
    int power;
    double D; // the power as a double
    double t;
    double r;
};

// The values the next frame takes from this one: the samples before and after the power
// law's shaping, and the one that entered the final stage.
struct Carries
{
    StereoPair before;
    StereoPair after;
    StereoPair previous;
};

// The helpers below take and give wide values by reference: passed by value they would
// change how a function without the AVX forms is called.

// The frame before each lane's frame, of a value the frames hand on: for a pair the
// carried one; for a wide value (two frames) the carried one and then the first frame's.
// The carry becomes the last frame's value.
template <class V> [[gnu::always_inline]] inline void takeEarlier(const V& x, StereoPair& carry, V& e)
{
    if constexpr (sizeof(V) == sizeof(StereoPair))
    {
        e = carry;
        carry = x;
    }
    else
    {
        e = V{carry[0], carry[1], x[0], x[1]};
        carry = StereoPair{x[2], x[3]};
    }
}

// The magnitude lane by lane, as std::fabs gives each: the sign bits cleared.
template <class V> [[gnu::always_inline]] inline void takeMagnitude(const V& x, V& m)
{
    using Bits = decltype(x < x);
    m = reinterpret_cast<V>(reinterpret_cast<Bits>(x) & (Bits{} + 0x7fffffffffffffffLL));
}

// The square root of the magnitude lane by lane, as std::sqrt gives each. The wide form
// is inlined where the function that runs it is flattened in the AVX forms.
[[gnu::always_inline]] inline void takeRootOfMagnitude(const StereoPair& x, StereoPair& root)
{
    root = pairSquareRoot(pairMagnitude(x));
}
[[gnu::target("avx")]] inline void takeRootOfMagnitude(const WidePair& x, WidePair& root)
{
    root = reinterpret_cast<WidePair>(_mm256_sqrt_pd(reinterpret_cast<__m256d>(magnitudeWide(x))));
}

// std::max(lo, std::min(hi, x)) lane by lane, with its choices for equal values.
template <class V> [[gnu::always_inline]] inline void clampTo(V& x, double limit)
{
    const V hi = V{} + limit;
    const V lo = V{} - limit;
    const V upper = x < hi ? x : hi;
    x = lo < upper ? upper : lo;
}

// One frame's steps for both channels side by side (a pair), or two frames' (a wide
// value, the earlier frame in the low half), in place: each lane with the operations of
// its sample. No frame waits for another's result, only for values it hands on, so two
// frames can go at once.
template <class V> [[gnu::always_inline]] inline void shape(V& x, Carries& c, const Shape& s)
{
    const V one = V{} + 1.0;
    const V zero = V{};
    const V power = V{} + s.D;
    V earlier;
    V magnitude;
    if (s.scaleInput) x = x * (V{} + s.input);
    if (s.averaging)
    {
        takeEarlier(x, c.before, earlier);
        x = (x + earlier) * 0.5;
    }
    clampTo(x, 1.0);
    x = x / power;

    // Negative samples lose more than positive ones of the same size. The root is of the
    // magnitude, the same value either way (x is never undefined after the clamp), so the
    // sign only picks the sum or the difference.
    V rootX;
    takeRootOfMagnitude(x, rootX);
    const V B = x < zero ? one + rootX : one - rootX;
    takeMagnitude(x, magnitude);
    x = (x - magnitude * x * B * 0.25) * power;

    // The power law's shaping, as PowerLaw::shape takes it.
    V f = x;
    for (int k = 0; k < s.power; ++k) f = f * x;
    if (s.power % 2 == 1)
    {
        takeMagnitude(x, magnitude);
        const V odd = magnitude * (f / x);
        f = x != zero ? odd : f;
    }
    x = (x - f * s.t) * s.r;
    if (s.averaging)
    {
        takeEarlier(x, c.after, earlier);
        x = (x + earlier) * 0.5;
    }

    V p;
    takeEarlier(x, c.previous, p);
    const V delta = p - x;
    if (s.averaging) x = (x + p) * 0.5;
    // Both samples are finite, so is their difference; at a difference of zero of either
    // sign both forms give 1.
    V rootDelta;
    takeRootOfMagnitude(delta, rootDelta);
    rootDelta = rootDelta * 0.5;
    const V N = delta > zero ? one + rootDelta : one - rootDelta;
    takeMagnitude(x, magnitude);
    x = x - magnitude * x * N * s.t;

    clampTo(x, kOutputLimit);
    x = x * kOutputScale;
}

// The steps over a chunk's whole pairs of frames, two frames in each wide value; returns
// how many frames it took.
[[gnu::target("avx"), gnu::flatten]] int32 shapedWide(StereoPair* frames, int32 count, Carries& carries,
                                                      const Shape& s)
{
    Carries c = carries;
    int32 i = 0;
    for (; i + 2 <= count; i += 2)
    {
        WidePair w = loadWide(frames + i);
        shape(w, c, s);
        storeWide(frames + i, w);
    }
    carries = c;
    return i;
}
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
    const double i = static_cast<double>(param[kInput]);
    const double m = static_cast<double>(param[kMialt]);
    const saturation::PowerLaw law(saturation::powerFrom((1.0 - m) * 9.0 + 1.0));
    const Shape settings{i < 1.0,
                         i,
                         saturation::powerLawAveraging(overallScale(sampleRate)),
                         law.power,
                         static_cast<double>(law.power),
                         law.t,
                         law.r};
    Carries carries{pairOf(memories.beforeShaping[0], memories.beforeShaping[1]),
                    pairOf(memories.afterShaping[0], memories.afterShaping[1]),
                    pairOf(finalStage[0], finalStage[1])};

    // Both channels take the same steps side by side, one in each lane, from the guard to
    // the dither, over chunks of frames: two frames at once in the wide lanes where the
    // processor has them.
    processFramePairChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                              [&](StereoPair* frames, int32 count)
                              {
                                  Carries c = carries;
                                  int32 k = wideLanes() ? shapedWide(frames, count, c, settings) : 0;
                                  for (; k < count; ++k) shape(frames[k], c, settings);
                                  carries = c;
                              });

    memories.beforeShaping[0] = carries.before[0];
    memories.beforeShaping[1] = carries.before[1];
    memories.afterShaping[0] = carries.after[0];
    memories.afterShaping[1] = carries.after[1];
    finalStage[0] = carries.previous[0];
    finalStage[1] = carries.previous[1];
}

template void Mialt2::processSamples<float>(float**, float**, int32);
template void Mialt2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Mialt2
