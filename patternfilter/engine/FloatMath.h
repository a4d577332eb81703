// Inline stand-ins for the math library's single-precision expm1, tanh and tan, giving the
// library's result to the bit for every input (a test compares all 2^32 of them). Where
// the engine runs two channels' chains of tanh side by side, the library calls keep
// them apart (every register saved around each call); inline, the compiler interleaves
// the two. The arithmetic is the library's own, operation by operation.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <cstddef>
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

namespace floatmath
{
// The library's tan for |x| >= 120 and the non-finite inputs, whose reduction takes many
// more bits of pi than the inline one carries.
[[gnu::noinline, gnu::cold]] inline float tanOutside(float x)
{
    return std::tan(x);
}

// The constants of tan's kernel, shared by the one-value and the lane forms.
namespace tanTerms
{
inline constexpr float pio4 = 7.8539812565e-01f;   // 0x3f490fda
inline constexpr float pio4Lo = 3.7748947079e-08f; // 0x33222168
inline constexpr float t0 = 3.3333334327e-01f;     // 0x3eaaaaab
inline constexpr float t1 = 1.3333334029e-01f;     // 0x3e088889
inline constexpr float t2 = 5.3968254477e-02f;     // 0x3d5d0dd1
inline constexpr float t3 = 2.1869488060e-02f;     // 0x3cb327a4
inline constexpr float t4 = 8.8632395491e-03f;     // 0x3c11371f
inline constexpr float t5 = 3.5920790397e-03f;     // 0x3b6b6916
inline constexpr float t6 = 1.4562094584e-03f;     // 0x3abede48
inline constexpr float t7 = 5.8804126456e-04f;     // 0x3a1a26c8
inline constexpr float t8 = 2.4646313977e-04f;     // 0x398137b9
inline constexpr float t9 = 7.8179444245e-05f;     // 0x38a3f445
inline constexpr float t10 = 7.1407252108e-05f;    // 0x3895c07a
inline constexpr float t11 = -1.8558637748e-05f;   // 0xb79bae5f
inline constexpr float t12 = 2.5907305826e-05f;    // 0x37d95384
} // namespace tanTerms

// The kernel of tan on [-pi/4, pi/4]: tan(x + y) for odd == false, -1 / tan(x + y) for odd,
// where y is the low part of the reduced argument.
[[gnu::always_inline]] inline float tanKernel(float x, float y, bool odd)
{
    using namespace tanTerms;

    const std::uint32_t bits = toBits(x);
    const std::uint32_t ix = bits & 0x7fffffffu;
    const bool negative = (bits >> 31) != 0;
    const float sign = negative ? -1.0f : 1.0f;
    const float iy = odd ? -1.0f : 1.0f;
    if (ix < 0x39000000u) [[unlikely]] // |x| < 2^-13
    {
        if (!odd) return x;
        return ix == 0 ? 1.0f / std::fabs(x) : -1.0f / x;
    }
    const bool nearPio4 = ix >= 0x3f2ca140u; // |x| >= 0.6744: tan(pi/4 - |x|) instead
    if (nearPio4)
    {
        if (negative)
        {
            x = -x;
            y = -y;
        }
        const float z = pio4 - x;
        const float w = pio4Lo - y;
        x = z + w;
        y = 0.0f;
        if (std::fabs(x) < 0x1p-13f) [[unlikely]]
            return sign * iy * (1.0f - 2.0f * iy * x);
    }
    const float z = x * x;
    float w = z * z;
    // x^5 (t1 + x^4 t3 + ... + x^20 t11) + x^5 (x^2 (t2 + x^4 t4 + ... + x^20 t12))
    float r = t1 + w * (t3 + w * (t5 + w * (t7 + w * (t9 + w * t11))));
    float v = z * (t2 + w * (t4 + w * (t6 + w * (t8 + w * (t10 + w * t12)))));
    float s = z * x;
    r = y + z * (s * (r + v) + y);
    r += t0 * s;
    w = x + r;
    if (nearPio4) return sign * (iy - 2.0f * (x - (w * w / (w + iy) - r)));
    if (!odd) return w;
    // -1 / (x + r), with the quotient's rounding corrected from the split halves.
    const float zHi = fromBits(toBits(w) & 0xfffff000u);
    v = r - (zHi - x); // zHi + v = x + r
    const float a = -1.0f / w;
    const float t = fromBits(toBits(a) & 0xfffff000u);
    s = 1.0f + t * zHi;
    return t + a * (s + t * v);
}
} // namespace floatmath

