#include "Sesniro.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/BiquadDesigns.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Sesniro
{
using namespace equalisers;

namespace
{
constexpr double kSectionFactor[3] = {1.93185165, 0.70710678, 0.51763809};

// How far from rest, in units of its spread under white noise at full scale, a section's
// state is carried to a new tuning at most. Full-scale noise keeps a state within some 1.4
// spreads of rest (3 where the band's gain doubles it); the coefficient that follows the
// signal can take it much further along the direction the section's own input hardly
// moves, and a state carried from there rang out tens of decibels above either tuning.
constexpr double kLargestCarriedSpread = 8.0;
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
        // A new centre or resonance carries the section's states to the new tuning, as the
        // section stands without the signal's hold on its feed-forward coefficient: read as
        // they stood, a band jumping across the range rang out some 70 dB above anything
        // either tuning gives.
        const BiquadCoefficients before{a0[i], 0.0, -a0[i], b1[i], b2[i]};
        const BiquadCoefficients c = bilinearBandpass(K, reso * kSectionFactor[i]);
        a0[i] = c.a0;
        b1[i] = c.b1;
        b2[i] = c.b2;
        const BiquadCoefficients after{a0[i], 0.0, -a0[i], b1[i], b2[i]};
        for (auto& channel : state[i])
            carryTransposedState(before, after, channel[0], channel[1], kLargestCarriedSpread);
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
    bool again;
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
        again = low.gainAboveOne || high.gainAboveOne;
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
    // The steps of PairedResonantBand::run for both bands at once: the bands' inputs from
    // one sample of each channel, one section, and the outputs from the last section's.
    [[gnu::target("avx"), gnu::always_inline]] WidePair into(StereoPair in) const
    {
        return gainSize * __builtin_shufflevector(in, in, 0, 1, 0, 1);
    }
    [[gnu::target("avx"), gnu::always_inline]] WidePair section(int i, WidePair x)
    {
        const WidePair one = {1.0, 1.0, 1.0, 1.0};
        // The magnitude, as std::fabs gives it lane by lane: the sign bit cleared, by the
        // mask with which the negation below sets it.
        const __m256d signBit = _mm256_set1_pd(-0.0);
        WidePair c = reinterpret_cast<WidePair>(
            _mm256_andnot_pd(signBit, reinterpret_cast<__m256d>((amount * x + 1.0) * a0[i])));
        c = c > one ? one : c;
        const WidePair y = c * x + s[i][0];
        s[i][0] = s[i][1] - y * b1[i];
        s[i][1] = (-c) * x - y * b2[i];
        return y;
    }
    // Again: whether either band's gain is above one; otherwise gainAgain is exactly 1 in
    // every lane and its product would leave each value as it is.
    template <bool Again> [[gnu::target("avx"), gnu::always_inline]] WidePair outOf(WidePair x) const
    {
        if constexpr (!Again) return x * gain;
        return x * gain * gainAgain;
    }
};

// The lower middle band with its sections moved one on: section i is the band's i + 1
// (the last one left as it is, unused).
PairedResonantBand sectionsMovedOn(const PairedResonantBand& band)
{
    PairedResonantBand moved = band;
    for (int i = 0; i < 2; ++i)
    {
        moved.a0[i] = band.a0[i + 1];
        moved.b1[i] = band.b1[i + 1];
        moved.b2[i] = band.b2[i + 1];
    }
    return moved;
}

// The three bands in the AVX forms, staggered over a chunk of frames: turn t runs section
// p of every band on frame t - p, each section taking the value the section before it
// gave in the turn before, so that a section need not wait for the later sections of the
// frame before. The treble and the upper middle run each section in one wide value; the
// lower middle runs its first two sections in one (the first in the lower half) and its
// last in both halves of another. A section without a frame in a turn (at the chunk's
// ends) leaves its states as they are.
struct StaggeredBands
{
    WideResonantBands upper, lowerFirstTwo, lowerLast;

    void load(const PairedResonantBand& treble, const PairedResonantBand& highMid,
              const PairedResonantBand& lowMid, const PairedResonantBand& lowMidMovedOn,
              const ResonantBand::PairedStates& trebleStates, const ResonantBand::PairedStates& highMidStates,
              const ResonantBand::PairedStates& lowMidStates)
    {
        upper.load(treble, highMid, trebleStates, highMidStates);
        ResonantBand::PairedStates moved;
        __builtin_memcpy(&moved, &lowMidStates, sizeof moved);
        moved[0][0] = lowMidStates[1][0];
        moved[0][1] = lowMidStates[1][1];
        lowerFirstTwo.load(lowMid, lowMidMovedOn, lowMidStates, moved);
        lowerLast.load(lowMid, lowMid, lowMidStates, lowMidStates);
    }
    void store(ResonantBand::PairedStates& trebleStates, ResonantBand::PairedStates& highMidStates,
               ResonantBand::PairedStates& lowMidStates) const
    {
        upper.store(trebleStates, highMidStates);
        ResonantBand::PairedStates first, moved, last, unused;
        lowerFirstTwo.store(first, moved);
        lowerLast.store(last, unused);
        for (int k = 0; k < 2; ++k)
        {
            lowMidStates[0][k] = first[0][k];
            lowMidStates[1][k] = moved[0][k];
            lowMidStates[2][k] = last[2][k];
        }
    }
};

// One turn of runStaggered, for the sections that have a frame in it; UpperAgain and
// LowerAgain are the bands' `again`.
template <bool First, bool Second, bool Last, bool UpperAgain, bool LowerAgain>
[[gnu::target("avx"), gnu::always_inline]] inline void
staggeredTurn(StaggeredBands& bands, StereoPair* v, int32 turn, WidePair& upperAfter0, WidePair& upperAfter1,
              WidePair& lowerAfter, double wet)
{
    WidePair upperOut, lowerOut;
    if constexpr (Last)
    {
        upperOut = bands.upper.outOf<UpperAgain>(bands.upper.section(2, upperAfter1));
        // The second section's last value in both halves.
        const WidePair lowerIn = reinterpret_cast<WidePair>(_mm256_permute2f128_pd(
            reinterpret_cast<__m256d>(lowerAfter), reinterpret_cast<__m256d>(lowerAfter), 0x11));
        lowerOut = bands.lowerLast.outOf<LowerAgain>(bands.lowerLast.section(2, lowerIn));
    }
    if constexpr (Second) upperAfter1 = bands.upper.section(1, upperAfter0);
    if constexpr (First) upperAfter0 = bands.upper.section(0, bands.upper.into(v[turn]));
    if constexpr (First || Second)
    {
        // The lower half takes the new frame, the upper half the first section's last value.
        const WidePair fresh = First ? bands.lowerFirstTwo.into(v[turn]) : lowerAfter;
        const WidePair in = reinterpret_cast<WidePair>(_mm256_permute2f128_pd(
            reinterpret_cast<__m256d>(fresh), reinterpret_cast<__m256d>(lowerAfter), 0x20));
        const WidePair kept0 = bands.lowerFirstTwo.s[0][0];
        const WidePair kept1 = bands.lowerFirstTwo.s[0][1];
        lowerAfter = bands.lowerFirstTwo.section(0, in);
        // The half whose section has no frame keeps its states.
        constexpr int keep = First ? (Second ? 0 : 0b1100) : 0b0011;
        if constexpr (keep != 0)
        {
            WidePair(&now)[2] = bands.lowerFirstTwo.s[0];
            now[0] = reinterpret_cast<WidePair>(
                _mm256_blend_pd(reinterpret_cast<__m256d>(now[0]), reinterpret_cast<__m256d>(kept0), keep));
            now[1] = reinterpret_cast<WidePair>(
                _mm256_blend_pd(reinterpret_cast<__m256d>(now[1]), reinterpret_cast<__m256d>(kept1), keep));
        }
    }
    if constexpr (Last)
    {
        // The frame is read again here rather than carried over from its first turn: the
        // turns have no register to spare for it, and the compiler, left to itself, moves
        // it through the stack twice.
        StereoPair* frames = v;
        asm("" : "+r"(frames));
        StereoPair& frame = frames[turn - 2];
        frame = frame + ((lowHalf(upperOut) + highHalf(upperOut)) + lowHalf(lowerOut)) * wet;
    }
}

// A chunk of frames through the bands, staggered, their outputs added to the frames.
template <bool UpperAgain, bool LowerAgain>
[[gnu::target("avx")]] void runStaggered(StaggeredBands& bands, StereoPair* v, int32 count, double wet)
{
    const WidePair zero = {0.0, 0.0, 0.0, 0.0};
    WidePair upperAfter0 = zero, upperAfter1 = zero, lowerAfter = zero;
    if (count >= 2)
    {
        staggeredTurn<true, false, false, UpperAgain, LowerAgain>(bands, v, 0, upperAfter0, upperAfter1,
                                                                  lowerAfter, wet);
        staggeredTurn<true, true, false, UpperAgain, LowerAgain>(bands, v, 1, upperAfter0, upperAfter1,
                                                                 lowerAfter, wet);
        for (int32 turn = 2; turn < count; ++turn)
            staggeredTurn<true, true, true, UpperAgain, LowerAgain>(bands, v, turn, upperAfter0, upperAfter1,
                                                                    lowerAfter, wet);
        staggeredTurn<false, true, true, UpperAgain, LowerAgain>(bands, v, count, upperAfter0, upperAfter1,
                                                                 lowerAfter, wet);
    }
    else if (count == 1)
    {
        staggeredTurn<true, false, false, UpperAgain, LowerAgain>(bands, v, 0, upperAfter0, upperAfter1,
                                                                  lowerAfter, wet);
        staggeredTurn<false, true, false, UpperAgain, LowerAgain>(bands, v, 1, upperAfter0, upperAfter1,
                                                                  lowerAfter, wet);
    }
    if (count >= 1)
        staggeredTurn<false, false, true, UpperAgain, LowerAgain>(bands, v, count + 1, upperAfter0,
                                                                  upperAfter1, lowerAfter, wet);
}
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
        const PairedResonantBand lowMidMovedOn = sectionsMovedOn(lowMidSteps);
        inWideLanes(
            [&]
            {
                StaggeredBands bands;
                bands.load(trebleSteps, highMidSteps, lowMidSteps, lowMidMovedOn, treble, highMid, lowMid);
                processFramePairChunks<T>(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair* v, int32 count)
                    {
                        if (bands.upper.again)
                        {
                            if (bands.lowerLast.again)
                                runStaggered<true, true>(bands, v, count, wet);
                            else
                                runStaggered<true, false>(bands, v, count, wet);
                        }
                        else if (bands.lowerLast.again)
                            runStaggered<false, true>(bands, v, count, wet);
                        else
                            runStaggered<false, false>(bands, v, count, wet);
                    },
                    kStandardFrame);
                bands.store(treble, highMid, lowMid);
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
