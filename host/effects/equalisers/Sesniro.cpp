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

namespace
{
// Two bands side by side in one wide value, the first band's pair in the lower half, for
// the AVX forms (the code that runs them is compiled for AVX as a whole): each lane takes
// the operations PairedResonantBand::run gives its band.
struct WideResonantBands
{
    WidePair a0[3], b1[3], b2[3];
    WidePair amount, gainSize, gain;
    // The gain once more where a band's gain is above one, else 1, which leaves every
    // value as it is.
    WidePair gainAgain;
    WidePair s[3][2];

    [[gnu::always_inline]] void load(const PairedResonantBand& low, const PairedResonantBand& high,
                                     const ResonantBand::PairedStates& lowStates,
                                     const ResonantBand::PairedStates& highStates)
    {
        for (int i = 0; i < 3; ++i)
        {
            a0[i] = __builtin_shufflevector(low.a0[i], high.a0[i], 0, 1, 2, 3);
            b1[i] = __builtin_shufflevector(low.b1[i], high.b1[i], 0, 1, 2, 3);
            b2[i] = __builtin_shufflevector(low.b2[i], high.b2[i], 0, 1, 2, 3);
            for (int k = 0; k < 2; ++k)
                s[i][k] = __builtin_shufflevector(lowStates[i][k], highStates[i][k], 0, 1, 2, 3);
        }
        amount = __builtin_shufflevector(low.amount, high.amount, 0, 1, 2, 3);
        gainSize = __builtin_shufflevector(low.gainSize, high.gainSize, 0, 1, 2, 3);
        gain = __builtin_shufflevector(low.gain, high.gain, 0, 1, 2, 3);
        const StereoPair one = splat<StereoPair>(1.0);
        const StereoPair lowAgain = low.gainAboveOne ? low.gain : one;
        const StereoPair highAgain = high.gainAboveOne ? high.gain : one;
        gainAgain = __builtin_shufflevector(lowAgain, highAgain, 0, 1, 2, 3);
    }
    [[gnu::always_inline]] void store(ResonantBand::PairedStates& lowStates,
                                      ResonantBand::PairedStates& highStates) const
    {
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 2; ++k)
            {
                lowStates[i][k] = __builtin_shufflevector(s[i][k], s[i][k], 0, 1);
                highStates[i][k] = __builtin_shufflevector(s[i][k], s[i][k], 2, 3);
            }
    }
    // One sample of each channel through both bands: the first band's outputs and the
    // second's.
    [[gnu::always_inline]] void run(StereoPair in, StereoPair& lowOut, StereoPair& highOut)
    {
        using WideBits = long long __attribute__((vector_size(32)));
        const WidePair one = {1.0, 1.0, 1.0, 1.0};
        const WideBits noSign = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL,
                                 0x7fffffffffffffffLL};
        WidePair x = gainSize * __builtin_shufflevector(in, in, 0, 1, 0, 1);
        for (int i = 0; i < 3; ++i)
        {
            // The magnitude, as std::fabs gives it lane by lane.
            WidePair c =
                reinterpret_cast<WidePair>(reinterpret_cast<WideBits>((amount * x + 1.0) * a0[i]) & noSign);
            c = c > one ? one : c;
            const WidePair y = c * x + s[i][0];
            s[i][0] = s[i][1] - y * b1[i];
            s[i][1] = (-c) * x - y * b2[i];
            x = y;
        }
        const WidePair out = x * gain * gainAgain;
        lowOut = __builtin_shufflevector(out, out, 0, 1);
        highOut = __builtin_shufflevector(out, out, 2, 3);
    }
};
} // namespace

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
    if (wideLanes())
    {
        // The treble and the upper middle side by side in the wide lanes, the lower middle
        // in a pair of its own.
        inWideLanes(
            [&]
            {
                WideResonantBands upper;
                upper.load(trebleSteps, highMidSteps, treble, highMid);
                processFramePairs(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair& in)
                    {
                        StereoPair trebleOut, highMidOut;
                        upper.run(in, trebleOut, highMidOut);
                        const StereoPair lowMidOut = lowMidSteps.run(in, lowMid);
                        in = in + ((trebleOut + highMidOut) + lowMidOut) * wet;
                    },
                    kStandardFrame);
                upper.store(treble, highMid);
            });
    }
    else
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
    }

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