// std::tan on a float. Below 120 in magnitude the argument is reduced in double by the
// nearest multiple of pi/2, as the library does.
[[gnu::always_inline]] inline float exactTan(float x)
{
    const std::uint32_t ix = floatmath::toBits(x) & 0x7fffffffu;
    if (ix <= 0x3f490fdau) return floatmath::tanKernel(x, 0.0f, false); // |x| <= pi/4
    if (ix >= 0x42f00000u) [[unlikely]]                                 // |x| >= 120
        return floatmath::tanOutside(x);
    constexpr double twoOverPiScaled = 0x1.45f306dc9c883p+23; // 2^24 * 2 / pi
    constexpr double piOverTwo = 0x1.921fb54442d18p0;
    const double dx = x;
    // The nearest integer to x 2 / pi, from the truncated 2^24 multiple.
    const int n = (static_cast<std::int32_t>(dx * twoOverPiScaled) + 0x800000) >> 24;
    const double reduced = dx - n * piOverTwo;
    const auto hi = static_cast<float>(reduced);
    const auto lo = static_cast<float>(reduced - hi);
    return floatmath::tanKernel(hi, lo, (n & 1) != 0);
}

namespace floatmath
{
using FloatLanes = float __attribute__((vector_size(16)));
using IntLanes = std::int32_t __attribute__((vector_size(16)));
using UIntLanes = std::uint32_t __attribute__((vector_size(16)));

inline FloatLanes select(IntLanes mask, FloatLanes yes, FloatLanes no)
{
    return std::bit_cast<FloatLanes>((mask & std::bit_cast<IntLanes>(yes)) |
                                     (~mask & std::bit_cast<IntLanes>(no)));
}

// tan of four floats, each lane with exactTan's operations on its own value. False, and
// the result not to be used, when a lane needs one of the rare branches (an argument of
// 120 or more in magnitude or not finite; a reduced argument within 2^-13 of zero or of
// pi/4). No early return: the compiler interleaves two groups' chains.
[[gnu::always_inline]] inline bool tanLanes(FloatLanes x, FloatLanes& result)
{
    using namespace tanTerms;
    constexpr double twoOverPiScaled = 0x1.45f306dc9c883p+23;
    constexpr double piOverTwo = 0x1.921fb54442d18p0;
    constexpr IntLanes absMask = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};

    const IntLanes magnitude = std::bit_cast<IntLanes>(x) & absMask;
    const IntLanes outside = magnitude >= 0x42f00000;

    // The reduction by the nearest multiple of pi/2, two lanes at a time in double.
    const __m128d dLow = _mm_cvtps_pd(x);
    const __m128d dHigh = _mm_cvtps_pd(_mm_movehl_ps(x, x));
    auto nearest = [&](__m128d d)
    {
        // The rounding add wraps as the processor's does: in a lane outside the fast range
        // the truncation is out of range too, and that lane's result goes unused.
        const UIntLanes truncated = std::bit_cast<UIntLanes>(_mm_cvttpd_epi32(d * twoOverPiScaled));
        return std::bit_cast<IntLanes>(truncated + 0x800000u) >> 24;
    };
    const IntLanes nLow = nearest(dLow), nHigh = nearest(dHigh);
    const __m128d reducedLow = dLow - _mm_cvtepi32_pd(std::bit_cast<__m128i>(nLow)) * piOverTwo;
    const __m128d reducedHigh = dHigh - _mm_cvtepi32_pd(std::bit_cast<__m128i>(nHigh)) * piOverTwo;
    const FloatLanes hiLow = _mm_cvtpd_ps(reducedLow), hiHigh = _mm_cvtpd_ps(reducedHigh);
    const __m128d loLow = reducedLow - _mm_cvtps_pd(hiLow);
    const __m128d loHigh = reducedHigh - _mm_cvtps_pd(hiHigh);
    FloatLanes hi = _mm_movelh_ps(hiLow, hiHigh);
    FloatLanes lo = _mm_movelh_ps(_mm_cvtpd_ps(loLow), _mm_cvtpd_ps(loHigh));
    const IntLanes n = std::bit_cast<IntLanes>(
        _mm_unpacklo_epi64(std::bit_cast<__m128i>(nLow), std::bit_cast<__m128i>(nHigh)));
    const IntLanes odd = (n & 1) != 0;

