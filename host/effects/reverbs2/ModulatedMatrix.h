// A feedback-delay-network reverb per channel: a pre-delay, a resonant low-pass and a
// sine saturation on the way in, four parallel all-pass diffusers, eight delay lines
// with sine-modulated reads mixed back through two four-by-four feedback matrices, and
// a low-pass, an arcsine and a low-pass on the way out. Delay lengths count samples;
// only the filter cutoff follows the sample rate.
#pragma once

#include "Reverbs2Common.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/DelayRing.h"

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
    }

    // One frame of the whole effect, in place on the two (guarded) samples: the network
    // on its conditioned input, then the dry share added back below a full wet mix.
    void blendedFrame(double& sampleL, double& sampleR)
    {
        const double dryL = sampleL;
        const double dryR = sampleR;
        sampleL = networkInput(dryL);
        sampleR = networkInput(dryR);
        frame(sampleL, sampleR);
        if (settings.wet != 1.0)
        {
            sampleL += (1.0 - settings.wet) * dryL;
            sampleR += (1.0 - settings.wet) * dryR;
        }
    }

    // One frame of both channels, in place on the two (guarded) samples.
    void frame(double& sampleL, double& sampleR)
    {
        // Pre-delay: both channels store, the position moves once, both read.
        lineL[offsetOf(kLetterM) + writePos[kLetterM]] = sampleL;
        lineR[offsetOf(kLetterM) + writePos[kLetterM]] = sampleR;
        advanceRingPosition(writePos[kLetterM], lastPos[kLetterM]);
        double xL = lineL[offsetOf(kLetterM) + writePos[kLetterM]];
        double xR = lineR[offsetOf(kLetterM) + writePos[kLetterM]];

        xL = std::sin(biquad(inFilter, 7, xL) * settings.wet);
        xR = std::sin(biquad(inFilter, 9, xR) * settings.wet);

        // Diffusers I, J, K, L, in parallel on the same input.
        double diffL[4];
        double diffR[4];
        for (int d = 0; d < 4; ++d)
        {
            const int letter = kLetterI + d;
            const int32 base = offsetOf(letter);
            int32 next = writePos[letter] + 1;
            if (next < 0 || next > lastPos[letter]) next = 0;
            const double tL = xL - lineL[base + next] * 0.5;
            const double tR = xR - lineR[base + next] * 0.5;
            lineL[base + writePos[letter]] = tL;
            lineR[base + writePos[letter]] = tR;
            advanceRingPosition(writePos[letter], lastPos[letter]);
            diffL[d] = tL * 0.5 + lineL[base + writePos[letter]];
            diffR[d] = tR * 0.5 + lineR[base + writePos[letter]];
        }

        // A and H take diffuser L, B and G diffuser K, C and F diffuser J, D and E diffuser I.
        static constexpr int kSource[8] = {3, 2, 1, 0, 0, 1, 2, 3};
        for (int k = 0; k < 8; ++k)
        {
            lineL[offsetOf(k) + writePos[k]] = diffL[kSource[k]] + feedbackL[k];
            lineR[offsetOf(k) + writePos[k]] = diffR[kSource[k]] + feedbackR[k];
        }
        for (int k = 0; k < 8; ++k) advanceRingPosition(writePos[k], lastPos[k]);
        for (int k = 0; k < 8; ++k)
        {
            vibPhaseL[k] += settings.phaseStep * kMatrixRates[k];
            vibPhaseR[k] += settings.phaseStep * kMatrixRates[k];
        }

        double outL[8];
        double outR[8];
        for (int k = 0; k < 8; ++k)
        {
            outL[k] = modulatedRead(lineL, k, vibPhaseL[k]);
            outR[k] = modulatedRead(lineR, k, vibPhaseR[k]);
        }

        sampleL = finish(outL, feedbackL, 7);
        sampleR = finish(outR, feedbackR, 9);
    }

    double inFilter[11] = {};
    double sumFilter[11] = {};
    double outFilter[11] = {};
    double lineL[kStorage] = {};
    double lineR[kStorage] = {};
    int32 writePos[kMatrixLetters] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32 lastPos[kMatrixLetters] = {};
    double feedbackL[8] = {};
    double feedbackR[8] = {};
    double vibPhaseL[8] = {};
    double vibPhaseR[8] = {};
    MatrixSettings settings;

private:
    // Transposed direct form II on the state pair at element `state`.
    static double biquad(double* f, int state, double x) { return transposedStep(f + 2, f + state, x); }

    double modulatedRead(const double* lines, int letter, double phase) const
    {
        const double off = (std::sin(phase) + 1.0) * settings.depth;
        const double whole = std::floor(off);
        const double frac = off - whole;
        const int32 last = lastPos[letter];
        const auto wrap = [last](int32 p) { return p > last ? p - (last + 1) : p; };
        const int32 pos = writePos[letter] + truncateToInt(whole);
        const int32 base = offsetOf(letter);
        const double nearValue = lines[base + wrap(pos)];
        const double farValue = lines[base + wrap(pos + 1)];
        return settings.hold * nearValue +
               (1.0 - settings.hold) * (frac * farValue + (1.0 - frac) * nearValue);
    }

    // The crossing of A and E, the feedback of both groups, the sum and the way out.
    double finish(double (&v)[8], double (&feedback)[8], int state)
    {
        const double flav = settings.flav;
        const double absFlav = std::fabs(flav);
        v[kLetterA] = v[kLetterA] * (1.0 - absFlav) + v[kLetterE] * flav;
        v[kLetterE] = v[kLetterE] * (1.0 - absFlav) + v[kLetterA] * flav;
        for (int g = 0; g < 8; g += 4)
        {
            const double a = v[g];
            const double b = v[g + 1];
            const double c = v[g + 2];
            const double d = v[g + 3];
            feedback[g] = (a - (b + c + d)) * settings.gain;
            feedback[g + 1] = (b - (a + c + d)) * settings.gain;
            feedback[g + 2] = (c - (a + b + d)) * settings.gain;
            feedback[g + 3] = (d - (a + b + c)) * settings.gain;
        }
        const double s = (v[0] + v[1] + v[2] + v[3] + v[4] + v[5] + v[6] + v[7]) * 0.125;
        const double summed = biquad(sumFilter, state, s);
        const double bent = std::asin(std::clamp(summed, -1.0, 1.0));
        return biquad(outFilter, state, bent);
    }
};
} // namespace taviromnivar::reverbs2
