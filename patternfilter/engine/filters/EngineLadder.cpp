#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorla
{

namespace
{
constexpr float kPi = 3.14159265358979f;
// "Diode": the highest corner heard, and the feedback kept above it, below the 4 at which the
// four stages sing.
constexpr float kAudibleCorner = 20000.0f;
constexpr float kBelowSinging = 3.9f;

// One Newton step, v - delta. A step that leaves v as it was, to the bit, leaves every later
// step of the same loop the same, so the loop stops stepping there.
[[gnu::always_inline]] inline float newtonStep(float v, float delta, bool& stepping)
{
    const float next = v - delta;
    stepping = floatmath::toBits(next) != floatmath::toBits(v);
    return next;
}

// log cosh z, the antiderivative of tanh.
float logCosh(float z)
{
    const float a = std::abs(z);
    if (a > 12.0f) return a - 0.6931472f;
    return a + std::log1p(std::exp(-2.0f * a)) - 0.6931472f;
}

[[gnu::always_inline]] inline float ssmOdd(float y)
{
    return y >= 0.0f ? exactTanh(y) : y / (1.0f - 3.0f * y);
}

[[gnu::always_inline]] inline float ssmEven(float y)
{
    return y > 0.0f ? y / (1.0f + 3.0f * y) : exactTanh(y);
}

// What a ladder block gives, by slope and mode, of its input x and its stage outputs y.
float ladderTaps(int slope, int mode, float x, const std::array<float, 4>& y)
{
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
} // namespace

float TptEngine::processLadder(float x)
{
    std::array<float, 1> lane{x};
    ladderLanes<1>({this}, lane);
    return lane[0];
}

void TptEngine::processLadderPair(TptEngine& other, float& x0, float& x1)
{
    std::array<float, 2> lanes{x0, x1};
    ladderLanes<2>({this, &other}, lanes);
    x0 = lanes[0];
    x1 = lanes[1];
}

// The ladder blocks of N engines side by side, block by block and step by step, each
// engine with its own arithmetic in its own order, so that their saturator chains overlap.
template <std::size_t N>
void TptEngine::ladderLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs)
{
    int longest = 0;
    for (const TptEngine* e : engines) longest = std::max(longest, e->stages);
    for (int block = 0; block < longest; ++block)
    {
        const auto bi = static_cast<std::size_t>(block);
        std::array<bool, N> active{};
        std::array<float, N> u{}, t1{}, G4{};
        // 1. Feedback estimate without a unit delay.
        for (std::size_t l = 0; l < N; ++l)
        {
            const TptEngine& e = *engines[l];
            active[l] = block < e.stages;
            if (!active[l]) continue;
            const auto& s = e.ladderStates.s[bi];
            const float G = e.G;
            const float G2 = G * G, G3 = G2 * G;
            G4[l] = G3 * G;
            const float S = (G3 * s[0] + G2 * s[1] + G * s[2] + s[3]) / (1.0f + e.g);
            u[l] = xs[l] - e.k * S;
        }

        // 2. Stage-1 input; the "Ladder" solves its saturated loop by Newton steps.
        std::array<float, N> K{}, c{}, v{};
        std::array<bool, N> stepping{};
        for (std::size_t l = 0; l < N; ++l)
        {
            const TptEngine& e = *engines[l];
            if (!active[l] || e.type != kLadder) continue;
            K[l] = e.k * G4[l];
            c[l] = 1.0f / (1.0f + K[l]);
            v[l] = u[l] + (e.k > 3.5f ? 1e-5f : 0.0f);
            stepping[l] = e.k <= 4.0f;
        }
        for (int it = 0; it < 3; ++it)
        {
            bool any = false;
            for (std::size_t l = 0; l < N; ++l) any = any || stepping[l];
            if (!any) break;
            for (std::size_t l = 0; l < N; ++l)
            {
                if (!stepping[l]) continue;
                const float t = exactTanh(c[l] * v[l]);
                const float D = 1.0f + (1.0f - t * t) * K[l] * c[l];
                if (std::abs(D) < 1e-10f)
                    stepping[l] = false;
                else
                    v[l] = newtonStep(v[l], (v[l] + K[l] * t - u[l]) / D, stepping[l]);
            }
        }
        for (std::size_t l = 0; l < N; ++l)
        {
            if (!active[l]) continue;
            TptEngine& e = *engines[l];
            switch (e.type)
            {
            case kLadder:
            {
                LadderStates& st = e.ladderStates;
                const float w = c[l] * v[l];
                float& wp = st.previousInput[bi];
                if (std::abs(w - wp) <= 1e-4f)
                {
                    t1[l] = exactTanh((w + wp) * 0.5f);
                }
                else
                {
                    const float now = logCosh(w);
                    // The same function of the same value: what the last sample made, if it made it.
                    const float before = wp == st.logCoshInput[bi] ? st.logCoshValue[bi] : logCosh(wp);
                    t1[l] = (now - before) / (w - wp);
                    st.logCoshInput[bi] = w;
                    st.logCoshValue[bi] = now;
                }
                wp = w;
                break;
            }
            case kCem3320:
                u[l] += e.k > 3.5f ? 1e-6f : 0.0f;
                t1[l] = exactTanh(1.4f * u[l]) / 1.4f;
                break;
            case kSsm2040:
                u[l] += e.k > 3.5f ? 1e-6f : 0.0f;
                t1[l] = u[l];
                break;
            case kJupiter:
            default:
                u[l] += e.k > 3.5f ? 1e-6f : 0.0f;
                t1[l] = u[l] / (std::abs(u[l] * 0.5f) + 1.0f);
                break;
            }
        }

        // 3. Four one-pole stages; some types shape what each stage passes on.
        std::array<std::array<float, 4>, N> y{};
        std::array<float, N> a = t1;
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t l = 0; l < N; ++l)
            {
                if (!active[l]) continue;
                TptEngine& e = *engines[l];
                float& si = e.ladderStates.s[bi][i];
                const float vi = (a[l] - si) * e.G;
                float yi = vi + si;
                si += 2.0f * vi;
                if (e.type == kSsm2040) yi = (i % 2 == 0) ? ssmOdd(yi) : ssmEven(yi);
                if (e.type == kJupiter) yi = exactTanh(yi);
                y[l][i] = yi;
                a[l] = yi;
            }

        // 4. Taps by slope and mode.
        for (std::size_t l = 0; l < N; ++l)
            if (active[l]) xs[l] = ladderTaps(engines[l]->slope, engines[l]->mode, xs[l], y[l]);
    }
}

