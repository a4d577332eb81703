#include "engine/filters/TptEngine.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

float TptEngine::crush(float x)
{
    // The cutoff sets the hold rate, the resonance the amplitude resolution.
    StateVariableStates& st = svStates;
    st.holdPhase += smoothedCutoff / static_cast<float>(sampleRate);
    if (st.holdPhase >= 1.0f)
    {
        st.holdPhase -= std::floor(st.holdPhase);
        st.held = std::round(levels * x) / levels;
    }
    return st.held;
}

namespace
{
float byMode(int mode, float lp, float bp, float hp)
{
    switch (mode)
    {
    case 0:
        return lp;
    case 1:
        return bp;
    case 2:
        return hp;
    default:
        return lp + hp;
    }
}

// Integrator limit of the "SEM" sections (about +30 dB above full scale).
constexpr float kSemRail = 32.0f;

float wasp(float v)
{
    return v >= 0.0f ? v / (1.0f + 3.0f * v) : v / (1.0f - 1.5f * v);
}
} // namespace

float TptEngine::processStateVariable(float x)
{
    StateVariableStates& st = svStates;
    switch (type)
    {
    case kSem:
    {
        // The damping path saturates. Its share of the implicit solution is scaled by the
        // saturator's slope: with the damping left out of the denominator entirely the
        // section has a pole outside the unit circle at high cutoffs and low Q.
        for (int i = 0; i < stages; ++i)
        {
            float& s1 = st.s1[static_cast<std::size_t>(i)];
            float& s2 = st.s2[static_cast<std::size_t>(i)];
            const float t = std::tanh(s1);
            const float c = 1.0f / (1.0f + 2.0f * R * g * (1.0f - t * t) + g * g);
            const float hp = (x - 2.0f * R * t - g * s1 - s2) * c;
            const float bp = hp * g + s1;
            s1 = hp * g + bp;
            const float lp = bp * g + s2;
            s2 = bp * g + lp;
            // Rails: once the damping has saturated nothing else limits a cascade of
            // resonant sections, so the integrators stop at levels normal use never reaches.
            s1 = std::clamp(s1, -kSemRail, kSemRail);
            s2 = std::clamp(s2, -kSemRail, kSemRail);
            x = byMode(mode, lp, bp, hp);
        }
        return x;
    }
    case kMs20:
    {
        // Two one-poles per stage with saturating, DC-blocked feedback from the second.
        const float kk = (q - 0.1f) * 2.5f / 9.9f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
        {
            const float f = kk * st.ms2[i];
            st.msBlocked[i] = f - st.msPrevious[i] + 0.9995f * st.msBlocked[i];
            st.msPrevious[i] = f;
            const float h = st.msBlocked[i];
            const float fb = std::tanh((h > 0.0f ? 1.5f : 0.8f) * h);
            const float w1 = (x - fb - st.ms1[i]) * G;
            const float lp1 = w1 + st.ms1[i];
            st.ms1[i] = lp1 + w1;
            const float w2 = (lp1 - st.ms2[i]) * G;
            const float lp2 = w2 + st.ms2[i];
            st.ms2[i] = lp2 + w2;
            switch (mode)
            {
            case 0:
                x = lp2;
                break;
            case 1:
                x = lp1 - lp2;
                break;
            case 2:
                x = x - lp1;
                break;
            default:
                x = x - lp1 + lp2;
                break;
            }
        }
        return x;
    }
    case kWavefolder:
    {
        // Each section feeds a sine folder with first-order antiderivative anti-aliasing.
        for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
        {
            const double w = static_cast<double>(section(x, st.s1[i], st.s2[i])) * st.foldDrive;
            const double wp = st.foldInput[i];
            double out;
            if (std::abs(w - wp) < 1e-5)
                out = std::sin(wp) + 0.5 * std::cos(wp) * (w - wp);
            else
                out = (-std::cos(w) - st.foldAnti[i]) / (w - wp);
            st.foldInput[i] = w;
            st.foldAnti[i] = -std::cos(w);
            x = static_cast<float>(out);
        }
        return x;
    }
    case kCs80:
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
        {
            const float in = std::tanh((1.0f + 0.2f * q) * x);
            const float hp = (in - (2.0f * R + g) * st.s1[i] - st.s2[i]) * d;
            const float bp = st.s1[i] + g * hp;
            st.s1[i] = bp + g * hp;
            const float lp = st.s2[i] + g * bp;
            st.s2[i] = lp + g * bp;
            x = mode == 0 ? lp : (mode == 2 ? hp : lp + hp);
        }
        return x;
    }
    case kEdpWasp:
    {
        // Saturating state updates; the outputs are taken before the saturation.
        for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
        {
            const float hp = (x - (2.0f * R + g) * st.s1[i] - st.s2[i]) * d;
            const float bp = st.s1[i] + g * hp;
            const float lp = g * bp + st.s2[i];
            st.s1[i] = wasp(bp + g * hp);
            st.s2[i] = wasp(g * bp + lp);
            x = byMode(mode, lp, bp, hp);
        }
        return x;
    }
    default:
        // "SVF" and "Bitcrush" (whose input is already the held value).
        for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i) x = section(x, st.s1[i], st.s2[i]);
        return x;
    }
}

} // namespace vorla
