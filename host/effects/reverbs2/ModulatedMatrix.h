// A feedback-delay-network reverb per channel: a pre-delay, a resonant low-pass and a
// sine saturation on the way in, four parallel all-pass diffusers, eight delay lines
// with sine-modulated reads mixed back through two four-by-four feedback matrices, and
// a low-pass, an arcsine and a low-pass on the way out. Delay lengths count samples;
// only the filter cutoff follows the sample rate.
#pragma once

#include "Reverbs2Common.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/PairFloor.h"
#include "host/FrameLoop.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <array>

namespace taviromnivar::reverbs2
{
// Letters A to M: A–D group 1, E–H group 2, I–L the diffusers, M the pre-delay.
inline constexpr int kMatrixLetters = 13;
inline constexpr int32 kMatrixFactors[kMatrixLetters] = {79, 73, 71, 67, 61, 59, 53, 47, 43, 41, 37, 31, 29};
inline constexpr double kMatrixRates[8] = {0.003251, 0.002999, 0.002917, 0.002749,
                                           0.002503, 0.002423, 0.002146, 0.002088};
enum MatrixLetter
{
    kLetterA,
    kLetterB,
    kLetterC,
    kLetterD,
    kLetterE,
    kLetterF,
    kLetterG,
    kLetterH,
    kLetterI,
    kLetterJ,
    kLetterK,
    kLetterL,
    kLetterM
};

// What one block asks of the network.
struct MatrixSettings
{
    double cutoff = 0.0;    // as a fraction of the sample rate
    double phaseStep = 0.0; // multiplies each line's modulation rate
    double depth = 0.0;     // samples
    double size = 0.0;      // 10 to 100
    double hold = 0.0;      // share of the whole-sample tap in each modulated read
    double flav = 0.0;      // crossing of lines A and E, −0.5 to 0.5
    double gain = 0.0;      // feedback gain of both matrices
    double wet = 0.0;
    int32 lastPosM = 0; // pre-delay length
};

// The network's longest room is 100 times a letter's factor; a line holds 211 more.
inline constexpr int32 matrixElements(int letter)
{
    return 100 * kMatrixFactors[letter] + 211;
}

// Where each letter's line starts in its channel's storage.
inline constexpr auto kMatrixOffsets = []
{
    std::array<int32, kMatrixLetters + 1> offsets{};
    for (int k = 0; k < kMatrixLetters; ++k) offsets[k + 1] = offsets[k] + matrixElements(k);
    return offsets;
}();
constexpr int32 matrixOffsetOf(int letter)
{
    return kMatrixOffsets[letter];
}

class ModulatedMatrix
{
public:
    static constexpr int32 offsetOf(int letter) { return matrixOffsetOf(letter); }
    static constexpr int32 kStorage = matrixOffsetOf(kMatrixLetters);

    ModulatedMatrix()
    {
        for (int k = 0; k < kMatrixLetters; ++k) lastPos[k] = kMatrixFactors[k];
        for (double& phase : vibPhaseL) phase = randomPhase();
        for (double& phase : vibPhaseR) phase = randomPhase();
    }

    // The filters' coefficients and every line's length for the block.
    void beginBlock(const MatrixSettings& s)
    {
        settings = s;
        inFilter[1] = 1.618033988749895;
        sumFilter[1] = 0.6180339887498949;
        outFilter[1] = 0.5;
        for (double* f : {inFilter, sumFilter, outFilter})
        {
            f[0] = s.cutoff;
            bilinearLowpass(bilinearK(f[0]), f[1]).storeTo(f + 2);
        }
        for (int k = 0; k < kLetterM; ++k) lastPos[k] = truncateToInt(s.size * kMatrixFactors[k]);
        lastPos[kLetterM] = s.lastPosM;
        // The lengths never reach past the lines, whatever the block asks.
        for (int k = 0; k < kMatrixLetters; ++k)
            lastPos[k] = std::clamp(lastPos[k], 0, 100 * kMatrixFactors[k]);
        for (int k = 0; k < 8; ++k) phaseIncrement[k] = s.phaseStep * kMatrixRates[k];
    }

