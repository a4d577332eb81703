#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <immintrin.h>
#include <type_traits>

namespace vorla
{

namespace
{
constexpr float kPi = 3.14159265358979f;

// The tangent's argument of a section of frequency factor m, for one section or four side
// by side: std::clamp's comparisons, lane by lane.
template <class V> [[gnu::always_inline]] inline V sectionArgument(V m, float fc, float fmax, float fs)
{
    const V v = m * fc;
    if constexpr (std::is_same_v<V, float>)
    {
        return kPi * std::clamp(v, 20.0f, fmax) / fs;
    }
    else
    {
        const V lo = V{} + 20.0f, hi = V{} + fmax;
        const V f = v < lo ? lo : (hi < v ? hi : v);
        return kPi * f / fs;
    }
}

// A section's d and A from its tangent g and its R, for one section or four side by side.
template <class V>
[[gnu::always_inline]] inline void finishSection(V g, V R, float z, bool elliptic, V& d, V& A)
{
    d = 1.0f / (2.0f * R * g + 1.0f + g * g);
    A = elliptic ? g / z : V{} + 1.0f;
}

// A section's quality and frequency factor from its pole angle, and the R its quality gives,
// for one section or four side by side (each lane with one section's operations).
struct SectionShape
{
    int type;
    float e, n, sinhSpread, coshSpread;

    template <class V> [[gnu::always_inline]] static V squareRoot(V x)
    {
        if constexpr (std::is_same_v<V, float>)
            return std::sqrt(x);
        else
            return std::bit_cast<V>(_mm_sqrt_ps(std::bit_cast<__m128>(x)));
    }

    template <class V>
    [[gnu::always_inline]] void make(V sinTheta, V cosTheta, V& quality, V& factor, V& R) const
    {
        V m = V{} + 1.0f;
        V qs;
        switch (type)
        {
        case kButterworth:
            qs = (1.0f / (2.0f * sinTheta)) * (1.0f + 2.0f * e / 9.9f);
            break;
        case kChebyshev:
        case kElliptic:
        {
            const V sigma = -sinhSpread * sinTheta;
            const V omega = coshSpread * cosTheta;
            m = squareRoot(sigma * sigma + omega * omega);
            qs = (type == kElliptic ? 1.2f : 1.0f) * m / (-2.0f * sigma);
            break;
        }
        case kBessel:
        default:
        {
            const float b = 0.577f + 0.42299998f * e / 9.9f;
            qs = b / (2.0f * sinTheta);
            m = V{} + (1.0f + 0.1f * n * (1.0f - (b - 0.577f) / 0.42299998f));
            break;
        }
        }
        // std::max's comparison, lane by lane.
        const V floor = V{} + 0.5f;
        quality = qs < floor ? floor : qs;
        factor = m;
        // R follows the quality alone, so it is made with it.
        R = 1.0f / (2.0f * quality);
    }
};
} // namespace

void TptEngine::rebuildClassic(float fmax)
{
    const float fs = static_cast<float>(sampleRate);
    const float fc = smoothedCutoff;
    const float e = q - 0.1f;
    const float n = static_cast<float>(poles);
    // 2. The elliptic transmission zero.
    float z = 1.0f;
    if (type == kElliptic)
    {
        const float fz = std::clamp(fc / (0.3f + 0.59999996f * e / 9.9f), 20.0f, fmax);
        z = exactTan(kPi * fz / fs);
    }
    ClassicStates& st = classicStates;
    if (q != st.madeQ || type != st.madeType || poles != st.madePoles || stages != st.madeStages)
    {
        if (poles != st.anglePoles || stages != st.angleStages)
        {
            for (int i = 0; i < stages; ++i)
            {
                const auto idx = static_cast<std::size_t>(i);
                const float theta = static_cast<float>(2 * i + 1) * kPi / (2.0f * n);
                st.sinAngle[idx] = std::sin(theta);
                st.cosAngle[idx] = std::cos(theta);
            }
            st.anglePoles = poles;
            st.angleStages = stages;
        }
        // 1. Ripple in dB and its epsilon, and the pole spread they give, the same for
        // every section.
        float sinhSpread = 0.0f, coshSpread = 0.0f;
        if (type == kChebyshev || type == kElliptic)
        {
            const float ripple = 0.1f + 2.9f * e / 9.9f;
            const float eps = std::sqrt(std::pow(10.0f, ripple / 10.0f) - 1.0f);
            const float v = std::asinh(1.0f / (type == kElliptic ? 0.5f * eps : eps)) / n;
            sinhSpread = std::sinh(v);
            coshSpread = std::cosh(v);
        }
        // 3. Frequency factor and quality per section.
        const SectionShape shape{type, e, n, sinhSpread, coshSpread};
        const auto count = static_cast<std::size_t>(stages);
        if (count < 4)
        {
            for (std::size_t i = 0; i < count; ++i)
                shape.make(st.sinAngle[i], st.cosAngle[i], st.quality[i], st.frequencyFactor[i],
                           st.design[i].R);
        }
        else
        {
            using floatmath::FloatLanes;
            for (std::size_t i = 0; i < count; i += 4)
            {
                FloatLanes sinTheta, cosTheta, quality, factor, Rv;
                __builtin_memcpy(&sinTheta, &st.sinAngle[i], sizeof sinTheta);
                __builtin_memcpy(&cosTheta, &st.cosAngle[i], sizeof cosTheta);
                shape.make(sinTheta, cosTheta, quality, factor, Rv);
                __builtin_memcpy(&st.quality[i], &quality, sizeof quality);
                __builtin_memcpy(&st.frequencyFactor[i], &factor, sizeof factor);
                for (std::size_t j = 0; j < 4; ++j) st.design[i + j].R = Rv[j];
            }
        }
        st.madeQ = q;
        st.madeType = type;
        st.madePoles = poles;
        st.madeStages = stages;
    }
    // 4. Section coefficients. "Chebyshev" as a high-pass takes each section's corner at the
    // cutoff divided by its factor: the low-pass's poles mirrored about the cutoff, so that
    // the high-pass outputs keep the ripple above it that the low-pass outputs keep below.
    // (At the low-pass's corners the high-pass outputs piled their peaks up at the cutoff,
    // some 70 dB above the pass band at the order of 16.) The sections are independent of
    // each other, so a cascade of four or more makes them four side by side in one register,
    // each lane with one section's operations.
    const auto count = static_cast<std::size_t>(stages);
    const bool mirrored = type == kChebyshev && mode == 2;
    if (count < 4)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            DesignSection& ds = st.design[i];
            const float m = st.frequencyFactor[i];
            ds.g = exactTan(sectionArgument(mirrored ? 1.0f / m : m, fc, fmax, fs));
            finishSection(ds.g, ds.R, z, type == kElliptic, ds.d, ds.A);
        }
        return;
    }
    using floatmath::FloatLanes;
    std::array<FloatLanes, ClassicStates::kMaxSections / 4> tangent{};
    for (std::size_t i = 0; i < count; i += 4)
    {
        FloatLanes m;
        __builtin_memcpy(&m, &st.frequencyFactor[i], sizeof m);
        tangent[i / 4] = sectionArgument(mirrored ? 1.0f / m : m, fc, fmax, fs);
    }
    exactTanEach(&tangent[0][0], &tangent[0][0], count);
    for (std::size_t i = 0; i < count; i += 4)
    {
        const FloatLanes gv = tangent[i / 4];
        const auto& ds = st.design;
        const FloatLanes Rv = {ds[i].R, ds[i + 1].R, ds[i + 2].R, ds[i + 3].R};
        FloatLanes dv, Av;
        finishSection(gv, Rv, z, type == kElliptic, dv, Av);
        for (std::size_t j = 0; j < 4; ++j)
        {
            st.design[i + j].g = gv[j];
            st.design[i + j].d = dv[j];
            st.design[i + j].A = Av[j];
        }
    }
}

