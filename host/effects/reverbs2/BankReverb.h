// Two banks of 32 delay lines, each a four-by-four grid walked once by rows and once by
// columns from the last column back, every group of four mixed so that each value
// becomes itself minus the other three. The left bank's eight stages form one loop; the
// right bank's rows and columns form two. The network steps once per period set by the
// rate control, the four loop ends are blended for width, the result is brought back to
// the sample rate by a quadratic curve over the last three steps, averaged over a second
// period, interpolated again and mixed with the dry input.
#pragma once

#include "Reverbs2Common.h"
#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>
#include <array>

namespace taviromnivar::reverbs2
{
enum BankParam
{
    kBankReplace,
    kBankPoarkviark,
    kBankFilter,
    kBankWider,
    kBankDryWet
};

inline constexpr EffectParam kBankParams[] = {
    numberParam("Replace", "", 0.5f), numberParam("Poarkviark", "", 1.0f), numberParam("Filter", "", 1.0f),
    numberParam("Wider", "", 0.0f),   numberParam("Dry/Wet", "", 1.0f),
};

// The soft curve between the stereo blend and the tap history: the input limited to
// ±2.032610446872596, then an odd polynomial that rises to about ±1.2211 there. For one
// channel (a double) or both side by side (a pair), each lane with its channel's
// operations; the limits as std::fmax and std::fmin give them.
template <class V> inline V bankSaturate(V y)
{
    constexpr double kLimit = 2.032610446872596;
    y = inlineFmin(inlineFmax(y, splat<V>(-kLimit)), splat<V>(kLimit));
    const V y2 = y * y;
    const V y3 = y2 * y;
    const V y5 = y3 * y2;
    const V y7 = y5 * y2;
    const V y9 = y7 * y2;
    const V y11 = y9 * y2;
    return y - y3 / 8.0 + y5 / 128.0 - y7 / 4096.0 + y9 / 262144.0 - y11 / 33554432.0;
}

// How many frames one period spans: 1 / control² in units of 44.1 kHz, 1 to 10000.
inline int32 bankPeriod(double control, double overallscale)
{
    double d = std::pow(control, 2) / overallscale;
    d = std::fmin(std::fmax(d, 1e-4), 1.0);
    return truncateToInt(1.0 / d);
}

// Where each of the 32 lines (and the end of the last) starts in a channel's storage:
// each holds its length plus four.
template <const int32 (&Lengths)[16]>
inline constexpr auto kBankOffsets = []
{
    std::array<int32, 33> offsets{};
    for (int k = 0; k < 32; ++k) offsets[k + 1] = offsets[k] + Lengths[k % 16] + 4;
    return offsets;
}();

// Lengths: the sixteen grid cells A to P in rows; the column layer A2 to P2 repeats them.
template <const int32 (&Lengths)[16], bool Saturate> class BankNetwork
{
public:
    static constexpr int kLines = 32;

    static constexpr int32 lengthOf(int line) { return Lengths[line % 16]; }
    static constexpr int32 offsetOf(int line) { return kBankOffsets<Lengths>[line]; }
    static constexpr int32 kStorage = offsetOf(kLines);

    // One block: wetFactor scales the twice-interpolated output before the wet gain.
    template <typename T>
    void process(T** inputs, T** outputs, int32 sampleFrames, const float* param, float sampleRate,
                 uint32& seedL, uint32& seedR, double wetFactor)
    {
        const double overallscale = overallScale(sampleRate);
        const double r = std::pow(1.0 - static_cast<double>(param[kBankReplace]), 2);
        const double regen = ((1.0 - r) * 0.03125) + 0.03125;
        const double inGain = 1.0 - (1.0 - r);
        const int32 n = bankPeriod(static_cast<double>(param[kBankPoarkviark]), overallscale);
        const double stepInc = 1.0 / n;
        const double stepScale = 1.0 - ((static_cast<double>(n) / (n + 1)) * stepInc);
        const int32 m = bankPeriod(static_cast<double>(param[kBankFilter]), overallscale);
        const double filtInc = 1.0 / m;
        const double filtScale = 1.0 - ((static_cast<double>(m) / (m + 1)) * filtInc);
        const double widen = static_cast<double>(param[kBankWider]) + static_cast<double>(param[kBankWider]);
        const double wet = static_cast<double>(param[kBankDryWet]);
        const double dry = 1.0 - wet;

        // Both channels side by side, the left in the low lane.
        const auto frameSteps = [&](StereoPair& x)
        {
            stepPhase += stepInc;
            inAcc += pairFiniteOrZero(x) * inGain * stepInc;
            if (stepPhase > 1.0)
            {
                stepPhase = 0.0;
                networkStep(regen, widen);
            }

            const double t = stepScale * stepPhase;
            const double u = 1.0 - t;
            filtAcc += curve(tapOld, tapMid, tapNew, t, u) * -0.25 * filtInc;

            filtPhase += filtInc;
            if (filtPhase > 1.0)
            {
                filtOld = filtMid;
                filtMid = filtNew;
                filtNew = filtAcc;
                filtAcc = splat<StereoPair>(0.0);
                filtPhase = 0.0;
            }

            const double t2 = filtScale * filtPhase;
            const double u2 = 1.0 - t2;
            x = (curve(filtOld, filtMid, filtNew, t2, u2) * wetFactor * wet) + (dry * x);
        };
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, seedL, seedR, frameSteps);
    }

