#include "BlorvSaekreik.h"

#include "host/TavirRegistry.h"
#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace taviromnivar::BlorvSaekreik
{
TAVIR_REGISTER_EFFECT(BlorvSaekreik, lofi::kLoFiCategory, 315, true,
                      "BlorvSaekreik is unpredictable distorty noise, like dust wedged under your turntable "
                      "needle.",
                      "2022-11-21", {"Latest"})

uint32 bunnyMask(float bunny)
{
    const double t = std::pow(1.255 - static_cast<double>(bunny), 5.0) * 1000.0;
    // Held inside the 64-bit range so the truncation stays defined for any setting.
    const auto whole =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(inlineFmin(inlineFmax(t, -1e18), 1e18)));
    return static_cast<uint32>(whole * whole);
}

namespace
{
// The leak of both accumulators (applied twice per sample) and the weight of the
// third-order term of the half-sample estimate.
constexpr float kDecay = 0.9159656f;
constexpr float kHighTweak = 0.041421357f;

// Both channels' single-precision values side by side, one lane each, with the float
// operation's rounding lane by lane.
using FloatPair = float __attribute__((vector_size(8)));
using FloatPairBits = uint32 __attribute__((vector_size(8)));
using PairBits = std::uint64_t __attribute__((vector_size(16)));

// Each lane's sample where its raw bit pattern shares a bit with the mask, zero where not;
// the double operation tests the low 32 bits of the 64-bit sample.
FloatPair passing(FloatPair v, uint32 mask)
{
    return (reinterpret_cast<FloatPairBits>(v) & mask) != 0 ? v : FloatPair{0.0f, 0.0f};
}

StereoPair passing(StereoPair v, uint32 mask)
{
    return (reinterpret_cast<PairBits>(v) & std::uint64_t{mask}) != 0 ? v : splat<StereoPair>(0.0);
}

FloatPair toFloats(StereoPair v)
{
    return __builtin_convertvector(v, FloatPair);
}

StereoPair toDoubles(FloatPair v)
{
    return __builtin_convertvector(v, StereoPair);
}
} // namespace

template <typename T> void BlorvSaekreik::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    constexpr bool single = std::is_same_v<T, float>;
    const uint32 mask = bunnyMask(param[kBunny]);

    // Both channels side by side, each lane its channel's operations, the state in locals
    // for the block.
    FloatPair last3{channelL.last3, channelR.last3};
    FloatPair last2{channelL.last2, channelR.last2};
    FloatPair last1{channelL.last1, channelR.last1};
    FloatPair accumA{channelL.accumA, channelR.accumA};
    FloatPair accumB{channelL.accumB, channelR.accumB};
    FloatPair prevDiff{channelL.prevDiff, channelR.prevDiff};

    // x is the guarded input; in the float operation it is already a float. The double
    // operation tests the low bits of the 64-bit sample and divides by 0.734, the float
    // one tests the float's own bits and divides by 2.5.
    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            const FloatPair xf = toFloats(x);
            const FloatPair t3 = (last3 - last2) * kHighTweak;
            FloatPair h{};
            if constexpr (single)
            {
                const FloatPair near = xf + last1;
                const FloatPair withTweak = t3 + near;
                h = withTweak * 0.5f;
            }
            else
                h = toFloats(((toDoubles(last1) + x) + toDoubles(t3)) * 0.5);
            last3 = last2;
            last2 = last1;
            last1 = xf;

            // The half-sample path: a cleared estimate kicks the accumulators.
            const FloatPair d = passing(h, mask) - h;
            accumA = kDecay * accumA - d;
            accumB = d + kDecay * accumB;
            const FloatPair halfDiff = accumB * kDecay;

            // The full-sample path.
            FloatPair d2{};
            if constexpr (single)
                d2 = passing(xf, mask) - xf;
            else
                d2 = toFloats(passing(x, mask) - toDoubles(xf));
            accumA = accumA * kDecay + d2;
            accumB = accumB * kDecay - d2;
            const FloatPair diff = accumA * kDecay;

            const FloatPair sum = (diff + halfDiff) + prevDiff;
            prevDiff = diff * 0.5f;
            x = toDoubles(sum) / (single ? 2.5 : 0.734) + toDoubles(xf);
        },
        kGuardOnlySilencingFrame);

    channelL = {last3[0], last2[0], last1[0], accumA[0], accumB[0], prevDiff[0]};
    channelR = {last3[1], last2[1], last1[1], accumA[1], accumB[1], prevDiff[1]};
}

template void BlorvSaekreik::processSamples<float>(float**, float**, int32);
template void BlorvSaekreik::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BlorvSaekreik