void TptEngine::rebuildDiode(float fmax)
{
    const float fs = static_cast<float>(sampleRate);
    static constexpr std::array<float, 4> factor = {1.0f, 1.21f, 1.56f, 1.56f};
    const float fD = std::clamp(smoothedCutoff * factor[static_cast<std::size_t>(slope)], 20.0f, fmax);
    ladderStates.gD = exactTan(kPi * fD / fs);
    // The four stages sing at their corner once the feedback passes 4. A corner above 20 kHz, or
    // above half the host's rate (the processor runs the engine at twice it), sings where no one
    // hears it: at 48 kHz the downsampling takes most of the tone away, at 64 kHz and above it
    // would pass to the output and ring on for ever once the input stops. There the feedback
    // stays a little below, so the ladder rings out as it does at every rate.
    const float audible = std::min(kAudibleCorner, 0.25f * fs);
    ladderStates.feedbackLimit = fD > audible ? kBelowSinging : std::numeric_limits<float>::infinity();
    if (fs != ladderStates.gHRate)
    {
        ladderStates.gH = exactTan(kPi * 8.0f / fs);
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
        kd[l] = std::min(std::clamp((e.q - 0.1f) * kmax / 9.9f, 0.0f, kmax), st.feedbackLimit);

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
                v[l] = newtonStep(v[l], (kd[l] * t[4] + v[l] - xs[l]) / D, stepping[l]);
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
