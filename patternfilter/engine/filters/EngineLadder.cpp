#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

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
    std::array<float, 1> lane{x};
    diodeLanes<1>({this}, lane);
    return lane[0];
}

void TptEngine::processDiodePair(TptEngine& other, float& x0, float& x1)
{
    std::array<float, 2> lanes{x0, x1};
    diodeLanes<2>({this, &other}, lanes);
    x0 = lanes[0];
    x1 = lanes[1];
}

// The diode ladder of N engines side by side, each on its own input and state with its own
// arithmetic in its own order; their tanh chains, the whole cost, are independent, and
// stepping them together lets the processor overlap them.
template <std::size_t N>
void TptEngine::diodeLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs)
{
    static constexpr std::array<float, 4> ceiling = {4.2f, 4.6f, 5.0f, 5.0f};
    std::array<float, N> Gd{}, Gd4{}, kd{}, v{};
    std::array<std::array<float, 4>, N> b{};
    std::array<bool, N> stepping{};
    for (std::size_t l = 0; l < N; ++l)
    {
        const TptEngine& e = *engines[l];
        const LadderStates& st = e.ladderStates;
        // 2. Per-sample coefficients.
        const float c = 1.0f / (1.0f + st.gD);
        Gd[l] = st.gD * c;
        const float Gd2 = Gd[l] * Gd[l], Gd3 = Gd2 * Gd[l];
        Gd4[l] = Gd3 * Gd[l];
        const float kmax = ceiling[static_cast<std::size_t>(e.slope)];
        kd[l] = std::clamp((e.q - 0.1f) * kmax / 9.9f, 0.0f, kmax);

        // 3. Linear estimate of the loop.
        for (std::size_t i = 0; i < 4; ++i) b[l][i] = st.diode[i] * c;
        const float S = Gd3 * b[l][0] + Gd2 * b[l][1] + Gd[l] * b[l][2] + b[l][3];
        v[l] = (xs[l] - kd[l] * S) / (kd[l] * Gd4[l] + 1.0f) + (kd[l] > 3.5f ? 1e-5f : 0.0f);
        stepping[l] = kd[l] <= 4.0f;
    }

    // 4. Newton steps on the fully saturated ladder.
    for (int it = 0; it < 3; ++it)
    {
        std::array<std::array<float, 5>, N> T{};
        for (std::size_t l = 0; l < N; ++l)
            if (stepping[l]) T[l][0] = exactTanh(v[l]);
        for (std::size_t j = 1; j < 5; ++j)
            for (std::size_t l = 0; l < N; ++l)
                if (stepping[l]) T[l][j] = exactTanh(Gd[l] * T[l][j - 1] + b[l][j - 1]);
        for (std::size_t l = 0; l < N; ++l)
        {
            if (!stepping[l]) continue;
            const auto& t = T[l];
            const float D = 1.0f + kd[l] * Gd4[l] * (1.0f - t[0] * t[0]) * (1.0f - t[1] * t[1]) *
                                       (1.0f - t[2] * t[2]) * (1.0f - t[3] * t[3]) * (1.0f - t[4] * t[4]);
            if (std::abs(D) < 1e-10f)
                stepping[l] = false;
            else
                v[l] -= (kd[l] * t[4] + v[l] - xs[l]) / D;
        }
    }

    // 5. Saturating stages.
    std::array<float, N> in{};
    for (std::size_t l = 0; l < N; ++l) in[l] = exactTanh(v[l]);
    for (std::size_t i = 0; i < 4; ++i)
    {
        for (std::size_t l = 0; l < N; ++l)
        {
            float& state = engines[l]->ladderStates.diode[i];
            const float w = (in[l] - state) * Gd[l];
            const float y = exactTanh(w + state);
            state += 2.0f * w;
            in[l] = y;
        }
    }

    // 6. DC blocker at 8 Hz.
    for (std::size_t l = 0; l < N; ++l)
    {
        LadderStates& st = engines[l]->ladderStates;
        const float hNew = (in[l] - st.blocker) * st.gH / (st.gH + 1.0f);
        const float low = hNew + st.blocker;
        st.blocker += 2.0f * hNew;
        xs[l] = (in[l] - low) * 0.95f;
    }
}

} // namespace vorla
