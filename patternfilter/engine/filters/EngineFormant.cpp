/*
 * Filters samples with trapezoidal sections arranged in four ways: parallel band-passes at vowel
 * formants, one low-pass whose corner and level trail the cutoff, parallel band-passes at
 * stretched partials, and a chain of equal low-passes. The two band-pass banks use coefficients
 * stored by their rebuild step, which has to run before processing and again when its settings
 * change. The gate works out its own tangent on each sample, and the chain takes the engine's g.
 * The pair entry points give each engine the single routine's arithmetic on its own states.
 */
#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

namespace
{
constexpr float kPi = 3.14159265358979f;

// The band-pass form of the trapezoidal section.
float bandPass(BankSection& s, float x)
{
    // h is the high-pass value times g. The gain at the centre is 1 / (2R), so a smaller R makes
    // the band both narrower and louder.
    const float h = (x - (2.0f * s.R + s.g) * s.s1 - s.s2) * s.d * s.g;
    const float bp = s.s1 + h;
    s.s1 = bp + h;
    s.s2 = s.s2 + 2.0f * s.g * bp;
    return bp;
}

// Takes g as a finished tangent, so that a caller can make many tangents in one go. d solves the
// section's loop without a delay and must be remade whenever g or R changes.
void designWarped(BankSection& s, float g, float R)
{
    s.g = g;
    s.R = R;
    s.d = 1.0f / (2.0f * R * s.g + 1.0f + s.g * s.g);
}

// f has to stay below half of fs, where the tangent runs off to infinity.
void design(BankSection& s, float f, float fs, float R)
{
    designWarped(s, exactTan(kPi * f / fs), R);
}

// The three formants of a bank in parallel on x, weighted.
[[gnu::always_inline]] inline float formantBank(FormantStates& st, float x)
{
    auto& fm = st.formants;
    return bandPass(fm[0], x) + 0.5f * bandPass(fm[1], x) + 0.2f * bandPass(fm[2], x);
}

// Formant frequencies of the five vowels.
constexpr std::array<std::array<float, 5>, 3> kVowels = {{
    {730.0f, 270.0f, 300.0f, 530.0f, 400.0f},
    {1090.0f, 2290.0f, 870.0f, 1840.0f, 840.0f},
    {2440.0f, 3010.0f, 2240.0f, 2480.0f, 2800.0f},
}};
} // namespace

void TptEngine::rebuildFormant()
{
    const float fs = static_cast<float>(sampleRate);
    // 1. Position among the vowels.
    const float lo = std::log10(20.0f), hi = std::log10(20000.0f);
    // The range from 20 Hz to 20 kHz maps by its logarithm to 0 to 4, one step per vowel. A cutoff
    // of 200 Hz gives 1.333, so i is 1, f is 0.333 and the first formant is 270 + 30 * 0.333 = 280
    // Hz.
    const float p = std::clamp(4.0f * (std::log10(smoothedCutoff) - lo) / (hi - lo), 0.0f, 4.0f);
    int i = static_cast<int>(std::floor(p));
    float f = p - static_cast<float>(i);
    // At the top p is 4, and i + 1 would read past the row. The last pair with a full fraction
    // gives the fifth vowel itself.
    if (i >= 4)
    {
        i = 3;
        f = 1.0f;
    }
    // 3. Interpolated formants, all with quality 3Q + 2.
    const float Rf = 1.0f / (2.0f * (3.0f * q + 2.0f));
    // A q of 0.1 gives a quality of 2.3 and a q of 10 gives 32, shared by the three formants.
    for (std::size_t j = 0; j < 3; ++j)
    {
        const auto& row = kVowels[j];
        const float freq = row[static_cast<std::size_t>(i)] +
                           (row[static_cast<std::size_t>(i + 1)] - row[static_cast<std::size_t>(i)]) * f;
        design(formantStates.formants[j], freq, fs, Rf);
    }
}

float TptEngine::processFormant(float x)
{
    return formantBank(formantStates, x);
}

void TptEngine::processFormantPair(TptEngine& other, float& x0, float& x1)
{
    // The two banks are apart: each engine's as processFormant's, side by side.
    x0 = formantBank(formantStates, x0);
    x1 = formantBank(other.formantStates, x1);
}

float TptEngine::processVactrol(float x)
{
    std::array<float, 1> lane{x};
    vactrolLanes<1>({this}, lane);
    return lane[0];
}

