// The processing pieces that every effect shares: the denormal guard, the per-channel
// pseudo-random seeds, the final dithers, the rate factor, parameter smoothing and
// mode selection. Effects call these and never spell them out again.
#pragma once

#include "TavirOmnivarBase.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace taviromnivar
{
inline constexpr double kGuardThreshold = 1.18e-23;
inline constexpr double kGuardScale = 1.18e-17;
inline constexpr double kSeedCentre = 2147483647.0;
inline constexpr double kStandardDither = 5.5e-36;
inline constexpr double kFineDither = 3.553e-44;
inline constexpr double kDoubleDither = 1.1e-44;
inline constexpr int kExponentOffset = 62;
inline constexpr double kSeedRange = 4294967295.0;
inline constexpr double kRateReference = 2.2675736961451248e-05;
inline constexpr uint32 kSeedFloor = 16386u;
inline constexpr uint32 kSeedSpread = 1073741824u;

// A module-local generator in the range of the classic rand(), 0 to 32767, lock-free
// so that an effect built on the audio thread never waits.
int legacyRand();
// Puts the generator back where the module starts it, so that an effect built next
// draws the seeds it would draw as the first of the module: for reproducible renders.
void restartLegacyRand();

inline uint32 initDitherSeed()
{
    uint32 seed = 1;
    while (seed < kSeedFloor) seed = 0u - static_cast<uint32>(legacyRand());
    return seed;
}

inline uint32 xorshift32(uint32 x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

inline void advanceSeeds(uint32& seedL, uint32& seedR)
{
    seedL = xorshift32(seedL);
    seedR = xorshift32(seedR);
}

// Keeps the two channels' dither from running too close together; follows advanceSeeds.
// Other parts of the library call this decorrelateSeeds or separateSeeds.
inline void spreadSeeds(uint32 seedL, uint32& seedR)
{
    if (seedL - seedR < kSeedSpread || seedR - seedL < kSeedSpread) seedR = xorshift32(seedR);
}

inline double guardDenormal(double x, uint32 seed)
{
    if (std::fabs(x) < kGuardThreshold) x = static_cast<double>(seed) * kGuardScale;
    return x;
}

// 2^(e + kExponentOffset) for the exponent e that frexp gives for a normal number whose
// biased exponent field is `field` (bias `bias`), built from its bits: the same double
// as ldexp(1.0, e + kExponentOffset), without the two library calls.
inline double ditherScaleFromField(int field, int bias)
{
    const int exponent = field - bias + 1;
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + kExponentOffset + 1023) << 52);
}

// The scale for a zero sample: frexp gives a zero the exponent 0. Silent outputs are
// common enough (a cancelled mix, a gate shut) that they keep off the library's path.
inline constexpr double kZeroDitherScale =
    std::bit_cast<double>(static_cast<std::uint64_t>(kExponentOffset + 1023) << 52);

// The final dithers read the seed they are given and never step it: the frame's seed
// step (advanceSeeds, and spreadSeeds where used) comes first and is the caller's, so
// that both channels and both operations move their seeds in one place.
//
// The noise is scaled to the exponent of the sample rounded to float, taken from bits
// rather than from the library's frexp and ldexp, so that no call can stand in the frame
// loop (a call there makes the compiler keep the effect's state out of registers). A
// normal float gives its exponent from its own bits. A subnormal float, widened to double
// as frexp would see it, is a normal double with the same exponent, unless the widening
// reads it as zero (denormals-are-zero mode); zero takes the exponent 0, and so do an
// infinity and a NaN, for which frexp reports 0 as well.
inline float ditherToFloatKeepingSeed(double x, uint32 seed, double amplitude = kStandardDither)
{
    const float rounded = static_cast<float>(x);
    const int field = static_cast<int>((std::bit_cast<uint32>(rounded) >> 23) & 0xffu);
    double scale = kZeroDitherScale;
    if (field != 0 && field != 0xff)
        scale = ditherScaleFromField(field, 127);
    else if (field == 0)
    {
        const double widened = static_cast<double>(rounded);
        if (widened != 0.0)
            scale = ditherScaleFromField(
                static_cast<int>((std::bit_cast<std::uint64_t>(widened) >> 52) & 0x7ffu), 1023);
    }
    x += scale * ((static_cast<double>(seed) - kSeedCentre) * amplitude);
    return static_cast<float>(x);
}

// The same at the double's own exponent; past the top of the scale's range (where
// ldexp overflows) and for zero, subnormals, infinities and NaNs, the library's path.
inline double ditherToDoubleKeepingSeed(double x, uint32 seed)
{
    const int field = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ffu);
    double scale = 0.0;
    if (field != 0 && field + kExponentOffset + 1 <= 2046)
        scale = ditherScaleFromField(field, 1023);
    else if (x == 0.0)
        scale = kZeroDitherScale;
    else
    {
        int exponent = 0;
        std::frexp(x, &exponent);
        scale = std::ldexp(1.0, exponent + kExponentOffset);
    }
    x += scale * ((static_cast<double>(seed) - kSeedCentre) * kDoubleDither);
    return x;
}

// The last step of most effects: dithered to float in the float operation, passed on
// unchanged in the double one.
template <typename T> inline T finishSample(double x, uint32 seed, double amplitude = kStandardDither)
{
    if constexpr (std::is_same_v<T, float>)
        return ditherToFloatKeepingSeed(x, seed, amplitude);
    else
        return x;
}

// A seed read as an unsigned number, 0 to 1: its quotient by kSeedRange = 2^32 - 1, taken
// without the divider. The quotient is s·2^-32 + s·2^-64 + s·2^-96 + …; the three leading
// terms are exact products, and added smallest first they round to the quotient's own
// double for every one of the 2^32 seeds (the unit tests walk them all).
inline double seedToUnit(uint32 seed)
{
    const double s = static_cast<double>(seed);
    return s * 0x1p-32 + (s * 0x1p-64 + s * 0x1p-96);
}

inline double overallScale(float sampleRate)
{
    return static_cast<double>(sampleRate) * kRateReference;
}

// One parameter ramped across a block: shift() at block start, at() per sample with
// the number of frames still to come after that sample.
struct SmoothingPair
{
    double paramFrom = 0.0;
    double paramTo = 0.0;

    void shift(double newValue)
    {
        paramFrom = paramTo;
        paramTo = newValue;
    }
    double at(int32 framesLeft, int32 sampleFrames) const
    {
        const double t = static_cast<double>(framesLeft) / static_cast<double>(sampleFrames);
        return t * paramFrom + (1.0 - t) * paramTo;
    }
};

// Truncation toward zero into 32 bits that stays defined for any double: a value beyond
// the range is held at its end and a non-number gives 0.
inline int32 truncateToInt(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return static_cast<int32>(-2147483647 - 1);
    return static_cast<int32>(v);
}

inline int32 floorToInt(double v)
{
    return truncateToInt(std::floor(v));
}

// A parameter value held within 0..1 (a non-number counts as 0), for the laws whose
// results are only defined over that range.
inline double unitRange(double v)
{
    if (!(v > 0.0)) return 0.0;
    return v < 1.0 ? v : 1.0;
}

inline int modeIndex(float value, double multiplier)
{
    const double scaled = static_cast<double>(value) * multiplier;
    if (!(scaled > -1.0)) return -1; // negative or NaN: no mode
    if (scaled >= 2147483647.0) return 2147483647;
    return static_cast<int>(scaled);
}

inline int modeIndex(float value, int modeCount)
{
    return modeIndex(value, static_cast<double>(modeCount) - 0.001);
}
} // namespace taviromnivar
