// Inline stand-ins for the math library's single-precision expm1 and tanh, giving the
// library's result to the bit for every input (a test compares all 2^32 of them). Where
// the engine runs two channels' chains of tanh side by side, the library calls keep
// them apart (every register saved around each call); inline, the compiler interleaves
// the two. The arithmetic is the library's own, operation by operation.
#pragma once

#include <bit>
#include <cstdint>

namespace vorla
{
namespace floatmath
{
inline float fromBits(std::uint32_t u)
{
    return std::bit_cast<float>(u);
}

inline std::uint32_t toBits(float x)
{
    return std::bit_cast<std::uint32_t>(x);
}

// The ends of expm1: not a number, infinities, overflow, and -1 below -27 ln 2.
[[gnu::noinline, gnu::cold]] inline float expm1Edge(float x)
{
    const std::uint32_t hx = toBits(x) & 0x7fffffffu;
    const bool negative = (toBits(x) >> 31) != 0;
    if (hx > 0x7f800000u) return x + x;
    if (hx == 0x7f800000u) return negative ? -1.0f : x;
    if (!negative)
    {
        volatile float huge = 1.0e+30f;
        return huge * huge;
    }
    volatile float tiny = 1.0e-30f;
    return tiny - 1.0f;
}
} // namespace floatmath

// std::expm1 on a float.
[[gnu::always_inline]] inline float exactExpm1(float x)
{
    using floatmath::fromBits;
    using floatmath::toBits;
    constexpr float ln2Hi = 6.9313812256e-01f;  // 0x3f317180
    constexpr float ln2Lo = 9.0580006145e-06f;  // 0x3717f7d1
    constexpr float invLn2 = 1.4426950216e+00f; // 0x3fb8aa3b
    constexpr float q1 = -3.3333335072e-02f;    // 0xbd088889
    constexpr float q2 = 1.5873016091e-03f;     // 0x3ad00d01
    constexpr float q3 = -7.9365076090e-05f;    // 0xb8a670cd
    constexpr float q4 = 4.0082177293e-06f;     // 0x36867e54
    constexpr float q5 = -2.0109921195e-07f;    // 0xb457edbb

    const std::uint32_t bits = toBits(x);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t hx = bits & 0x7fffffffu;
    // |x| >= 27 ln 2: beyond it the result is -1 (below) or takes the large reduction,
    // up to overflow and the non-finite inputs.
    if (hx >= 0x4195b844u && (negative || hx >= 0x42b17218u)) [[unlikely]]
        return floatmath::expm1Edge(x);

    int k = 0;
    float c = 0.0f;
    if (hx > 0x3eb17218u) // |x| > ln 2 / 2: reduce the argument
    {
        float hi, lo;
        if (hx < 0x3f851592u) // and |x| < 1.5 ln 2
        {
            if (!negative)
            {
                hi = x - ln2Hi;
                lo = ln2Lo;
                k = 1;
            }
            else
            {
                hi = x + ln2Hi;
                lo = -ln2Lo;
                k = -1;
            }
        }
        else
        {
            k = static_cast<int>(invLn2 * x + (negative ? -0.5f : 0.5f));
            const auto t = static_cast<float>(k);
            hi = x - t * ln2Hi; // exact here
            lo = t * ln2Lo;
        }
        x = hi - lo;
        c = (hi - x) - lo;
    }
    else if (hx < 0x33000000u) // |x| < 2^-25
    {
        return x;
    }

    // x is now in the primary range.
    const float hfx = 0.5f * x;
    const float hxs = x * hfx;
    const float r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
    float t = 3.0f - r1 * hfx;
    float e = hxs * ((r1 - t) / (6.0f - x * t));
    if (k == 0) return x - (x * e - hxs);
    e = (x * (e - c) - c);
    e -= hxs;
    if (k == -1) return 0.5f * (x - e) - 0.5f;
    if (k == 1)
    {
        if (x < -0.25f) return -2.0f * (e - (x + 0.5f));
        return 1.0f + 2.0f * (x - e);
    }
    float y;
    if (k <= -2 || k > 56) // exp(x) - 1 is close enough to exp(x)
    {
        y = 1.0f - (e - x);
        if (k == 128)
            y = y * 2.0f * 0x1p127f;
        else
            y = fromBits(toBits(y) + (static_cast<std::uint32_t>(k) << 23));
        return y - 1.0f;
    }
    if (k < 23)
    {
        t = fromBits(0x3f800000u - (0x1000000u >> k)); // 1 - 2^-k
        y = t - (e - x);
        y = fromBits(toBits(y) + (static_cast<std::uint32_t>(k) << 23));
    }
    else
    {
        t = fromBits(static_cast<std::uint32_t>(0x7f - k) << 23); // 2^-k
        y = x - (e + t);
        y += 1.0f;
        y = fromBits(toBits(y) + (static_cast<std::uint32_t>(k) << 23));
    }
    return y;
}

// std::tanh on a float.
[[gnu::always_inline]] inline float exactTanh(float x)
{
    const std::uint32_t bits = floatmath::toBits(x);
    const std::uint32_t ix = bits & 0x7fffffffu;
    float z;
    if (ix < 0x41b00000u) // |x| < 22
    {
        if (ix < 0x24000000u) [[unlikely]] // |x| < 2^-55, zeros included
            return ix == 0 ? x : x * (1.0f + x);
        const float a = floatmath::fromBits(ix);
        if (ix >= 0x3f800000u) // |x| >= 1
        {
            const float t = exactExpm1(2.0f * a);
            z = 1.0f - 2.0f / (t + 2.0f);
        }
        else
        {
            const float t = exactExpm1(-2.0f * a);
            z = -t / (t + 2.0f);
        }
    }
    else if (ix >= 0x7f800000u) [[unlikely]] // infinities and not-a-numbers
    {
        return (bits >> 31) == 0 ? 1.0f / x + 1.0f : 1.0f / x - 1.0f;
    }
    else
    {
        z = 1.0f;
    }
    return (bits >> 31) == 0 ? z : -z;
}

// Only for floats: a double argument wants the library's double routines.
float exactTanh(double) = delete;
float exactExpm1(double) = delete;
} // namespace vorla
