// Small numeric routines shared by the compact dynamics and filter plug-ins. They run per
// sample inside run(): no allocation, no locks.
#pragma once

#include <cmath>
#include <cstdint>

namespace kesh
{

// Replaces infinities, NaN, zero and denormals by 0; every other value passes unchanged.
inline float sanitizeDenormal(float x) noexcept
{
    const float a = std::fabs(x);
    if (a > 3.4028235e38f || !(a >= 1.1754944e-38f)) return 0.0f;
    return x;
}

// 20 * log10(x); the caller tests for zero first and substitutes its own floor.
inline float toDb(float x) noexcept
{
    return 20.0f * std::log10(x);
}

// ln(10) / 20, the factor between decibels and the natural logarithm of a gain.
constexpr float kDbToLn = 0.115129255f;

inline float fromDb(float x) noexcept
{
    return static_cast<float>(std::exp(static_cast<double>(x * kDbToLn)));
}

// Level in dB of one sample, with a floor of -160 dB for silence.
inline float levelDb(float x) noexcept
{
    return x == 0.0f ? -160.0f : 20.0f * std::log10(std::fabs(x));
}

// Keeps a value handed to the host inside the range its parameter declares (NaN reads as the floor).
inline float clampToRange(float v, float lo, float hi) noexcept
{
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}

// One state-variable filter and channel: damping, frequency warp and the two integrator states.
struct SvfState
{
    double k = 0.0;
    double g = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
};

inline void svfSetCoefficients(SvfState& s, double sampleRate, double frequency, double resonance) noexcept
{
    s.k = 2.0 * (1.0 - resonance);
    s.g = std::tan(M_PI * frequency / sampleRate);
}

// One sample through the filter; lowMix 1 / highMix 0 gives the low band, 0 / 1 the high band.
inline float svfProcess(SvfState& s, float x, float lowMix, float highMix) noexcept
{
    const double g = s.g;
    const double k = s.k;
    const double bx = static_cast<double>(lowMix * x);
    const double cx = static_cast<double>(highMix * x);
    const double xd = x;
    const double d = 1.0 + g * k + g * g;
    const double v = (g * (s.s1 + 0.75 * xd) + s.s2 + g * g * bx - (g * k + g * g) * cx) / d;
    const double w =
        (s.s1 * (1.0 + g * k) + g * bx * (1.0 + g * k) - 0.75 * g * g * xd - g * (s.s2 + cx)) / d;
    s.s1 = 2.0 * w - s.s1;
    s.s2 = 2.0 * v - s.s2;
    return static_cast<float>(v + cx);
}

// Where a level falls on a soft-knee compressor's static curve.
enum class KneeRegion
{
    below,
    knee,
    above
};

// Static curve of a soft-knee compressor: level, threshold, ratio, knee width, all in dB.
inline float kneeCurve(float level, float threshold, float ratio, float width,
                       KneeRegion* region = nullptr) noexcept
{
    const float d = level - threshold;
    float y;
    KneeRegion r;
    if (2.0f * d < -width)
    {
        y = level;
        r = KneeRegion::below;
    }
    else if (2.0f * std::fabs(d) <= width)
    {
        const float e = d + width / 2.0f;
        y = level + (1.0f / ratio - 1.0f) * e * e / (2.0f * width);
        r = KneeRegion::knee;
    }
    else if (2.0f * d > width)
    {
        y = threshold + d / ratio;
        r = KneeRegion::above;
    }
    else
    {
        // Only a NaN level fits no region.
        y = 0.0f;
        r = KneeRegion::below;
    }
    if (region != nullptr) *region = r;
    return sanitizeDenormal(y);
}

// One step of the dB-domain attack/release smoother: moves the previous reduction towards the target.
inline float smoothReduction(float previous, float target, float attackCoeff, float releaseCoeff) noexcept
{
    const float p = sanitizeDenormal(previous);
    float next;
    if (p > target)
        next = p * releaseCoeff + (1.0f - releaseCoeff) * target;
    else if (p < target)
        next = p * attackCoeff + (1.0f - attackCoeff) * target;
    else
        next = target;
    return sanitizeDenormal(next);
}

// exp(-1000 / (ms * sampleRate)): the per-sample coefficient of a one-pole smoother.
inline float timeCoefficient(float ms, float sampleRate) noexcept
{
    return std::exp(-1000.0f / (ms * sampleRate));
}

// Four ASCII characters packed big-endian, the family's unique-id form.
constexpr int64_t fourCharCode(const char (&c)[5]) noexcept
{
    return (static_cast<int64_t>(static_cast<uint8_t>(c[0])) << 24) |
           (static_cast<int64_t>(static_cast<uint8_t>(c[1])) << 16) |
           (static_cast<int64_t>(static_cast<uint8_t>(c[2])) << 8) |
           static_cast<int64_t>(static_cast<uint8_t>(c[3]));
}

} // namespace kesh