    // The kernel.
    const IntLanes bits = std::bit_cast<IntLanes>(hi);
    const IntLanes ix = bits & absMask;
    const IntLanes negative = bits < 0;
    const IntLanes nearPio4 = ix >= 0x3f2ca140;
    const FloatLanes iy = select(odd, FloatLanes{} - 1.0f, FloatLanes{} + 1.0f);
    const FloatLanes sign = select(negative, FloatLanes{} - 1.0f, FloatLanes{} + 1.0f);
    const IntLanes flip = nearPio4 & negative;
    const FloatLanes xn = select(flip, -hi, hi);
    const FloatLanes yn = select(flip, -lo, lo);
    const FloatLanes zn = pio4 - xn;
    const FloatLanes wn = pio4Lo - yn;
    x = select(nearPio4, zn + wn, hi);
    const FloatLanes y = select(nearPio4, FloatLanes{}, lo);
    const IntLanes reducedMagnitude = std::bit_cast<IntLanes>(x) & absMask;
    const IntLanes rare = outside | (ix < 0x39000000) | (nearPio4 & (reducedMagnitude < 0x39000000));

    const FloatLanes z = x * x;
    FloatLanes w = z * z;
    FloatLanes r = t1 + w * (t3 + w * (t5 + w * (t7 + w * (t9 + w * t11))));
    FloatLanes v = z * (t2 + w * (t4 + w * (t6 + w * (t8 + w * (t10 + w * t12)))));
    FloatLanes s = z * x;
    r = y + z * (s * (r + v) + y);
    r += t0 * s;
    w = x + r;
    const FloatLanes nearResult = sign * (iy - 2.0f * (x - (w * w / (w + iy) - r)));
    const IntLanes splitMask = {-4096, -4096, -4096, -4096}; // 0xfffff000
    const FloatLanes zHi = std::bit_cast<FloatLanes>(std::bit_cast<IntLanes>(w) & splitMask);
    v = r - (zHi - x);
    const FloatLanes a = -1.0f / w;
    const FloatLanes t = std::bit_cast<FloatLanes>(std::bit_cast<IntLanes>(a) & splitMask);
    s = 1.0f + t * zHi;
    const FloatLanes oddResult = t + a * (s + t * v);
    result = select(nearPio4, nearResult, select(odd, oddResult, w));
    return _mm_movemask_ps(std::bit_cast<__m128>(rare)) == 0;
}

// The four tangents of a group to out: the lanes' results where they hold, else the single
// routine's for each.
[[gnu::always_inline]] inline void tanGroup(const FloatLanes& x, bool lanesHold, const FloatLanes& result,
                                            float* out)
{
    if (lanesHold)
    {
        __builtin_memcpy(out, &result, sizeof result);
    }
    else
    {
        for (int j = 0; j < 4; ++j) out[j] = exactTan(x[j]);
    }
}
} // namespace floatmath

// std::tan of each of count floats (in and out may be the same), four side by side at a
// time, two such groups at once.
inline void exactTanEach(const float* in, float* out, std::size_t count)
{
    using floatmath::FloatLanes;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        FloatLanes x0, x1, y0, y1;
        __builtin_memcpy(&x0, in + i, sizeof x0);
        __builtin_memcpy(&x1, in + i + 4, sizeof x1);
        const bool hold0 = floatmath::tanLanes(x0, y0);
        const bool hold1 = floatmath::tanLanes(x1, y1);
        floatmath::tanGroup(x0, hold0, y0, out + i);
        floatmath::tanGroup(x1, hold1, y1, out + i + 4);
    }
    for (; i + 4 <= count; i += 4)
    {
        FloatLanes x, y;
        __builtin_memcpy(&x, in + i, sizeof x);
        floatmath::tanGroup(x, floatmath::tanLanes(x, y), y, out + i);
    }
    for (; i < count; ++i) out[i] = exactTan(in[i]);
}

// Only for floats: a double argument wants the library's double routines.
float exactTan(double) = delete;
float exactTanh(double) = delete;
float exactExpm1(double) = delete;
} // namespace vorla