    // The frames of one block through the whole effect, in the AVX forms where the
    // processor has them: the same operations in the same order either way.
    template <typename T>
    void processBlock(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR)
    {
        if (wideLanes())
            inWideLanes(
                [&]
                {
                    processFrames<T>(inputs, outputs, sampleFrames, seedL, seedR,
                                     [this](double& sampleL, double& sampleR)
                                     { blendedFrame<true>(sampleL, sampleR); });
                });
        else
            processFrames<T>(inputs, outputs, sampleFrames, seedL, seedR,
                             [this](double& sampleL, double& sampleR)
                             { blendedFrame<false>(sampleL, sampleR); });
    }

    // One frame of the whole effect, in place on the two (guarded) samples: the network
    // on its conditioned input, then the dry share added back below a full wet mix.
    template <bool Wide> void blendedFrame(double& sampleL, double& sampleR)
    {
        const double dryL = sampleL;
        const double dryR = sampleR;
        sampleL = networkInput(dryL);
        sampleR = networkInput(dryR);
        frame<Wide>(sampleL, sampleR);
        if (settings.wet != 1.0)
        {
            sampleL += (1.0 - settings.wet) * dryL;
            sampleR += (1.0 - settings.wet) * dryR;
        }
    }

    // One frame of both channels, in place on the two (guarded) samples. The channels run
    // side by side, one lane each; the library's sines come first, all in a row, so that
    // nothing else has to live across the calls.
    template <bool Wide> void frame(double& sampleL, double& sampleR)
    {
        // Pre-delay: both channels store, the position moves once, both read.
        StereoPair* const preDelay = line + offsetOf(kLetterM);
        preDelay[writePos[kLetterM]] = pairOf(sampleL, sampleR);
        advanceRingPosition(writePos[kLetterM], lastPos[kLetterM]);
        const StereoPair conditioned = biquad(inFilter, preDelay[writePos[kLetterM]]) * settings.wet;

        advancePhases(vibPhaseL);
        advancePhases(vibPhaseR);
        const double sineInL = std::sin(conditioned[0]);
        const double sineInR = std::sin(conditioned[1]);
        double sineL[8];
        double sineR[8];
        for (int k = 0; k < 8; ++k) sineL[k] = std::sin(vibPhaseL[k]);
        for (int k = 0; k < 8; ++k) sineR[k] = std::sin(vibPhaseR[k]);
        const StereoPair x = pairOf(sineInL, sineInR);

        // Diffusers I, J, K, L, in parallel on the same input.
        StereoPair diff[4];
        for (int d = 0; d < 4; ++d)
        {
            const int letter = kLetterI + d;
            StereoPair* const ring = line + offsetOf(letter);
            int32 next = writePos[letter] + 1;
            if (next < 0 || next > lastPos[letter]) next = 0;
            const StereoPair t = x - ring[next] * 0.5;
            ring[writePos[letter]] = t;
            advanceRingPosition(writePos[letter], lastPos[letter]);
            diff[d] = t * 0.5 + ring[writePos[letter]];
        }

        // A and H take diffuser L, B and G diffuser K, C and F diffuser J, D and E diffuser I.
        static constexpr int kSource[8] = {3, 2, 1, 0, 0, 1, 2, 3};
        for (int k = 0; k < 8; ++k) line[offsetOf(k) + writePos[k]] = diff[kSource[k]] + feedback[k];
        for (int k = 0; k < 8; ++k) advanceRingPosition(writePos[k], lastPos[k]);

        StereoPair out[8];
        for (int k = 0; k < 8; ++k) out[k] = modulatedRead<Wide>(k, pairOf(sineL[k], sineR[k]));

        const StereoPair result = finish(out);
        sampleL = result[0];
        sampleR = result[1];
    }

