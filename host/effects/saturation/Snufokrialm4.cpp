#include "Snufokrialm4.h"

#include "SquareSineCommon.h"
#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WordLengthReducers.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace taviromnivar::Snufokrialm4
{
TAVIR_REGISTER_EFFECT(Snufokrialm4, saturation::kSaturationCategory, 384, true,
                      "Snufokrialm4 is a final output stage for targeting dynamic range.", "2023-04-12",
                      {"Latest"})

namespace
{
constexpr double kDecay = 0.0002597;
constexpr double kStageCoefficient = 0.00013338668800853674;
constexpr double kLevelRate = 0.0009;
constexpr double kGolden = 0.6180339887498949;
constexpr double kGoldenRest = 0.3819660112501051;
constexpr double kClipHold = 0.7865;
constexpr double kClipPass = 0.2135;
constexpr double kExpected[10] = {0, 301, 176, 125, 97, 79, 67, 58, 51, 46};

// The index of a candidate's leading digit: 1 to 9, or 10 for zero and negatives. A whole
// number in the integer division's range takes the digit from there (the digit its tenths
// give), and one of zero or less its 10 without the five lifts.
int leadingDigitIndex(double candidate)
{
    if (takesWholeLeadingDigit(candidate)) return wholeLeadingDigit(candidate);
    if (candidate <= 0.0) return 10;
    return leadingDigitIndexByTenths(candidate);
}

// How far the tallies would stand from the expected shares with this digit added.
double digitScore(const double* counts, int index)
{
    if (index == 10) return 0.0;
    double score = 0.0;
    for (int k = 1; k <= 9; ++k) score += kExpected[k] - (counts[k] + (k == index ? 1.0 : 0.0));
    return score;
}

// One sample to the word length: the candidate that keeps the leading digits nearest
// their expected shares, the error fed back into the next sample.
double quantise(double clipped, double unclipped, double scale, double* counts, double& noiseShaping)
{
    const double X = (clipped - noiseShaping) * scale;
    const double low = std::floor(X);
    const double high = std::ceil(X);
    // Only finite candidates are tallied; the digit search never ends on an infinity.
    const int lowIndex = std::isfinite(low) ? leadingDigitIndex(low) : 10;
    const int highIndex = std::isfinite(high) ? leadingDigitIndex(high) : 10;
    const bool takeLow = digitScore(counts, highIndex) > digitScore(counts, lowIndex);
    counts[takeLow ? lowIndex : highIndex] += 1.0;
    counts[10] *= 0.5;
    const double q = (takeLow ? low : high) / scale;
    noiseShaping = q - unclipped + noiseShaping;
    return q;
}

// The soft clip against the ceiling, with the previous frame's value as its partner.
double clipAgainst(double y, double last, double ceiling)
{
    if (last >= ceiling) last = ceiling > y ? y * kClipPass + ceiling * kClipHold : ceiling;
    if (last <= -ceiling) last = y > -ceiling ? y * kClipPass - ceiling * kClipHold : -ceiling;
    if (y > ceiling) y = ceiling > last ? last * kClipPass + ceiling * kClipHold : ceiling;
    if (y < -ceiling) y = last > -ceiling ? last * kClipPass - ceiling * kClipHold : -ceiling;
    return y;
}
} // namespace

template <typename T> void Snufokrialm4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double decay = 1.0 - kDecay / overallscale;
    double targetGain = saturation::dbToGain(static_cast<double>(param[kLTarget]) * 24.0 - 28.0 + 17.0);
    if (targetGain == 0.0) targetGain = 1.0;
    const int depth = modeIndex(param[kBtDepth], 2.999);
    const double stageCoeff = kStageCoefficient / overallscale;
    const double stageKeep = 1.0 - stageCoeff;
    const double slewKeep = 0.718 - overallscale * 0.05;
    const double slewMix = 1.0 - slewKeep;
    const double ceiling = std::pow(10.0, -0.0058888);
    const bool fullPrecision = depth >= 2 || depth < 0;
    const double wordScale = depth == 1 ? 8388608.0 : 32768.0;

    // The shape in three steps, so that the two channels' cascades run side by side: the
    // sine term and the square sine, the cascades on both, then the rest.
    const auto shapeIn = [&](Channel& c, double sample, double& s)
    {
        const double x = sample / targetGain;
        c.level = c.level * decay;
        s = std::sin((x + x) * x * c.level);

        const double sat = saturation::limitedSquareSine(x);
        if (x > sat) c.level = (x - sat) * kLevelRate + c.level;
        if (-sat > x) c.level = (x + sat) * kLevelRate + c.level;
        return sat;
    };

    // The cascades of a chunk's frames: stage i takes frame n at turn n + i, so the stages
    // of a turn work on different frames and run together, each stage taking the frames
    // in order and each frame the stages in order. Each frame's total adds up its stages
    // in order.
    const auto cascadeTotals = [&](StereoPair* r, StereoPair* total, int32 count)
    {
        StereoPair stage[kStages];
        for (int i = 0; i < kStages; ++i) stage[i] = cascade[i];
        for (int32 n = 0; n < count; ++n) total[n] = StereoPair{};
        staggeredTurns(kStages, count,
                       [&](int32 first, int32 last, int32 turn)
                       {
                           for (int32 i = first; i <= last; ++i)
                           {
                               const int32 n = turn - i;
                               stage[i] = stage[i] * stageKeep + r[n] * stageCoeff;
                               r[n] = r[n] - stage[i];
                               total[n] += stage[i];
                           }
                       });
        for (int i = 0; i < kStages; ++i) cascade[i] = stage[i];
    };

    const auto shapeOut = [&](Channel& c, double sat, double s, double total)
    {
        double y = sat - (std::fabs(s) * total - s * kGolden);

        if (y < 0.0) y = y * kGoldenRest - std::sin(-y) * kGolden;

        y = y * targetGain;
        const double oldSlew = c.slew;
        const double newSlew = y - c.lastOut;
        c.lastOut = y;
        c.slew = newSlew;
        return y - (newSlew - (newSlew * slewKeep + oldSlew * slewMix));
    };

    const auto clip = [&](Channel& c, double y)
    {
        const double clipped = clipAgainst(y, c.lastSample, ceiling);
        c.lastSample = y;
        return clipped;
    };

    const auto limit = [ceiling](double value) { return std::max(-ceiling, std::min(ceiling, value)); };

    // The sine terms and square sines of a chunk first, then the cascades on all of its
    // frames, then the rest frame by frame.
    const auto steps =
        [&](double* left, double* right, int32 count, const uint32* seedsL, const uint32* seedsR)
    {
        double satL[kFrameChunk];
        double satR[kFrameChunk];
        double sL[kFrameChunk];
        double sR[kFrameChunk];
        StereoPair r[kFrameChunk];
        StereoPair total[kFrameChunk];
        for (int32 n = 0; n < count; ++n)
        {
            satL[n] = shapeIn(stateL, left[n], sL[n]);
            satR[n] = shapeIn(stateR, right[n], sR[n]);
            r[n] = pairOf(satL[n], satR[n]);
        }
        cascadeTotals(r, total, count);
        for (int32 n = 0; n < count; ++n)
        {
            const double shapedL = shapeOut(stateL, satL[n], sL[n], total[n][0]);
            const double shapedR = shapeOut(stateR, satR[n], sR[n], total[n][1]);
            double sampleL = clip(stateL, shapedL);
            double sampleR = clip(stateR, shapedR);
            if (!fullPrecision)
            {
                sampleL = quantise(sampleL, shapedL, wordScale, stateL.digitCounts, stateL.noiseShaping);
                sampleR = quantise(sampleR, shapedR, wordScale, stateR.digitCounts, stateR.noiseShaping);
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                // The limit follows the dither, so the dither is made here from the seeds
                // of this frame's step, which the frame then takes.
                sampleL = static_cast<double>(ditherToFloatKeepingSeed(sampleL, xorshift32(seedsL[n])));
                sampleR = static_cast<double>(ditherToFloatKeepingSeed(sampleR, xorshift32(seedsR[n])));
            }
            left[n] = limit(sampleL);
            right[n] = limit(sampleR);
        }
    };

    // The word-length modes put their own rounding in place of the dither, and the
    // seeds wait while they run.
    const saturation::FrameStyle style = fullPrecision ? kUnditheredFrame : kGuardOnlyFrame;
    processFrameChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, steps, style);
}

template void Snufokrialm4::processSamples<float>(float**, float**, int32);
template void Snufokrialm4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Snufokrialm4
