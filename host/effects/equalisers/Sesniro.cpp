#include "Sesniro.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/BiquadDesigns.h"
#include "host/effects/shared/WideLanes.h"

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

void ResonantBand::load(PairedStates& s) const
{
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k) s[i][k] = pairOf(state[i][0][k], state[i][1][k]);
}

void ResonantBand::store(const PairedStates& s)
{
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k)
        {
            state[i][0][k] = s[i][k][0];
            state[i][1][k] = s[i][k][1];
        }
}

PairedResonantBand PairedResonantBand::of(const ResonantBand& band)
{
    PairedResonantBand paired;
    for (int i = 0; i < 3; ++i)
    {
        paired.a0[i] = splat<StereoPair>(band.a0[i]);
        paired.b1[i] = splat<StereoPair>(band.b1[i]);
        paired.b2[i] = splat<StereoPair>(band.b2[i]);
    }
    paired.amount = splat<StereoPair>(band.amount);
    paired.gainSize = splat<StereoPair>(std::fabs(band.gain));
    paired.gain = splat<StereoPair>(band.gain);
    paired.gainAboveOne = band.gain > 1.0;
    return paired;
}

inline StereoPair PairedResonantBand::run(StereoPair in, ResonantBand::PairedStates& s) const
{
    const StereoPair one = splat<StereoPair>(1.0);
    StereoPair x = gainSize * in;
    for (int i = 0; i < 3; ++i)
    {
        StereoPair c = pairMagnitude((amount * x + 1.0) * a0[i]);
        c = c > one ? one : c;
        const StereoPair y = c * x + s[i][0];
        s[i][0] = s[i][1] - y * b1[i];
        s[i][1] = (-c) * x - y * b2[i];
        x = y;
    }
    StereoPair out = x * gain;
    if (gainAboveOne) out *= gain;
    return out;
}

template <typename T> void Sesniro::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double rate = sampleRate;
    trebleBand.set(param[kTrFreq], param[kTreble], param[kTrReso], 14500.0, 1500.0, 0.0001, rate);
    highMidBand.set(param[kHMFreq], param[kHighMid], param[kHMReso], 6400.0, 600.0, 0.0001, rate);
    lowMidBand.set(param[kLMFreq], param[kLowMid], param[kLMReso], 2200.0, 20.0, 0.00001, rate);
    const double wet = param[kDryWet];

    // Both channels side by side, one lane each, the section states held for the block;
    // the frames read, guarded, stepped and dithered as pairs, and the whole in the AVX
    // forms where the processor has them.
    ResonantBand::PairedStates treble, highMid, lowMid;
    trebleBand.load(treble);
    highMidBand.load(highMid);
    lowMidBand.load(lowMid);

    const PairedResonantBand trebleSteps = PairedResonantBand::of(trebleBand);
    const PairedResonantBand highMidSteps = PairedResonantBand::of(highMidBand);
    const PairedResonantBand lowMidSteps = PairedResonantBand::of(lowMidBand);
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& in)
                {
                    const StereoPair trebleOut = trebleSteps.run(in, treble);
                    const StereoPair highMidOut = highMidSteps.run(in, highMid);
                    const StereoPair lowMidOut = lowMidSteps.run(in, lowMid);
                    in = in + ((trebleOut + highMidOut) + lowMidOut) * wet;
                },
                kStandardFrame);
        });

    trebleBand.store(treble);
    highMidBand.store(highMid);
    lowMidBand.store(lowMid);
}

template void Sesniro::processSamples<float>(float**, float**, int32);
template void Sesniro::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Sesniro, kFilterCategory, 253, true,
                      "Sesniro is three bands of GriasoxT EQ in advance.", "2024-05-10",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Sesniro
