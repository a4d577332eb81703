/*
 * Runs the engine's models built from all-pass and state-variable sections: a phaser, a chain of
 * spread second-order all-passes, a frequency shifter, a seven-section morph and a saturated
 * all-pass array. The rebuild methods turn the smoothed cutoff, q and mode into section
 * coefficients in allPassStates, and the process methods read those while advancing the filter
 * states kept beside them, so a rebuild has to precede the first sample and follow a change of
 * these settings. The pair methods interleave two engines, one per channel, without mixing their
 * states.
 */
#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorla
{

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.2831855f;

// First-order all-pass: w = (i - s) c, l = w + s, s = l + w, output 2l - i.
float firstOrder(float& s, float c, float in)
{
    // At rest with c = 0.25, an input of 1 gives w = l = 0.25, leaves s = 0.5 and returns -0.5. On
    // a constant input s settles at that input, w falls to 0 and the output equals the input.
    const float w = (in - s) * c;
    const float l = w + s;
    s = l + w;
    return 2.0f * l - in;
}

// Stage spread of "Kilo AP" in scattered mode.
constexpr std::array<float, 16> kScatter = {0.0f,    0.618f,  -0.382f, 0.854f,  -0.146f, 0.472f,
                                            -0.764f, 0.236f,  0.944f,  -0.528f, 0.09f,   -0.91f,
                                            0.708f,  -0.292f, 0.562f,  -0.438f};

// One corner of the morph map: centre frequencies in Hz and the qualities of the seven sections,
// blended by rebuildMorph.
struct MorphCorner
{
    std::array<float, 7> frequency;
    std::array<float, 7> quality;
};

// Corners (X, Y) = (0, 0), (1, 0), (0, 1), (1, 1).
constexpr std::array<MorphCorner, 4> kCorners = {{
    {{730, 1090, 2440, 4000, 6000, 8000, 10000}, {4, 4, 3, 1, 1, 1, 1}},
    {{200, 500, 1200, 2800, 5000, 8500, 12000}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {{300, 870, 2240, 4000, 6000, 8000, 10000}, {5, 4, 2, 1, 1, 1, 1}},
    {{80, 120, 200, 4000, 8000, 12000, 16000}, {3, 2, 1, 1, 2, 3, 4}},
}};

// Poles of the two chains of the quadrature pair, relative to the geometric middle of the band
// in bilinear (tan) frequency; made by tools/design_shifter_allpasses.py. They
// hold the chains within +-0.073 degrees of 90 apart over a span of 4500:1, which takes in
// 20 Hz to 20 kHz (or to 0.45 of the rate, whichever is lower) at every rate: the widest such
// band, at about 44.4 kHz, spans 4430:1. The image of a shifted tone stays about 64 dB down.
constexpr std::array<double, QuadraturePair::kStages> kLeadingPoles = {
    1.570187952e-02, 6.268902364e-02, 2.160722173e-01, 7.361923494e-01,
    2.506567864e+00, 8.562463713e+00, 3.044843326e+01, 2.156990149e+02};
// Each pole is the reciprocal of the leading pole at the mirrored index (the first here, 0.004636,
// against the last there, 215.7), and in order of size the two sets alternate. An edit to one
// table alone breaks the symmetry about the middle of the band.
constexpr std::array<double, QuadraturePair::kStages> kLaggingPoles = {
    4.636089786e-03, 3.284241234e-02, 1.167888161e-01, 3.989518952e-01,
    1.358340658e+00, 4.628082280e+00, 1.595175586e+01, 6.368664329e+01};
} // namespace

// A feedback loop around a chain of first-order all-passes. The chain alone only turns phase; the
// notches come from adding its output to the dry input.
float TptEngine::processApPhaser(float x)
{
    AllPassStates& st = allPassStates;
    // The range 0.1 to 10 of q maps to a feedback of 0 to 0.95, so q = 5.05 gives 0.475. Modes 1
    // and 3 invert it.
    float fb = 0.95f * (q - 0.1f) / 9.9f;
    if (mode == 1 || mode == 3) fb = -fb;
    float a = exactTanh(fb * st.phaserMemory + x);
    for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i) a = firstOrder(st.phaser[i], G, a);
    // The wet signal is kept before the dry input is mixed in; it feeds back one sample later.
    st.phaserMemory = a;
    return (a + x) * 0.5f;
}