void TptEngine::processVactrolPair(TptEngine& other, float& x0, float& x1)
{
    std::array<float, 2> lanes{x0, x1};
    vactrolLanes<2>({this, &other}, lanes);
    x0 = lanes[0];
    x1 = lanes[1];
}

// The gates of N engines side by side, each engine with its own arithmetic in its own
// order, so that their tangents and sections overlap.
template <std::size_t N>
void TptEngine::vactrolLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs)
{
    std::array<float, N> gg{};
    for (std::size_t l = 0; l < N; ++l)
    {
        TptEngine& e = *engines[l];
        FormantStates& st = e.formantStates;
        const float fs = static_cast<float>(e.sampleRate);
        // 1.-3. The gate follows the cutoff with attack or release lag.
        const float target = std::log10(e.smoothedCutoff / 20.0f) / 3.0f;
        // The gate lives in the logarithmic domain: 20 Hz is 0, 200 Hz is 1/3 and 20 kHz is 1. It
        // moves by a fraction of the remaining distance on each call, so its speed depends on one
        // call per sample.
        st.gate += (target - st.gate) * (target > st.gate ? st.attackCoefficient : st.releaseCoefficient);
        // 4. Gate brightness.
        const float fg = std::clamp(20.0f * std::pow(1000.0f, st.gate), 20.0f, 15000.0f);
        // gg holds the tangent's argument here and the tangent itself after the next loop. The
        // power above undoes the logarithm: a gate of 0.5 gives about 632 Hz.
        gg[l] = kPi * fg / fs;
    }
    for (std::size_t l = 0; l < N; ++l) gg[l] = exactTan(gg[l]);
    for (std::size_t l = 0; l < N; ++l)
    {
        FormantStates& st = engines[l]->formantStates;
        // 5. Low-pass section with fixed damping.
        constexpr float kd = 1.4144271612167358f;
        // kd stands where the other sections have 2R, which makes the quality about 0.707, without
        // a resonant peak.
        const float h =
            (xs[l] - (gg[l] + kd) * st.gateS1 - st.gateS2) * gg[l] / (1.0f + kd * gg[l] + gg[l] * gg[l]);
        const float bp = st.gateS1 + h;
        st.gateS1 = bp + h;
        const float lp = st.gateS2 + gg[l] * bp;
        // The level is the gate squared plus a small floor: a gate of 0.5 gives 0.251, and a
        // closed gate still passes 0.001, about -60 dB.
        st.gateS2 = lp + gg[l] * bp;
        // 6. Level and brightness move together.
        xs[l] = (st.gate * st.gate + 0.001f) * lp;
    }
}

void TptEngine::rebuildResonator(float fmax)
{
    const float fs = static_cast<float>(sampleRate);
    const float fc = std::clamp(smoothedCutoff, 20.0f, fmax);
    // The exponent runs from 1 at a q of 0.1, where the partials are whole multiples of the
    // cutoff, to 2.5 at a q of 10, where the second partial sits at 5.66 times the cutoff.
    const float X = 1.0f + 1.5f * (q - 0.1f) / 9.9f;
    const float B = slope == 0 ? 5.0f : (slope == 1 ? 15.0f : 50.0f);
    FormantStates& st = formantStates;
    // The powers depend on q alone and the dampings below on the slope alone, so a moving cutoff
    // reuses both tables.
    if (X != st.ratioExponent)
    {
        for (int n = 2; n <= FormantStates::kPartials; ++n)
            st.partialRatio[static_cast<std::size_t>(n - 1)] = std::pow(static_cast<float>(n), X);
        st.ratioExponent = X;
    }
    if (B != st.dampingSpread)
    {
        for (int n = 1; n <= FormantStates::kPartials; ++n)
        {
            // Higher partials get a lower quality: with B at 15 the fourth has 7.5, hence a
            // damping of 0.0667.
            const float Qn = B / std::sqrt(static_cast<float>(n));
            st.partialDamping[static_cast<std::size_t>(n - 1)] = 1.0f / (2.0f * Qn);
        }
        st.dampingSpread = B;
    }
    std::array<float, FormantStates::kPartials> warped;
    for (int n = 1; n <= FormantStates::kPartials; ++n)
    {
        const auto idx = static_cast<std::size_t>(n - 1);
        // The first partial takes fc directly, as its ratio is not filled in above. Partials
        // beyond fmax are held at fmax rather than dropped.
        const float freq = std::clamp(n == 1 ? fc : fc * st.partialRatio[idx], 20.0f, fmax);
        warped[idx] = kPi * freq / fs;
    }
    // The tangents four side by side.
    exactTanEach(warped.data(), warped.data(), warped.size());
    for (std::size_t idx = 0; idx < warped.size(); ++idx)
        designWarped(st.partials[idx], warped[idx], st.partialDamping[idx]);
}