// Inline: processClassic and the pair step take it for every section.
[[gnu::always_inline]] inline float TptEngine::classicSection(std::size_t i, float x)
{
    ClassicStates& st = classicStates;
    const DesignSection& ds = st.design[i];
    const float hp = (x - (2.0f * ds.R + ds.g) * st.s1[i] - st.s2[i]) * ds.d;
    const float bp = st.s1[i] + ds.g * hp;
    st.s1[i] = bp + ds.g * hp;
    const float lp = st.s2[i] + ds.g * bp;
    st.s2[i] = lp + ds.g * bp;
    const float a2 = ds.A * ds.A;
    const bool elliptic = type == kElliptic;
    switch (mode)
    {
    case 0:
        return elliptic ? lp + a2 * hp : lp;
    case 1:
        return bp;
    case 2:
        return elliptic ? hp + a2 * lp : hp;
    default:
        return lp + hp;
    }
}

float TptEngine::processClassic(float x)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i) x = classicSection(i, x);
    return x;
}

void TptEngine::processClassicPair(TptEngine& other, float& x0, float& x1)
{
    // The two chains of sections side by side, each as processClassic's.
    const auto mine = static_cast<std::size_t>(stages), theirs = static_cast<std::size_t>(other.stages);
    const std::size_t shared = std::min(mine, theirs);
    float a = x0, b = x1;
    for (std::size_t i = 0; i < shared; ++i)
    {
        a = classicSection(i, a);
        b = other.classicSection(i, b);
    }
    for (std::size_t i = shared; i < mine; ++i) a = classicSection(i, a);
    for (std::size_t i = shared; i < theirs; ++i) b = other.classicSection(i, b);
    x0 = a;
    x1 = b;
}

} // namespace vorla