void TptEngine::processApPhaserPair(TptEngine& other, float& x0, float& x1)
{
    const std::array<TptEngine*, 2> engines{this, &other};
    const std::array<float, 2> x{x0, x1};
    std::array<float, 2> a;
    for (std::size_t l = 0; l < 2; ++l)
    {
        const TptEngine& e = *engines[l];
        float fb = 0.95f * (e.q - 0.1f) / 9.9f;
        if (e.mode == 1 || e.mode == 3) fb = -fb;
        a[l] = exactTanh(fb * e.allPassStates.phaserMemory + x[l]);
    }
    // The two first-order chains side by side, each lane's arithmetic as processApPhaser's.
    const auto longest = static_cast<std::size_t>(std::max(stages, other.stages));
    for (std::size_t i = 0; i < longest; ++i)
        for (std::size_t l = 0; l < 2; ++l)
        {
            TptEngine& e = *engines[l];
            // The engines may differ in stage count: with 4 and 6, the first lane keeps its value
            // after i = 3 while the other runs on.
            if (i >= static_cast<std::size_t>(e.stages)) continue;
            a[l] = firstOrder(e.allPassStates.phaser[i], e.G, a[l]);
        }
    for (std::size_t l = 0; l < 2; ++l) engines[l]->allPassStates.phaserMemory = a[l];
    x0 = (a[0] + x[0]) * 0.5f;
    x1 = (a[1] + x[1]) * 0.5f;
}