    double inFilter[11] = {};
    double sumFilter[11] = {};
    double outFilter[11] = {};
    // Both channels' lines side by side, the left in the first lane.
    StereoPair line[kStorage] = {};
    int32 writePos[kMatrixLetters] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32 lastPos[kMatrixLetters] = {};
    StereoPair feedback[8] = {};
    double vibPhaseL[8] = {};
    double vibPhaseR[8] = {};
    // What each line's phase moves by in a frame, for the block.
    double phaseIncrement[8] = {};
    MatrixSettings settings;

private:
    // One channel's eight phases moved on by their steps, two lines at a time.
    void advancePhases(double (&phases)[8]) const
    {
        for (int k = 0; k < 8; k += 2)
        {
            StereoPair phase;
            StereoPair step;
            __builtin_memcpy(&phase, phases + k, sizeof phase);
            __builtin_memcpy(&step, phaseIncrement + k, sizeof step);
            phase += step;
            __builtin_memcpy(phases + k, &phase, sizeof phase);
        }
    }

    // Transposed direct form II of both channels: the left on the state pair at element 7,
    // the right on the one at element 9.
    static StereoPair biquad(double* f, StereoPair x)
    {
        const double* c = f + 2;
        StereoPair s1 = pairOf(f[7], f[9]);
        StereoPair s2 = pairOf(f[8], f[10]);
        const StereoPair y = c[0] * x + s1;
        s1 = c[1] * x - c[3] * y + s2;
        s2 = c[2] * x - c[4] * y;
        f[7] = s1[0];
        f[8] = s2[0];
        f[9] = s1[1];
        f[10] = s2[1];
        return y;
    }

    // pairFloorInAvx, for the wide frame: called from code compiled for any processor, and
    // inlined into the AVX forms where that frame runs.
    [[gnu::target("avx")]] static StereoPair floorInAvx(StereoPair v) { return pairFloorInAvx(v); }

    // Each channel's read of a line at its own modulated distance past the write position.
    template <bool Wide> StereoPair modulatedRead(int letter, StereoPair sine) const
    {
        const StereoPair off = (sine + 1.0) * settings.depth;
        StereoPair whole;
        // The offset is a product, never a signalling non-number: both floors give its floor.
        if constexpr (Wide)
            whole = floorInAvx(off);
        else
            whole = pairFloor(off);
        const StereoPair frac = off - whole;
        const __m128i steps = pairTruncatedToInt(whole);
        const int32 last = lastPos[letter];
        const auto wrap = [last](int32 p) { return p > last ? p - (last + 1) : p; };
        const int32 posL = writePos[letter] + _mm_cvtsi128_si32(steps);
        const int32 posR = writePos[letter] + _mm_cvtsi128_si32(_mm_srli_si128(steps, 4));
        const StereoPair* const ring = line + offsetOf(letter);
        const StereoPair nearValue = pairOf(ring[wrap(posL)][0], ring[wrap(posR)][1]);
        const StereoPair farValue = pairOf(ring[wrap(posL + 1)][0], ring[wrap(posR + 1)][1]);
        return settings.hold * nearValue +
               (1.0 - settings.hold) * (frac * farValue + (1.0 - frac) * nearValue);
    }

    // The crossing of A and E, the feedback of both groups, the sum and the way out.
    StereoPair finish(StereoPair (&v)[8])
    {
        const double flav = settings.flav;
        const double absFlav = std::fabs(flav);
        v[kLetterA] = v[kLetterA] * (1.0 - absFlav) + v[kLetterE] * flav;
        v[kLetterE] = v[kLetterE] * (1.0 - absFlav) + v[kLetterA] * flav;
        const double gain = settings.gain;
        for (int g = 0; g < 8; g += 4)
        {
            const StereoPair a = v[g];
            const StereoPair b = v[g + 1];
            const StereoPair c = v[g + 2];
            const StereoPair d = v[g + 3];
            feedback[g] = (a - (b + c + d)) * gain;
            feedback[g + 1] = (b - (a + c + d)) * gain;
            feedback[g + 2] = (c - (a + b + d)) * gain;
            feedback[g + 3] = (d - (a + b + c)) * gain;
        }
        const StereoPair s = (v[0] + v[1] + v[2] + v[3] + v[4] + v[5] + v[6] + v[7]) * 0.125;
        const StereoPair summed = biquad(sumFilter, s);
        const StereoPair bent =
            pairOf(std::asin(std::clamp(summed[0], -1.0, 1.0)), std::asin(std::clamp(summed[1], -1.0, 1.0)));
        return biquad(outFilter, bent);
    }
};
} // namespace taviromnivar::reverbs2
