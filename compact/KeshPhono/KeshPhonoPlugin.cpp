/*
 * Filters one channel through two second-order sections in series, a phono or emphasis curve and
 * then a low-pass. The setters only store values; run() compares type and direction with those of
 * the last block and, when either differs, redesigns both sections and clears their histories. The
 * design functions are static and depend on their arguments alone.
 */
#include "KeshPhonoPlugin.hpp"

#include <complex>

START_NAMESPACE_DISTRHO

using kesh::sanitizeDenormal;

KeshPhonoPlugin::KeshPhonoPlugin() : Plugin(kParameterCount, 1, 0)
{
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    loadProgram(0);
}

void KeshPhonoPlugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "RIAA (Playback)";
}

float KeshPhonoPlugin::getParameterValue(uint32_t index) const
{
    return index < kParameterCount ? fParams[index] : 0.0f;
}

void KeshPhonoPlugin::setParameterValue(uint32_t index, float value)
{
    if (index < kParameterCount) fParams[index] = value;
}

void KeshPhonoPlugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    fParams[kType] = 3.0f;
    fParams[kDirection] = 0.0f;
    activate();
}

void KeshPhonoPlugin::activate()
{
    // -1 lies outside both parameter ranges, so the next run() sees a change and designs the
    // emphasis section, which is not done here. This also picks up a sample rate changed while
    // inactive.
    fLastType = fLastDirection = -1.0f;
    fEmphasisState = State{};
    fLowPassState = State{};
    fLowPass = designLowPass(getSampleRate());
}

double KeshPhonoPlugin::lowPassCorner(double fs) noexcept
{
    // The threshold is where 0.45 * fs reaches 21000, so the corner does not jump there. At 44100
    // Hz it is 19845 Hz.
    return fs > 46666.666666666664 ? 21000.0 : 0.45 * fs;
}

kesh::Biquad KeshPhonoPlugin::designLowPass(double fs) noexcept
{
    const double fc = lowPassCorner(fs);
    const float w = static_cast<float>(2.0 * M_PI * fc / fs);
    // sin(w) / (2Q) for a Q of about 0.707. The float casts round intermediate values, so dropping
    // them would slightly change the coefficients.
    const double s =
        static_cast<float>(static_cast<double>(static_cast<float>(std::sin(w))) * 0.7072135613293842);
    const double c = static_cast<float>(std::cos(w));
    kesh::Biquad lp;
    lp.a0 = 1.0 + s;
    lp.a1 = -2.0 * c;
    lp.a2 = 1.0 - s;
    lp.b1 = 1.0 - c;
    lp.b0 = lp.b2 = (1.0 - c) / 2.0;
    // The section is returned unnormalised; run() divides each coefficient by a0.
    return lp;
}

kesh::Biquad KeshPhonoPlugin::designEmphasis(float type, float direction, double fs) noexcept
{
    int row = static_cast<int>(type);
    // The cast truncates, so 2.9 selects row 2; anything outside 0 to 4 falls back to row 3, the
    // default type.
    if (!(row >= 0 && row <= 4)) row = 3;
    const float twoPi = static_cast<float>(2.0 * M_PI);
    const float wp1 = twoPi * kPole1[row];
    const float wz = twoPi * kZero[row];
    const float wp2 = twoPi * kPole2[row];
    const float T = static_cast<float>(1.0 / fs);

    // 1.-2. Bilinear terms of the zero and of the two poles.
    const float u = wz * T;
    // The factor T common to the three numerator terms affects only the overall gain, which the 1
    // kHz normalisation below cancels.
    const float N0 = (u + 2.0f) * T;
    const float N1 = u * 2.0f * T;
    const float N2 = (u - 2.0f) * T;
    const float P = T * T * wp1 * wp2;
    const float S = (wp1 + wp2) * 2.0f * T;

    // 3.-4. Playback puts the poles in the denominator; production swaps the two.
    float b0, b1, b2, a1, a2;
    if (direction < 0.5f)
    {
        // Scales the leading denominator term to 1. run() depends on this, as it applies the
        // emphasis section without dividing by an a0.
        const float r = 1.0f / (S + P + 4.0f);
        b0 = N0 * r;
        b1 = N1 * r;
        b2 = N2 * r;
        a1 = (2.0f * P - 8.0f) * r;
        a2 = (P + 4.0f - S) * r;
    }
    else
    {
        // With the roles swapped N0 leads the denominator, so it is the term brought to 1 here.
        const float g = 1.0f / N0;
        b0 = (S + P + 4.0f) * g;
        b1 = (2.0f * P - 8.0f) * g;
        b2 = (P + 4.0f - S) * g;
        a1 = N1 * g;
        a2 = N2 * g;
    }
    kesh::Biquad e;
    e.b0 = b0;
    e.b1 = b1;
    e.b2 = b2;
    e.a1 = a1;
    e.a2 = a2;

    // 5. Unity gain at 1 kHz.
    const float m = static_cast<float>(kesh::magnitudeAt(e, 2.0 * M_PI * 1000.0 / fs));
    // Only the numerator is divided, which changes the gain but leaves the poles and the shape of
    // the curve alone.
    e.b0 = static_cast<float>(e.b0 / m);
    e.b1 = static_cast<float>(e.b1 / m);
    e.b2 = static_cast<float>(e.b2 / m);
    return e;
}

void KeshPhonoPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    // 1. A new characteristic or direction starts both filters from rest.
    if (fParams[kType] != fLastType || fParams[kDirection] != fLastDirection)
    {
        fEmphasisState = State{};
        fLowPassState = State{};
        fLowPass = designLowPass(getSampleRate());
        fEmphasis = designEmphasis(fParams[kType], fParams[kDirection], getSampleRate());
    }
    const kesh::Biquad& e = fEmphasis;
    const kesh::Biquad& lp = fLowPass;
    State& es = fEmphasisState;
    State& ls = fLowPassState;
    for (uint32_t i = 0; i < frames; ++i)
    {
        // 2. The characteristic, then the low-pass; states guarded as they move on.
        const double x = sanitizeDenormal(static_cast<double>(inputs[0][i]));
        const double y =
            sanitizeDenormal(e.b0 * x + e.b1 * es.x1 + e.b2 * es.x2 - e.a1 * es.y1 - e.a2 * es.y2);
        // The older sample must be moved before x1 and y1 are overwritten, or both delays would
        // hold the same value.
        es.x2 = sanitizeDenormal(es.x1);
        es.y2 = sanitizeDenormal(es.y1);
        es.x1 = x;
        es.y1 = y;
        // The tiny constant keeps the recursive part from decaying into denormals during silence,
        // which can be very slow to compute.
        const double out =
            sanitizeDenormal((lp.b2 / lp.a0) * ls.x2 + (lp.b1 / lp.a0) * ls.x1 + 1e-20 -
                             (lp.a1 / lp.a0) * ls.y1 - (lp.a2 / lp.a0) * ls.y2 + (lp.b0 / lp.a0) * y);
        ls.x2 = ls.x1;
        ls.x1 = y;
        ls.y2 = ls.y1;
        ls.y1 = out;
        outputs[0][i] = static_cast<float>(out);
    }
    // 3.
    fLastType = fParams[kType];
    fLastDirection = fParams[kDirection];
}

END_NAMESPACE_DISTRHO