float TptEngine::processResonator(float x)
{
    // 1 / sqrt(n) for the partials 1..8.
    static constexpr std::array<float, FormantStates::kPartials> weight = {
        1.0f, 0.70710678f, 0.57735027f, 0.5f, 0.44721360f, 0.40824829f, 0.37796447f, 0.35355339f};
    float sum = 0.0f;
    for (std::size_t n = 0; n < weight.size(); ++n) sum += bandPass(formantStates.partials[n], x) * weight[n];
    switch (mode)
    {
    case 0:
        return sum;
    case 1:
        return 0.5f * x + sum;
    case 2:
        return 0.5f * x - sum;
    default:
        // The tanh keeps this output within -1 and 1, whatever the sum of the partials.
        return exactTanh(2.0f * sum);
    }
}

float TptEngine::processNyquist(float x)
{
    FormantStates& st = formantStates;
    // At least two sections run, even when the engine has a single stage.
    const int n = std::clamp(stages, 2, FormantStates::kMaxLowPassSections);
    const float qa = 0.5f + 2.5f * (q - 0.1f) / 9.9f;
    const float kk = 1.0f / qa;
    // The damping here is kk, 2 at a q of 0.1 and 1/3 at a q of 10, so the scale is made from it
    // and g rather than taken from the engine's d.
    const float scale = g / (1.0f + kk * g + g * g);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    {
        const float h = (x - (kk + g) * st.aa1[i] - st.aa2[i]) * scale;
        const float bp = st.aa1[i] + h;
        st.aa1[i] = bp + h;
        const float lp = st.aa2[i] + g * bp;
        st.aa2[i] = lp + g * bp;
        x = lp;
    }
    return x;
}

void TptEngine::processNyquistPair(TptEngine& other, float& x0, float& x1)
{
    // The lanes share one loop count, so engines with different stage counts run one after the
    // other.
    if (other.stages != stages)
    {
        x0 = processNyquist(x0);
        x1 = other.processNyquist(x1);
        return;
    }
    // processNyquist's steps with this engine in the first lane and the other in the
    // second; the last two lanes carry zeros and go unused.
    using floatmath::FloatLanes;
    FormantStates& a = formantStates;
    FormantStates& b = other.formantStates;
    const int n = std::clamp(stages, 2, FormantStates::kMaxLowPassSections);
    const FloatLanes qv = {q, other.q, 0.0f, 0.0f};
    const FloatLanes gv = {g, other.g, 0.0f, 0.0f};
    const FloatLanes qa = 0.5f + 2.5f * (qv - 0.1f) / 9.9f;
    // The unused lanes stay finite: their qa is about 0.475, not zero, which makes their kk and
    // scale zero.
    const FloatLanes kk = FloatLanes{1.0f, 1.0f, 0.0f, 0.0f} / qa;
    const FloatLanes scale = gv / (1.0f + kk * gv + gv * gv);
    FloatLanes x = {x0, x1, 0.0f, 0.0f};
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    {
        const FloatLanes s1 = {a.aa1[i], b.aa1[i], 0.0f, 0.0f};
        const FloatLanes s2 = {a.aa2[i], b.aa2[i], 0.0f, 0.0f};
        const FloatLanes h = (x - (kk + gv) * s1 - s2) * scale;
        const FloatLanes bp = s1 + h;
        const FloatLanes next1 = bp + h;
        const FloatLanes lp = s2 + gv * bp;
        const FloatLanes next2 = lp + gv * bp;
        // Both integrator states go back to their own engine, so single and paired calls can
        // alternate.
        a.aa1[i] = next1[0];
        b.aa1[i] = next1[1];
        a.aa2[i] = next2[0];
        b.aa2[i] = next2[1];
        x = lp;
    }
    x0 = x[0];
    x1 = x[1];
}

} // namespace vorla
