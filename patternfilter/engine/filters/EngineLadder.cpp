#include "engine/filters/TptEngine.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

namespace
{
constexpr float kPi = 3.14159265358979f;

// log cosh z, the antiderivative of tanh.
float logCosh(float z)
{
    const float a = std::abs(z);
    if (a > 12.0f) return a - 0.6931472f;
    return a + std::log1p(std::exp(-2.0f * a)) - 0.6931472f;
}

float ssmOdd(float y)
{
    return y >= 0.0f ? std::tanh(y) : y / (1.0f - 3.0f * y);
}

float ssmEven(float y)
{
    return y > 0.0f ? y / (1.0f + 3.0f * y) : std::tanh(y);
}
} // namespace

float TptEngine::ladderBlock(int block, float x)
{
    auto& s = ladderStates.s[static_cast<std::size_t>(block)];
    const float G2 = G * G, G3 = G2 * G, G4 = G3 * G;
    // 1. Feedback estimate without a unit delay.
    const float S = (G3 * s[0] + G2 * s[1] + G * s[2] + s[3]) / (1.0f + g);
    float u = x - k * S;

    // 2. Stage-1 input.
    float t1;
    switch (type)
    {
    case kLadder:
    {
        const float K = k * G4;
        const float c = 1.0f / (1.0f + K);
        float v = u + (k > 3.5f ? 1e-5f : 0.0f);
        if (k <= 4.0f)
        {
            for (int it = 0; it < 3; ++it)
            {
                const float t = std::tanh(c * v);
                const float D = 1.0f + (1.0f - t * t) * K * c;
                if (std::abs(D) < 1e-10f) break;
                v -= (v + K * t - u) / D;
            }
        }
        const float w = c * v;
        const auto b = static_cast<std::size_t>(block);
        float& wp = ladderStates.previousInput[b];
        if (std::abs(w - wp) <= 1e-4f)
        {
            t1 = std::tanh((w + wp) * 0.5f);
        }
        else
        {
            const float now = logCosh(w);
            // The same function of the same value: what the last sample made, if it made it.
            const float before =
                wp == ladderStates.logCoshInput[b] ? ladderStates.logCoshValue[b] : logCosh(wp);
            t1 = (now - before) / (w - wp);
            ladderStates.logCoshInput[b] = w;
            ladderStates.logCoshValue[b] = now;
        }
        wp = w;
        break;
    }
    case kCem3320:
        u += k > 3.5f ? 1e-6f : 0.0f;
        t1 = std::tanh(1.4f * u) / 1.4f;
        break;
    case kSsm2040:
        u += k > 3.5f ? 1e-6f : 0.0f;
        t1 = u;
        break;
    case kJupiter:
    default:
        u += k > 3.5f ? 1e-6f : 0.0f;
        t1 = u / (std::abs(u * 0.5f) + 1.0f);
        break;
    }

    // 3. Four one-pole stages; some types shape what each stage passes on.
    std::array<float, 4> y{};
    float a = t1;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const float v = (a - s[i]) * G;
        float yi = v + s[i];
        s[i] += 2.0f * v;
        if (type == kSsm2040) yi = (i % 2 == 0) ? ssmOdd(yi) : ssmEven(yi);
        if (type == kJupiter) yi = std::tanh(yi);
        y[i] = yi;
        a = yi;
    }

    // 4. Taps by slope and mode.
    if (slope == 0)
    {
        switch (mode)
        {
        case 0:
            return y[1];
        case 1:
            return 2.0f * (y[0] - y[1]);
        case 2:
            return x - 2.0f * y[0] + y[1];
        default:
            return x - 2.0f * y[0] + 2.0f * y[1];
        }
    }
    switch (mode)
    {
    case 0:
        return y[3];
    case 1:
        return 4.0f * (y[1] - y[3]);
    case 2:
        return x - 4.0f * y[0] + 6.0f * y[1] - 4.0f * y[2] + y[3];
    default:
        return x - 4.0f * y[0] + 6.0f * y[1] - 4.0f * y[2] + 2.0f * y[3];
    }
}

float TptEngine::processLadder(float x)
{
    for (int b = 0; b < stages; ++b) x = ladderBlock(b, x);
    return x;
}

void TptEngine::rebuildDiode(float fmax)
{
    const float fs = static_cast<float>(sampleRate);
    static constexpr std::array<float, 4> factor = {1.0f, 1.21f, 1.56f, 1.56f};
    const float fD = std::clamp(smoothedCutoff * factor[static_cast<std::size_t>(slope)], 20.0f, fmax);
    ladderStates.gD = std::tan(kPi * fD / fs);
    if (fs != ladderStates.gHRate)
    {
        ladderStates.gH = std::tan(kPi * 8.0f / fs);
        ladderStates.gHRate = fs;
    }
}

float TptEngine::processDiode(float x)
{
    LadderStates& st = ladderStates;
    // 2. Per-sample coefficients.
    const float c = 1.0f / (1.0f + st.gD);
    const float Gd = st.gD * c;
    const float Gd2 = Gd * Gd, Gd3 = Gd2 * Gd, Gd4 = Gd3 * Gd;
    static constexpr std::array<float, 4> ceiling = {4.2f, 4.6f, 5.0f, 5.0f};
    const float kmax = ceiling[static_cast<std::size_t>(slope)];
    const float kd = std::clamp((q - 0.1f) * kmax / 9.9f, 0.0f, kmax);

    // 3. Linear estimate of the loop.
    std::array<float, 4> b{};
    for (std::size_t i = 0; i < 4; ++i) b[i] = st.diode[i] * c;
    const float S = Gd3 * b[0] + Gd2 * b[1] + Gd * b[2] + b[3];
    float v = (x - kd * S) / (kd * Gd4 + 1.0f) + (kd > 3.5f ? 1e-5f : 0.0f);

    // 4. Newton steps on the fully saturated ladder.
    if (kd <= 4.0f)
    {
        for (int it = 0; it < 3; ++it)
        {
            const float T0 = std::tanh(v);
            const float T1 = std::tanh(Gd * T0 + b[0]);
            const float T2 = std::tanh(Gd * T1 + b[1]);
            const float T3 = std::tanh(Gd * T2 + b[2]);
            const float T4 = std::tanh(Gd * T3 + b[3]);
            const float D = 1.0f + kd * Gd4 * (1.0f - T0 * T0) * (1.0f - T1 * T1) * (1.0f - T2 * T2) *
                                       (1.0f - T3 * T3) * (1.0f - T4 * T4);
            if (std::abs(D) < 1e-10f) break;
            v -= (kd * T4 + v - x) / D;
        }
    }

    // 5. Saturating stages.
    float in = std::tanh(v);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const float w = (in - st.diode[i]) * Gd;
        const float y = std::tanh(w + st.diode[i]);
        st.diode[i] += 2.0f * w;
        in = y;
    }

    // 6. DC blocker at 8 Hz.
    const float hNew = (in - st.blocker) * st.gH / (st.gH + 1.0f);
    const float low = hNew + st.blocker;
    st.blocker += 2.0f * hNew;
    return (in - low) * 0.95f;
}

} // namespace vorla
