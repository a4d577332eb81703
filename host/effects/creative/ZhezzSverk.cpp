/*
 * Each frame advances a fractional clock and adds its input to an accumulator; when the clock
 * passes 1, tick runs both channels' grids once on what has gathered. A tick takes each channel
 * through three stages, crosses the feedback between channels for the next tick, and pushes a
 * clipped result into a three-value history. The frames interpolate over that history. Clock,
 * modulation phase, lines and histories carry over from block to block.
 */
#include "ZhezzSverk.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::ZhezzSverk
{
TAVIR_REGISTER_EFFECT(ZhezzSverk, creative::kEffectsCategory, 214, false,
                      "ZhezzSverk is a lush chorus ensemble universe.", "2025-08-09",
                      {"Recommended", "Latest"})

namespace
{
enum Letter
{
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I
};

// The ring uses slots 0 to count, so wrapping subtracts count + 1, and only once: the offset may
// be at most count. With count 256, position 250 and offset 10.25, the index 260.25 becomes 3.25,
// and the result is 0.75 of slot 3 plus 0.25 of slot 4.
[[gnu::always_inline]] inline double readLine(const double* line, int32 position, double offset, int32 count)
{
    const double idx = static_cast<double>(position) + offset;
    const double wrap = static_cast<double>(count) + 1.0;
    const double c = static_cast<double>(count);
    const int32 first = truncateToInt(idx <= c ? idx : idx - wrap);
    const int32 second = truncateToInt(idx + 1.0 <= c ? idx + 1.0 : idx + 1.0 - wrap);
    const double frac = offset - std::floor(offset);
    return (1.0 - frac) * line[first] + frac * line[second];
}

// One stage of a channel: the three lines written, advanced, then read at their offsets.
// Inlined into the tick, where its lines are known.
[[gnu::always_inline]] inline void stage(ChorusChannel& ch, const int (&letters)[3],
                                         const double (&values)[3], double (&reads)[3],
                                         const double (&offsets)[kLetters], int32 count)
{
    for (int k = 0; k < 3; ++k) ch.line[letters[k]][ch.position[letters[k]]] = values[k];
    for (int k = 0; k < 3; ++k) advanceRingPosition(ch.position[letters[k]], count);
    for (int k = 0; k < 3; ++k)
        reads[k] = readLine(ch.line[letters[k]], ch.position[letters[k]], offsets[letters[k]], count);
}

// Input k of the next stage: read k minus twice the other two.
[[gnu::always_inline]] inline void mixOn(const double (&reads)[3], double (&values)[3])
{
    // Reads of 1, 0, 0 give 1, -2, -2: each mix triples the vector's length, which the output
    // scaling in tick offsets.
    values[0] = reads[0] - 2.0 * (reads[2] + reads[1]);
    values[1] = reads[1] - 2.0 * (reads[2] + reads[0]);
    values[2] = reads[2] - 2.0 * (reads[1] + reads[0]);
}

// The clip with hysteresis and the arc sine, then the tick history moves on.
[[gnu::always_inline]] inline void clipAndShift(ChorusChannel& ch, double x)
{
    // lastClip holds the previous output. An overshoot to 2 after 0.5 gives 0.5 * 0.2 + 0.79 =
    // 0.89; if the input stays at 2, the next output is 0.97062, so a held peak eases towards the
    // ceiling.
    if (ch.wasPosClip)
    {
        if (ch.lastClip > x)
            ch.lastClip = x * 0.2 + 0.79;
        else
            ch.lastClip = ch.lastClip * 0.79 + 0.2;
    }
    ch.wasPosClip = false;
    if (x > 0.99)
    {
        x = ch.lastClip * 0.2 + 0.79;
        ch.wasPosClip = true;
    }
    if (ch.wasNegClip)
    {
        if (x > ch.lastClip)
            ch.lastClip = x * 0.2 - 0.79;
        else
            ch.lastClip = ch.lastClip * 0.79 - 0.2;
    }
    ch.wasNegClip = false;
    if (x < -0.99)
    {
        x = ch.lastClip * 0.2 - 0.79;
        ch.wasNegClip = true;
    }
    ch.lastClip = x;
    ch.tickOutC = ch.tickOutB;
    ch.tickOutB = ch.tickOutA;
    ch.tickOutA = std::asin(std::clamp(x * 0.7, -1.0, 1.0));
}

// At h = 0 the blend is of C and B, at h = 1 of B and A, so the curve joins up when a tick shifts
// the history. A steady v gives raw = -v / 2, and adding the previous frame's raw yields -v.
[[gnu::always_inline]] inline double interpolated(ChorusChannel& ch, double h)
{
    const double l = 1.0 - h;
    const double raw = -0.25 * ((h * ch.tickOutB + l * ch.tickOutC) * l + ch.tickOutB +
                                (l * ch.tickOutB + h * ch.tickOutA) * h);
    const double out = raw + ch.lastInterp;
    ch.lastInterp = raw;
    return out;
}
} // namespace

void ZhezzSverk::tick(double lfoStep, double randAmount, double depthTarget, double regenAmount,
                      int32 targetCount)
{
    // Integer mode drops the remainder, so a steady step gives ticks of equal length; the other
    // mode keeps it, so fractional rates hold on average.
    reducerPosition = integerMode ? 0.0 : reducerPosition - 1.0;
    const double avgL = (channelL.inAccum + channelL.lastAccum) * 0.5;
    channelL.lastAccum = channelL.inAccum;
    const double avgR = (channelR.inAccum + channelR.lastAccum) * 0.5;
    channelR.lastAccum = channelR.inAccum;

    lfoPhase += lfoStep * lfoRate;
    // A new rate is drawn only as the phase wraps, so the speed holds through a cycle; with
    // randAmount 0 it becomes 1.
    if (lfoPhase > kTwoPi)
    {
        lfoPhase -= kTwoPi;
        lfoRate = static_cast<double>(ditherSeedL) * 6.18e-10 * randAmount + (1.0 - randAmount);
    }
    modDepth = depthTarget * 0.01 + modDepth * 0.99;
    if (bufferCount < targetCount) ++bufferCount;
    if (bufferCount > targetCount) --bufferCount;
    const int32 count = bufferCount;

    // Sine plus 1 spans 0 to 2 and modDepth stays at or below 0.5, which keeps offsets within 0 to
    // count, as readLine needs. At a sine of 0, depth 0.125 and count 8192, the offset is 1024.
    double offsets[kLetters];
    for (int k = 0; k < kLetters; ++k)
        offsets[k] = (std::sin(lfoPhase + static_cast<double>(k) * (kPi / 9.0)) + 1.0) * modDepth *
                     static_cast<double>(count);

    const double sinL = std::sin(std::clamp(avgL * 0.5, -kHalfPi, kHalfPi));
    const double sinR = std::sin(std::clamp(avgR * 0.5, -kHalfPi, kHalfPi));

    // The left channel walks the rows, the right the columns from the right-hand one.
    static constexpr int kRowsL[3][3] = {{A, B, C}, {D, E, F}, {G, H, I}};
    // Each channel has its own lines, and a letter picks a line and its sine phase: the first
    // stage runs at 0, 20 and 40 degrees on the left, at 40, 100 and 160 on the right.
    static constexpr int kRowsR[3][3] = {{C, F, I}, {B, E, H}, {A, D, G}};

    double valuesL[3];
    double valuesR[3];
    for (int k = 0; k < 3; ++k)
    {
        valuesL[k] = std::min(std::max(regenAmount * channelL.feedback[k], -kPi), kPi) + sinL;
        valuesR[k] = std::min(std::max(regenAmount * channelR.feedback[k], -kPi), kPi) + sinR;
    }
    double readsL[3][3];
    double readsR[3][3];
    for (int s = 0; s < 3; ++s)
    {
        if (s > 0)
        {
            mixOn(readsL[s - 1], valuesL);
            mixOn(readsR[s - 1], valuesR);
        }
        stage(channelL, kRowsL[s], valuesL, readsL[s], offsets, count);
        stage(channelR, kRowsR[s], valuesR, readsR[s], offsets, count);
    }

    // Each channel's feedback comes from the other channel's grid.
    const double rawR = readsR[0][2] - 2.0 * (readsR[2][2] + readsR[1][2]);
    // Stored after both grids have run, so these values enter at the next tick.
    channelL.feedback[1] = channelL.feedback[2] = rawR;
    channelL.feedback[0] = (std::fabs(channelL.lastFeedback) + 3.0 * rawR) * 0.25;
    channelL.lastFeedback = channelL.feedback[0];
    const double rawL = readsL[2][0] - 2.0 * (readsL[1][0] + readsL[0][0]);
    channelR.feedback[1] = channelR.feedback[2] = rawL;
    channelR.feedback[0] = (std::fabs(channelR.lastFeedback) + 3.0 * rawL) * 0.25;
    channelR.lastFeedback = channelR.feedback[0];

    // Without feedback, a steady s passes the first stage as s, the mixes make it -3s and then 9s,
    // and the sum of 27s is scaled to 27/32 of s.
    const double xL = std::clamp(((readsL[2][1] + readsL[2][0]) + readsL[2][2]) * 0.03125, -4.0, 4.0);
    const double xR = std::clamp(((readsR[2][1] + readsR[2][0]) + readsR[2][2]) * 0.03125, -4.0, 4.0);
    clipAndShift(channelL, xL);
    clipAndShift(channelR, xR);
    channelL.inAccum = 0.0;
    channelR.inAccum = 0.0;
}

template <typename T> void ZhezzSverk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double lfoStep = std::pow(static_cast<double>(param[kSpeed]), 5.0) * 0.1;
    const double randAmount = std::pow(static_cast<double>(param[kRando]), 3.0) * 0.99;
    // Past 0.5 the taps would reach beyond the lines.
    const double depthTarget = std::min(std::pow(static_cast<double>(param[kDepth]), 2.0) * 0.5, 0.5);
    const double regenAmount = static_cast<double>(param[kRegen]) * 0.0625;

    // The control folds at its middle: 0.25 and 0.75 both give 0.5, the first with a whole-number
    // divider, the second with a fractional step.
    double b = static_cast<double>(param[kPoarkviark]) * 2.0;
    double newStep = 1.0;
    double interpScale = 0.5;
    if (b > 1.0)
    {
        b = 1.0 - (b - 1.0);
        newStep = std::min(std::max(b / scale, 0.0005), 1.0);
        newStep = newStep / (2.0 / std::pow(scale, 0.5 - (scale - 1.0) * 0.0375));
        const double half = newStep * 0.5;
        interpScale = 1.0 - std::pow(half, 1.0 / half);
        integerMode = false;
    }
    else
    {
        const double ratio = std::min(std::max(b / scale, 0.0005), 1.0);
        const double n = static_cast<double>(truncateToInt(1.0 / ratio));
        newStep = 1.0 / n;
        // With a ratio of 0.5, n is 2 and the settled clock reads 0.5, 1, then 1.5, which ticks
        // and resets: n + 1 frames per tick. The scale of 2/3 makes h 0, 1/3 and 2/3 over them.
        interpScale = 1.0 - (n / (n + 1.0)) * newStep;
        integerMode = true;
    }
    step.shift(newStep);

    const double buffer = static_cast<double>(param[kBuffer]);
    // The cube gives fine control over short lines: 0 gives 256, 0.5 gives 4319 and 1 gives 32766,
    // still an index inside kLineLength.
    const int32 targetCount = std::clamp(truncateToInt(buffer * buffer * buffer * 32510.0 + 256.0),
                                         kShortestBuffer, kLongestBuffer);
    outputGain.shift(static_cast<double>(param[kOutput]));
    wetShare.shift(1.0 - std::pow(1.0 - static_cast<double>(param[kDryWet]), 2.0));

    int32 framesLeft = sampleFrames;
    // In the AVX forms where the processor has them, the tick inlined into the frames.
    inWideLanesWherePresent(
        [&]
        {
            // The feedback and the clip memory would keep an undefined sample for ever: it enters
            // as silence.
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& left, double& right)
                {
                    --framesLeft;
                    const double increment = step.at(framesLeft, sampleFrames);
                    const double gain = outputGain.at(framesLeft, sampleFrames);
                    const double wet = wetShare.at(framesLeft, sampleFrames);
                    reducerPosition += increment;
                    channelL.inAccum += (left + channelL.lastIn) * increment;
                    channelL.lastIn = left;
                    channelR.inAccum += (right + channelR.lastIn) * increment;
                    channelR.lastIn = right;
                    // The current frame is already in the accumulators when the tick reads and
                    // clears them.
                    if (reducerPosition > 1.0)
                        tick(lfoStep, randAmount, depthTarget, regenAmount, targetCount);

                    const double h = interpScale * reducerPosition;
                    double outL = interpolated(channelL, h);
                    double outR = interpolated(channelR, h);
                    if (gain != 1.0)
                    {
                        outL *= gain;
                        outR *= gain;
                    }
                    if (wet != 1.0)
                    {
                        // left and right still hold the dry input here.
                        outL = (1.0 - wet) * left + wet * outL;
                        outR = (1.0 - wet) * right + wet * outR;
                    }
                    left = outL;
                    right = outR;
                },
                kSilencingFrame);
        });
}

template void ZhezzSverk::processSamples<float>(float**, float**, int32);
template void ZhezzSverk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ZhezzSverk