// Places the stages around the smoothed cutoff and computes their coefficients; the filter states
// stay, so the sound runs on. The stage count must fit kMaxStages, the length of the local array,
// and fmax must be at least 20 for the clamp to be valid.
void TptEngine::rebuildKilo(float fmax)
{
    AllPassStates& st = allPassStates;
    const float fs = static_cast<float>(sampleRate);
    const float fc = smoothedCutoff;
    // 1. Spread and the shared damping.
    const float s = 2.5f * (q - 0.1f) / 9.9f;
    // At q = 0.1, s is 0 and R is 1; at q = 10, s is 2.5 and R is 1 / 11, so a wider spread comes
    // with sharper stages.
    st.kiloR = 1.0f / (2.0f * (2.0f * s + 0.5f));
    const int n = stages;
    std::array<float, AllPassStates::kMaxStages> warped;
    for (int i = 0; i < n; ++i)
    {
        // 2. Position of the stage.
        float u;
        // Outside the scattered modes u stays within -1 to 1. Mode 2 alternates outwards: four
        // stages get 0.5, -0.5, 1, -1. Modes 0 and 1 run evenly from -1 to 1, and the test for a
        // single stage keeps n - 1 from being a zero divisor.
        if (mode >= 3)
            u = kScatter[static_cast<std::size_t>(i % 16)];
        else if (n < 2)
            u = 0.0f;
        else if (mode == 2)
            u = (i % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(i / 2 + 1) / static_cast<float>((n + 1) / 2);
        else
            u = 2.0f * static_cast<float>(i) / static_cast<float>(n - 1) - 1.0f;
        // 3. Frequency.
        const float f =
            std::clamp(mode == 0 ? fc * (1.0f + 0.5f * s * u) : fc * std::exp2(s * u), 20.0f, fmax);
        // Mode 0 spreads linearly, and with s = 2.5 and u = -1 its factor is -0.25: the clamp
        // turns that negative frequency into 20 Hz. The other modes spread in octaves, there from
        // about 0.18 to 5.66 times the cutoff.
        warped[static_cast<std::size_t>(i)] = kPi * f / fs;
    }
    // 4. Section coefficients, the tangents four side by side.
    exactTanEach(warped.data(), warped.data(), static_cast<std::size_t>(n));
    // The divisor solves each section's delay-free loop; computed here, it leaves processKilo
    // without a division per sample.
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    {
        AllPassSection& sec = st.kilo[i];
        sec.g = warped[i];
        sec.R = st.kiloR;
        sec.d = 1.0f / (2.0f * st.kiloR * sec.g + 1.0f + sec.g * sec.g);
    }
}

float TptEngine::processKilo(float x)
{
    AllPassStates& st = allPassStates;
    const float R2 = 2.0f * st.kiloR;
    for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
    {
        AllPassSection& s = st.kilo[i];
        // The high-pass value is solved from the input and both old states, so no unit delay is
        // needed inside the loop. From rest with g = R = 1 and d = 0.25, an input of 1 gives h =
        // bp = 0.25.
        const float h = (x - (s.g + R2) * s.s1 - s.s2) * s.d;
        const float bp = s.s1 + s.g * h;
        s.s1 = bp + s.g * h;
        // Low-pass minus 2R times band-pass plus high-pass makes the all-pass. It needs s2 as it
        // was before this sample, so the update of s2 has to come after.
        const float out = s.s2 + s.g * bp - R2 * bp + h;
        s.s2 = s.s2 + 2.0f * s.g * bp;
        x = out;
    }
    return x;
}

void TptEngine::processKiloPair(TptEngine& other, float& x0, float& x1)
{
    const std::array<TptEngine*, 2> engines{this, &other};
    std::array<float, 2> x{x0, x1};
    // Each lane has its own damping, since the engines may differ in q.
    const std::array<float, 2> R2{2.0f * allPassStates.kiloR, 2.0f * other.allPassStates.kiloR};
    const auto longest = static_cast<std::size_t>(std::max(stages, other.stages));
    for (std::size_t i = 0; i < longest; ++i)
        for (std::size_t l = 0; l < 2; ++l)
        {
            if (i >= static_cast<std::size_t>(engines[l]->stages)) continue;
            AllPassSection& s = engines[l]->allPassStates.kilo[i];
            const float h = (x[l] - (s.g + R2[l]) * s.s1 - s.s2) * s.d;
            const float bp = s.s1 + s.g * h;
            s.s1 = bp + s.g * h;
            const float out = s.s2 + s.g * bp - R2[l] * bp + h;
            s.s2 = s.s2 + 2.0f * s.g * bp;
            x[l] = out;
        }
    x0 = x[0];
    x1 = x[1];
}

void QuadraturePair::design(double sampleRate)
{
    // Written as a negation so that NaN is turned away along with zero and negative rates; the
    // coefficients then keep their former values.
    if (!(sampleRate > 0.0)) return;
    const double pi = 3.141592653589793;
    const double lo = std::tan(pi * 20.0 / sampleRate);
    // The upper edge gives way at low rates: 48000 Hz keeps 20000, while 32000 Hz takes 14400,
    // which keeps the tangent well clear of half the rate.
    const double hi = std::tan(pi * std::min(20000.0, 0.45 * sampleRate) / sampleRate);
    const double middle = std::sqrt(lo * hi);
    // A pole at bilinear frequency p is the one-pole coefficient p / (1 + p).
    auto coefficient = [middle](double pole)
    { return static_cast<float>(middle * pole / (1.0 + middle * pole)); };
    // Only coefficients are written. The states carry over, so a new design does not clear the
    // chains.
    for (std::size_t i = 0; i < kLeadingPoles.size(); ++i)
    {
        leadCoefficients[i] = coefficient(kLeadingPoles[i]);
        lagCoefficients[i] = coefficient(kLaggingPoles[i]);
    }
}

// Both chains take the same input and pass every frequency at unit gain; what differs is their
// phase, and that difference is the useful result.
void QuadraturePair::process(float x, float& leading, float& lagging)
{
    float a = x, b = x;
    for (std::size_t i = 0; i < leadStates.size(); ++i)
    {
        a = firstOrder(leadStates[i], leadCoefficients[i], a);
        b = firstOrder(lagStates[i], lagCoefficients[i], b);
    }
    leading = a;
    lagging = b;
}

void QuadraturePair::processWith(QuadraturePair& other, std::array<float, 2> x, std::array<float, 2>& leading,
                                 std::array<float, 2>& lagging)
{
    const std::array<QuadraturePair*, 2> pairs{this, &other};
    std::array<float, 2> a = x, b = x;
    for (std::size_t i = 0; i < leadStates.size(); ++i)
        for (std::size_t l = 0; l < 2; ++l)
        {
            // Each lane uses its own object's coefficients, so the two pairs may be designed for
            // different rates.
            QuadraturePair& p = *pairs[l];
            a[l] = firstOrder(p.leadStates[i], p.leadCoefficients[i], a[l]);
            b[l] = firstOrder(p.lagStates[i], p.lagCoefficients[i], b[l]);
        }
    leading = a;
    lagging = b;
}

// The order matters: shifterInput reads the previous output, which shifterOutputOf then replaces.
float TptEngine::processShifter(float x)
{
    // 1. Feedback of the previous output.
    const float a = shifterInput(x);
    // 2. The quadrature pair: Qs lags I by 90 degrees across the band.
    float I, Qs;
    allPassStates.shifter.process(a, I, Qs);
    return shifterOutputOf(I, Qs);
}

void TptEngine::processShifterPair(TptEngine& other, float& x0, float& x1)
{
    const std::array<float, 2> a{shifterInput(x0), other.shifterInput(x1)};
    std::array<float, 2> I, Qs;
    allPassStates.shifter.processWith(other.allPassStates.shifter, a, I, Qs);
    x0 = shifterOutputOf(I[0], Qs[0]);
    x1 = other.shifterOutputOf(I[1], Qs[1]);
}

float TptEngine::shifterInput(float x) const
{
    const float fb = 0.95f * (q - 0.1f) / 9.9f;
    // The tanh bounds what enters the chains to -1 to 1, however the feedback builds up.
    return exactTanh(fb * allPassStates.shifterOutput + x);
}

// Advances the oscillator and stores the output for the feedback, so it must run exactly once per
// sample for each engine.
float TptEngine::shifterOutputOf(float I, float Qs)
{
    AllPassStates& st = allPassStates;
    // 3. Shift from -1000 Hz at 20 Hz to +1000 Hz at 20 kHz, 0 at the geometric middle.
    const float L = std::log10(20.0f), H = std::log10(20000.0f), M = 0.5f * (L + H);
    const float t = std::log10(std::clamp(smoothedCutoff, 20.0f, 20000.0f));
    // The middle is about 632 Hz. A cutoff of 200 Hz lies 0.5 below it in log10, a third of the
    // 1.5 to the end, and gives about -333 Hz; 2000 Hz gives about +333 Hz.
    const float shift = t < M ? 1000.0f * (t - M) / (M - L) : 1000.0f * (t - M) / (H - M);
    // 4. Oscillator phase.
    st.phase += shift * kTwoPi / static_cast<float>(sampleRate);
    // One turn is enough, as the step is small: 1000 Hz at a rate of 48000 moves the phase by
    // about 0.13.
    if (st.phase > kTwoPi) st.phase -= kTwoPi;
    if (st.phase < 0.0f) st.phase += kTwoPi;
    // 5. Single-sideband output.
    const float c = std::cos(st.phase), s = std::sin(st.phase);
    // With I = cos(a) and Qs = sin(a), the difference is cos(a + phase), which moves a tone by
    // +shift; the sum is cos(a - phase), so modes 1 and 3 move it the other way.
    const float y = (mode == 1 || mode == 3) ? c * I + s * Qs : c * I - s * Qs;
    st.shifterOutput = y;
    return y;
}

void TptEngine::rebuildMorph(float fmax)
{
    const float fs = static_cast<float>(sampleRate);
    const float lo = std::log10(20.0f), hi = std::log10(20000.0f);
    const float X = std::clamp((std::log10(smoothedCutoff) - lo) / (hi - lo), 0.0f, 1.0f);
    const float Y = std::clamp((q - 0.1f) / 9.9f, 0.0f, 1.0f);
    // The weights add up to 1, so a blend stays between its corners' values. At X = 0.5 and Y = 0
    // the first section gets (730 + 200) / 2 = 465 Hz and a quality of 2.25.
    const float w00 = (1.0f - X) * (1.0f - Y), w10 = X * (1.0f - Y), w01 = (1.0f - X) * Y, w11 = X * Y;
    // Two groups of four lanes: the eighth repeats the seventh section and is not kept.
    constexpr std::size_t kLanes = 8;
    static_assert(AllPassStates::kMorphSections <= kLanes);
    std::array<float, kLanes> warped, quality;
    for (std::size_t j = 0; j < AllPassStates::kMorphSections; ++j)
    {
        const float f = std::clamp(w00 * kCorners[0].frequency[j] + w10 * kCorners[1].frequency[j] +
                                       w01 * kCorners[2].frequency[j] + w11 * kCorners[3].frequency[j],
                                   20.0f, fmax);
        quality[j] = std::max(w00 * kCorners[0].quality[j] + w10 * kCorners[1].quality[j] +
                                  w01 * kCorners[2].quality[j] + w11 * kCorners[3].quality[j],
                              0.5f);
        warped[j] = kPi * f / fs;
    }
    // The spare lane needs a value, since the tangents and divisions below run on all eight and
    // the arrays start uninitialised.
    for (std::size_t j = AllPassStates::kMorphSections; j < kLanes; ++j)
    {
        warped[j] = warped[AllPassStates::kMorphSections - 1];
        quality[j] = quality[AllPassStates::kMorphSections - 1];
    }
    // The tangents four side by side, then the sections' divisions four side by side, each
    // lane with one section's operations.
    exactTanEach(warped.data(), warped.data(), kLanes);
    using floatmath::FloatLanes;
    for (std::size_t j = 0; j < kLanes; j += 4)
    {
        FloatLanes gv, qs;
        __builtin_memcpy(&gv, &warped[j], sizeof gv);
        __builtin_memcpy(&qs, &quality[j], sizeof qs);
        const FloatLanes Rv = 1.0f / (2.0f * qs);
        const FloatLanes dv = 1.0f / (2.0f * Rv * gv + 1.0f + gv * gv);
        // The second bound drops the spare lane: the pass at j = 4 writes sections 4, 5 and 6
        // only.
        for (std::size_t l = 0; l < 4 && j + l < AllPassStates::kMorphSections; ++l)
        {
            AllPassSection& sec = allPassStates.morph[j + l];
            sec.g = gv[l];
            sec.R = Rv[l];
            sec.d = dv[l];
        }
    }
}

// Modes 1 and 3 run the sections in parallel on the same input and average their band-pass or
// notch outputs. The others run them in series, as low-passes in mode 0 and high-passes otherwise.
float TptEngine::processMorph(float x)
{
    auto& secs = allPassStates.morph;
    constexpr float kSeventh = 1.0f / 7.0f;
    if (mode == 1)
    {
        float sum = 0.0f;
        for (AllPassSection& s : secs)
        {
            // Here h already includes the factor g, which is why bp and s1 add it without
            // multiplying again.
            const float h = (x - (2.0f * s.R + s.g) * s.s1 - s.s2) * s.d * s.g;
            const float bp = s.s1 + h;
            s.s1 = bp + h;
            s.s2 = s.s2 + 2.0f * s.g * bp;
            sum += bp;
        }
        return sum * kSeventh;
    }
    if (mode == 3)
    {
        float sum = 0.0f;
        for (AllPassSection& s : secs)
        {
            const float hp = (x - (2.0f * s.R + s.g) * s.s1 - s.s2) * s.d;
            const float bp = s.s1 + s.g * hp;
            s.s1 = bp + s.g * hp;
            const float lp = s.s2 + s.g * bp;
            s.s2 = lp + s.g * bp;
            // Low-pass plus high-pass equals the input less the damped band-pass, hence a notch at
            // the section's frequency.
            sum += lp + hp;
        }
        return sum * kSeventh;
    }
    for (AllPassSection& s : secs)
    {
        const float hp = (x - (2.0f * s.R + s.g) * s.s1 - s.s2) * s.d;
        const float bp = s.s1 + s.g * hp;
        s.s1 = bp + s.g * hp;
        const float lp = s.s2 + s.g * bp;
        s.s2 = lp + s.g * bp;
        x = mode == 0 ? lp : hp;
    }
    return x;
}

// Both lanes follow this engine's mode, so the result matches processMorph for `other` only if the
// two share a mode.
void TptEngine::processMorphPair(TptEngine& other, float& x0, float& x1)
{
    auto& a = allPassStates.morph;
    auto& b = other.allPassStates.morph;
    constexpr float kSeventh = 1.0f / 7.0f;
    if (mode == 1)
    {
        float sum0 = 0.0f, sum1 = 0.0f;
        for (std::size_t j = 0; j < a.size(); ++j)
        {
            AllPassSection& s = a[j];
            AllPassSection& t = b[j];
            const float h0 = (x0 - (2.0f * s.R + s.g) * s.s1 - s.s2) * s.d * s.g;
            const float h1 = (x1 - (2.0f * t.R + t.g) * t.s1 - t.s2) * t.d * t.g;
            const float bp0 = s.s1 + h0;
            const float bp1 = t.s1 + h1;
            s.s1 = bp0 + h0;
            t.s1 = bp1 + h1;
            s.s2 = s.s2 + 2.0f * s.g * bp0;
            t.s2 = t.s2 + 2.0f * t.g * bp1;
            sum0 += bp0;
            sum1 += bp1;
        }
        x0 = sum0 * kSeventh;
        x1 = sum1 * kSeventh;
        return;
    }
    float sum0 = 0.0f, sum1 = 0.0f;
    for (std::size_t j = 0; j < a.size(); ++j)
    {
        AllPassSection& s = a[j];
        AllPassSection& t = b[j];
        const float hp0 = (x0 - (2.0f * s.R + s.g) * s.s1 - s.s2) * s.d;
        const float hp1 = (x1 - (2.0f * t.R + t.g) * t.s1 - t.s2) * t.d;
        const float bp0 = s.s1 + s.g * hp0;
        const float bp1 = t.s1 + t.g * hp1;
        s.s1 = bp0 + s.g * hp0;
        t.s1 = bp1 + t.g * hp1;
        const float lp0 = s.s2 + s.g * bp0;
        const float lp1 = t.s2 + t.g * bp1;
        s.s2 = lp0 + s.g * bp0;
        t.s2 = lp1 + t.g * bp1;
        // In mode 3 x0 and x1 must stay the raw inputs until the loop ends, as every section reads
        // them; in series each section overwrites them for the next.
        if (mode == 3)
        {
            sum0 += lp0 + hp0;
            sum1 += lp1 + hp1;
        }
        else
        {
            x0 = mode == 0 ? lp0 : hp0;
            x1 = mode == 0 ? lp1 : hp1;
        }
    }
    if (mode == 3)
    {
        x0 = sum0 * kSeventh;
        x1 = sum1 * kSeventh;
    }
}

float TptEngine::processPhasedArray(float x)
{
    std::array<float, 1> lane{x};
    phasedArrayLanes<1>({this}, lane);
    return lane[0];
}

void TptEngine::processPhasedArrayPair(TptEngine& other, float& x0, float& x1)
{
    std::array<float, 2> lanes{x0, x1};
    phasedArrayLanes<2>({this, &other}, lanes);
    x0 = lanes[0];
    x1 = lanes[1];
}

// The saturated all-pass chain of N engines side by side, each with its own arithmetic in
// its own order, so that their tanh chains overlap.
template <std::size_t N>
void TptEngine::phasedArrayLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs)
{
    std::array<float, N> a = xs, sum{}, n{};
    std::size_t longest = 0;
    for (std::size_t l = 0; l < N; ++l)
    {
        n[l] = static_cast<float>(engines[l]->stages);
        longest = std::max(longest, static_cast<std::size_t>(engines[l]->stages));
    }
    for (std::size_t i = 0; i < longest; ++i)
        for (std::size_t l = 0; l < N; ++l)
        {
            TptEngine& e = *engines[l];
            if (i >= static_cast<std::size_t>(e.stages)) continue;
            const float ap = firstOrder(e.allPassStates.array[i], e.G, a[l]);
            // Later stages weigh more: with four, the taps count 0.25, 0.5, 0.75 and 1. The tap is
            // taken before the saturation that shapes the next stage's input.
            sum[l] += (static_cast<float>(i + 1) / n[l]) * ap;
            a[l] = exactTanh(1.1f * ap);
        }
    // xs still holds the dry inputs here. Mode 0 averages them with the weighted sum, the other
    // modes subtract the sum at full level.
    for (std::size_t l = 0; l < N; ++l)
        xs[l] = engines[l]->mode == 0 ? (sum[l] + xs[l]) * 0.5f : xs[l] - sum[l];
}

} // namespace vorla
