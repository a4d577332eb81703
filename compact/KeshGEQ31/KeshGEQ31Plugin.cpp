/*
 * Shapes a mono signal with a chain of band filters computed from stored gains in dB, then applies
 * a master gain. Setting a parameter only stores the number; run() compares each band's gain with
 * the one it was last designed for and redesigns just the bands that differ. activate() designs
 * every band for the current sample rate and clears the filter memory, which otherwise carries
 * over from block to block.
 */
#include "KeshGEQ31Plugin.hpp"

#include <cstring>

START_NAMESPACE_DISTRHO

using kesh::sanitizeDenormal;

KeshGEQ31Plugin::KeshGEQ31Plugin() : Plugin(kParameterCount, 1, 0)
{
    setBandLimits();
}

void KeshGEQ31Plugin::initParameter(uint32_t index, Parameter& parameter)
{
    if (index >= kParameterCount) return;
    parameter.hints = kesh::kA;
    parameter.unit = "dB";
    // Parameter 0 is the master, so band b of the tables is parameter b + 1; "band1" is parameter
    // 1 and entry 0.
    if (index == kMaster)
    {
        parameter.name = "Master Gain";
        parameter.symbol = "master";
        parameter.ranges.min = -30.0f;
        parameter.ranges.max = 30.0f;
    }
    else
    {
        parameter.name = kBandTable[index - 1].name;
        parameter.symbol = kSymbols[index - 1];
        parameter.ranges.min = -12.0f;
        parameter.ranges.max = 12.0f;
    }
    parameter.ranges.def = 0.0f;
}

void KeshGEQ31Plugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Default";
}

float KeshGEQ31Plugin::getParameterValue(uint32_t index) const
{
    if (index == kMaster) return fMaster;
    return index < kParameterCount ? fGains[index - 1] : 0.0f;
}

void KeshGEQ31Plugin::setParameterValue(uint32_t index, float value)
{
    if (index == kMaster)
        fMaster = value;
    else if (index < kParameterCount)
        fGains[index - 1] = value;
}

void KeshGEQ31Plugin::loadProgram(uint32_t index)
{
    if (index == 0) setBandLimits();
}

void KeshGEQ31Plugin::setBandLimits()
{
    // The gain array has no initialiser, so the constructor relies on this. activate() must come
    // after the gains are set, as it designs from them and zeroes the states.
    for (float& g : fGains) g = 0.0f;
    fMaster = 0.0f;
    activate();
}

void KeshGEQ31Plugin::activate()
{
    const float fs = static_cast<float>(getSampleRate());
    for (uint32_t b = 0; b < kBands; ++b)
    {
        // run() watches only the gains, so a new sample rate reaches the designs through here.
        fDesigns[b] = designBand(b, fs, fGains[b]);
        fDesignedGains[b] = fGains[b];
    }
    std::memset(fStates, 0, sizeof(fStates));
}

KeshGEQ31Plugin::BandDesign KeshGEQ31Plugin::designBand(uint32_t band, float fs, float gainDb) noexcept
{
    BandDesign d;
    // 1.-2. Band edges in radians per sample; a band reaching too close to Nyquist is off.
    const float k = static_cast<float>(2.0 * M_PI / fs);
    const float w2 = static_cast<float>(kBandTable[band].upper) * k;
    const float w1 = static_cast<float>(kBandTable[band].lower) * k;
    // The negated test also catches NaN. N stays 0, so runBand() passes the sample through. At
    // 44100 Hz the 22400 Hz edge gives 3.19 and the top band is off; at 48000 Hz it gives 2.93 and
    // the band is built.
    if (!(w2 <= kHighestEdge)) return d;
    // 3. Geometric centre.
    const double w0 = 2.0 * std::atan(std::sqrt(std::tan(w1 / 2.0) * std::tan(w2 / 2.0)));
    d.c0 = std::cos(static_cast<double>(static_cast<float>(w0)));
    // 4.-5. Gain, order, width and gain terms.
    const double G = static_cast<float>(std::exp(static_cast<double>(gainDb) * kesh::kDbToLnD));
    // The table stores half the order: 8 becomes N = 16 and 8 sections, and the largest, 20,
    // becomes 20 sections, which fits kMaxSections.
    d.N = 2 * kBandTable[band].order;
    d.W = std::pow(G, -1.0 / (2.0 * d.N)) * std::tan((w2 - w1) / 2.0);
    // The gain is spread over the order: G = 4 with N = 16 gives 4^(1/16) - 1, about 0.09. With G
    // = 1 it is 0 and the sections change nothing.
    d.D = std::pow(G, 1.0 / d.N) - 1.0;
    // 6. One fourth-order section per pole pair.
    for (int i = 1; i <= d.N / 2; ++i)
    {
        // The angles stay between 0 and a quarter turn, so the cosines are positive: for N = 16
        // they run from about 0.098 to 0.995. With W positive too, the divisor of k is above 1.
        const float arg = static_cast<float>(M_PI * (0.5 + (1.0 - 2.0 * i) / (2.0 * d.N)));
        d.c[i - 1] = std::cos(static_cast<double>(arg));
        d.k[i - 1] = 1.0 / (1.0 + d.W * (2.0 * d.c[i - 1] + d.W));
    }
    return d;
}

double KeshGEQ31Plugin::runBand(const BandDesign& d, double (*s)[4], double x) noexcept
{
    x = sanitizeDenormal(x);
    const double c0 = d.c0, W = d.W, D = d.D;
    for (int i = 0; i < d.N / 2; ++i)
    {
        double* st = s[i];
        // The old states are copied first because the lines below overwrite them while still
        // needing the previous values.
        const double s1 = st[0], s2 = st[1], s3 = st[2], s4 = st[3];
        const double ci = d.c[i], ki = d.k[i];
        const double t = c0 * s2 + s1;
        st[1] = t;
        const double h = c0 * s4 + s3;
        st[3] = h;
        st[2] = c0 * t - s2;
        const double T = 2.0 * st[2];
        const double U = c0 * h - s4;
        const double V = ((s4 - c0 * h) * 2.0 * ci + W * (T + U)) * W + (U - T);
        const double v = (W * x - V) * ki;
        st[0] = v;
        // The section adds a correction scaled by D to its input, and the sum is the input of the
        // next section.
        x = x + (((V - W * x) * ki + U) * (-2.0 * ci) + (T + U + v) * (W * (2.0 + D))) * D;
    }
    return x;
}

void KeshGEQ31Plugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    const float fs = static_cast<float>(getSampleRate());
    for (uint32_t b = 0; b < kBands; ++b)
    {
        // Exact comparison is enough, since the designed gain is a plain copy of the stored one.
        // The section states are kept, so the filter continues from where it was.
        if (fGains[b] != fDesignedGains[b])
        {
            fDesigns[b] = designBand(b, fs, fGains[b]);
            fDesignedGains[b] = fGains[b];
        }
    }
    const double master = std::exp(static_cast<double>(fMaster) * kesh::kDbToLnD);
    for (uint32_t i = 0; i < frames; ++i)
    {
        // The input sample is read before the output is written, so both may share one buffer.
        double x = sanitizeDenormal(static_cast<double>(inputs[0][i]));
        for (uint32_t b = 0; b < kBands; ++b)
            if (fGains[b] != 0.0f) x = runBand(fDesigns[b], fStates[b], x);
        outputs[0][i] = static_cast<float>(x * master);
    }
}

END_NAMESPACE_DISTRHO