    // Both banks walk their lines with the same positions, so a slot keeps the left
    // bank's value and the right bank's side by side and one access serves both; so do
    // the stage ends (left, right).
    StereoPair lines[kStorage] = {};
    int32 writePos[kLines] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    StereoPair stage4Out[4] = {};
    StereoPair stage8Out[4] = {};
    // The taps and the filter's history, left and right side by side.
    StereoPair tapNew = {};
    StereoPair tapMid = {};
    StereoPair tapOld = {};
    StereoPair inAcc = {};
    double stepPhase = 1.0;
    StereoPair filtNew = {};
    StereoPair filtMid = {};
    StereoPair filtOld = {};
    StereoPair filtAcc = {};
    double filtPhase = 1.0;

private:
    // Twice the quadratic curve from the midpoint of old and mid to the midpoint of mid
    // and new, with mid as its control point, at t (u = 1 − t).
    static StereoPair curve(StereoPair old, StereoPair mid, StereoPair newest, double t, double u)
    {
        return ((u * old + t * mid) * u) + mid + ((t * newest + u * mid) * t);
    }

    // Lane by lane on pairs, as on each channel's values alone.
    static void mix(const StereoPair (&x)[4], StereoPair (&out)[4])
    {
        out[0] = x[0] - (x[1] + x[2] + x[3]);
        out[1] = x[1] - (x[0] + x[2] + x[3]);
        out[2] = x[2] - (x[0] + x[1] + x[3]);
        out[3] = x[3] - (x[0] + x[1] + x[2]);
    }

    // Writes the four lines of one stage in both banks, advances their positions and
    // reads them back at the advanced positions.
    void stage(const int (&stageLines)[4], const StereoPair (&in)[4], StereoPair (&read)[4])
    {
        for (int i = 0; i < 4; ++i)
        {
            const int line = stageLines[i];
            const int32 base = offsetOf(line);
            lines[base + writePos[line]] = in[i];
            advanceRingPosition(writePos[line], lengthOf(line) - 1);
            read[i] = lines[base + writePos[line]];
        }
    }

    // The sum of a stage's four readings, an eighth of it.
    static StereoPair tapOf(const StereoPair (&read)[4])
    {
        return (read[0] + read[1] + read[2] + read[3]) * 0.125;
    }

    void networkStep(double regen, double widen)
    {
        // Rows A–D, E–H, I–L, M–P; then columns D2 H2 L2 P2, C2 G2 K2 O2, B2 F2 J2 N2,
        // A2 E2 I2 M2 (the column layer's lines are 16 on from the row layer's).
        static constexpr int kRows[4][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};
        static constexpr int kColumns[4][4] = {
            {19, 23, 27, 31}, {18, 22, 26, 30}, {17, 21, 25, 29}, {16, 20, 24, 28}};

        StereoPair in[4];
        StereoPair read[4];

        // The rows: the left bank is fed its column layer's ends, the right bank its row
        // layer's own.
        const StereoPair rowAcc = inAcc;
        for (int i = 0; i < 4; ++i)
            in[i] = (regen * __builtin_shufflevector(stage8Out[i], stage4Out[i], 0, 3)) + rowAcc;
        stage(kRows[0], in, read);
        for (int s = 1; s < 4; ++s)
        {
            mix(read, in);
            stage(kRows[s], in, read);
        }
        mix(read, stage4Out);
        const StereoPair tap4 = tapOf(read);

        // The columns: the left bank takes the row ends just made and the right input,
        // the right bank its column layer's ends and the left input.
        const StereoPair columnAcc = __builtin_shufflevector(inAcc, inAcc, 1, 0);
        for (int i = 0; i < 4; ++i)
            in[i] = (regen * __builtin_shufflevector(stage4Out[i], stage8Out[i], 0, 3)) + columnAcc;
        stage(kColumns[0], in, read);
        for (int s = 1; s < 4; ++s)
        {
            mix(read, in);
            stage(kColumns[s], in, read);
        }
        mix(read, stage8Out);
        const StereoPair tap8 = tapOf(read);
        // The blend for width, both channels side by side: the left from the row end and
        // the right's column end, the right from the column end and the right's row end.
        const StereoPair ownEnds = __builtin_shufflevector(tap4, tap8, 0, 2);
        const StereoPair crossEnds = __builtin_shufflevector(tap8, tap4, 1, 3);
        StereoPair y;
        if (widen < 1.0)
            y = ((1.0 - widen) * ownEnds) + (widen * crossEnds);
        else
        {
            // The right's share of its own ends is taken away: added negated, the same sum.
            const StereoPair sign = pairOf(1.0, -1.0);
            y = ((2.0 - widen) * crossEnds) + (((widen - 1.0) * ownEnds) * sign);
        }
        if constexpr (Saturate) y = bankSaturate(y);

        tapOld = tapMid;
        tapMid = tapNew;
        tapNew = y;
        inAcc = splat<StereoPair>(0.0);
    }
};
} // namespace taviromnivar::reverbs2
