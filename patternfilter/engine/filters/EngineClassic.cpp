#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

namespace
{
constexpr float kPi = 3.14159265358979f;
}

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
        for (int i = 0; i < stages; ++i)
        {
            const auto idx = static_cast<std::size_t>(i);
            const float sinTheta = st.sinAngle[idx];
            // 3. Frequency factor and quality per section.
            float m = 1.0f;
            float qs;
            switch (type)
            {
            case kButterworth:
                qs = (1.0f / (2.0f * sinTheta)) * (1.0f + 2.0f * e / 9.9f);
                break;
            case kChebyshev:
            case kElliptic:
            {
                const float sigma = -sinhSpread * sinTheta;
                const float omega = coshSpread * st.cosAngle[idx];
                m = std::sqrt(sigma * sigma + omega * omega);
                qs = (type == kElliptic ? 1.2f : 1.0f) * m / (-2.0f * sigma);
                break;
            }
            case kBessel:
            default:
            {
                const float b = 0.577f + 0.42299998f * e / 9.9f;
                qs = b / (2.0f * sinTheta);
                m = 1.0f + 0.1f * n * (1.0f - (b - 0.577f) / 0.42299998f);
                break;
            }
            }
            st.quality[idx] = std::max(qs, 0.5f);
            st.frequencyFactor[idx] = m;
        }
        st.madeQ = q;
        st.madeType = type;
        st.madePoles = poles;
        st.madeStages = stages;
    }
    for (int i = 0; i < stages; ++i)
    {
        const auto idx = static_cast<std::size_t>(i);
        const float qs = st.quality[idx];
        const float m = st.frequencyFactor[idx];
        // 4. Section coefficients.
        const float f = std::clamp(m * fc, 20.0f, fmax);
        DesignSection& ds = classicStates.design[idx];
        ds.g = exactTan(kPi * f / fs);
        ds.R = 1.0f / (2.0f * qs);
        ds.d = 1.0f / (2.0f * ds.R * ds.g + 1.0f + ds.g * ds.g);
        ds.A = type == kElliptic ? ds.g / z : 1.0f;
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
