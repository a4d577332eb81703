/*
 * Designs a three-section lowpass or highpass and runs stereo samples through it, with
 * coefficients and states in one flat array. designChain has to fill the coefficients before
 * runChain filters with them; runChain then changes left and right in place and keeps the states
 * for its next call. Switched off, it leaves the samples as they are.
 */
#include "JesoultRaerkGrork.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JesoultRaerkGrork
{
void designChain(Chain& chain, int type, double frequency)
{
    frequency = std::clamp(frequency, kLowestFrequency, kHighestFrequency);
    chain[kChainFreq] = frequency;
    const double k = bilinearK(frequency);
    for (int s = 0; s < 3; ++s)
    {
        double* c = &chain[static_cast<std::size_t>(kChainCoefficients + s * 4)];
        const double q = kButterworthQ[s];
        // Any type other than kLowpass gets the highpass.
        const BiquadCoefficients d = type == kLowpass ? bilinearLowpass(k, q) : bilinearHighpass(k, q);
        // Four values per section are enough: a2 equals a0 in both forms, so runTrimSection reuses
        // c[0] for it.
        c[0] = d.a0;
        c[1] = d.a1;
        c[2] = d.b1;
        c[3] = d.b2;
    }
}

namespace
{
// One section update with a2 = a0: coefficients a0, a1, b1, b2 at c, states s1, s2 at s.
double runTrimSection(const double* c, double* s, double x)
{
    const double y = c[0] * x + s[0];
    // s[0] takes in the old s[1], so it must be updated before the next line replaces that.
    s[0] = (c[1] * x - c[2] * y) + s[1];
    s[1] = c[0] * x - c[3] * y;
    return y;
}
} // namespace

void runChain(Chain& chain, bool on, double& left, double& right)
{
    double* states = &chain[kChainStates];
    if (!on)
    {
        states[0] = states[1] = states[2] = states[3] = 0.0;
        return;
    }
    for (int s = 0; s < 3; ++s)
    {
        const double* c = &chain[static_cast<std::size_t>(kChainCoefficients + s * 4)];
        // Each section owns four states, left pair first: section 1 uses 4 and 5 for left, 6 and 7
        // for right.
        left = runTrimSection(c, states + s * 4, left);
        right = runTrimSection(c, states + s * 4 + 2, right);
    }
    chain[kChainLatestRight] = right;
}

TAVIR_REGISTER_EFFECT(JesoultRaerkGrork, kBiquadsCategory, 54, true,
                      "JesoultRaerkGrork is the highpass and lowpass filter in GriasoxT.", "2024-05-10", {})
} // namespace taviromnivar::JesoultRaerkGrork
