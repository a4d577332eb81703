#include "Sesniro.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/BiquadDesigns.h"

namespace taviromnivar::Sesniro
{
using namespace equalisers;

namespace
{
constexpr double kSectionFactor[3] = {1.93185165, 0.70710678, 0.51763809};
} // namespace

void ResonantBand::set(double freqControl, double p, double r, double span, double base, double floor,
                       double sampleRate)
{
    freq = (std::pow(freqControl, 3.0) * span + base) / sampleRate;
    if (freq < floor) freq = floor;
    // Below 32 kHz the treble centre could pass half the rate, where the sections would
    // turn unstable; it is held at 0.45 of the rate.
    if (freq > 0.45) freq = 0.45;
    amount = p;
    gain = p * 2.0 - 1.0;
    if (gain > 0.0) gain *= 2.0;
    reso = (((std::sqrt(freq) + (p * 0.5 + 0.5)) - (1.0 - std::pow(1.0 - r, 2.0))) + 0.5) + p * 0.5;
    const double K = bilinearK(freq);
    for (int i = 0; i < 3; ++i)
    {
        const BiquadCoefficients c = bilinearBandpass(K, reso * kSectionFactor[i]);
        a0[i] = c.a0;
        b1[i] = c.b1;
        b2[i] = c.b2;
    }
}

double ResonantBand::run(double in, int ch)
{
    double x = std::fabs(gain) * in;
    for (int i = 0; i < 3; ++i)
    {
        double c = std::fabs((amount * x + 1.0) * a0[i]);
        if (c > 1.0) c = 1.0;
        double(&s)[2] = state[i][ch];
        const double y = c * x + s[0];
        s[0] = s[1] - y * b1[i];
        s[1] = (-c) * x - y * b2[i];
        x = y;
    }
    double out = x * gain;
    if (gain > 1.0) out *= gain;
    return out;
}

template <typename T> void Sesniro::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double rate = sampleRate;
    trebleBand.set(param[kTrFreq], param[kTreble], param[kTrReso], 14500.0, 1500.0, 0.0001, rate);
    highMidBand.set(param[kHMFreq], param[kHighMid], param[kHMReso], 6400.0, 600.0, 0.0001, rate);
    lowMidBand.set(param[kLMFreq], param[kLowMid], param[kLMReso], 2200.0, 20.0, 0.00001, rate);
    const double wet = param[kDryWet];

    auto channel = [&](double in, int ch)
    {
        const double treble = trebleBand.run(in, ch);
        const double highMid = highMidBand.run(in, ch);
        const double lowMid = lowMidBand.run(in, ch);
        return in + ((treble + highMid) + lowMid) * wet;
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            inL = channel(inL, 0);
            inR = channel(inR, 1);
        },
        kStandardFrame);
}

template void Sesniro::processSamples<float>(float**, float**, int32);
template void Sesniro::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Sesniro, kFilterCategory, 253, true,
                      "Sesniro is three bands of GriasoxT EQ in advance.", "2024-05-10",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Sesniro
