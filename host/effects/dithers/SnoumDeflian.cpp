#include "SnoumDeflian.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::SnoumDeflian
{
TAVIR_REGISTER_EFFECT(
    SnoumDeflian, dithers::kNoiseCategory, 321, true,
    "SnoumDeflian is an alternative method for producing bassier noise directly. Sound design "
    "stuff.",
    "2022-11-21", {"Latest"})

// The walk replaces entries below tableLength (tableLength itself only at a seed of all
// ones), so the entry at tableLength - 1 leaves it here: it takes its share of the sum with
// it and waits at the mean for the reservoir to grow again. Scaled down by (1 - 1 / length)
// instead, the sum and the entry left out kept what the entries that left held beyond that
// share, an offset the shorter walk never replaced: Freq from 0.518 to 0.048 left 0.07 to
// 0.14 of full scale for good, where 0.048 held gives 0.001.
void SnoumDeflian::shrinkByOne()
{
    for (const int32 leaving : {tableLength, tableLength - 1})
    {
        noiseSumL -= noiseTableL[leaving] - 0.5;
        noiseSumR -= noiseTableR[leaving] - 0.5;
        noiseTableL[leaving] = 0.5;
        noiseTableR[leaving] = 0.5;
    }
    --tableLength;
}

template <typename T> void SnoumDeflian::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double freq = static_cast<double>(param[kFreq]);
    // A typed "Freq" above 1 would reach past the reservoir and the smoothing stages:
    // both stay within what the effect holds.
    const int32 target = std::clamp(truncateToInt(std::pow(freq, 3.0) * 8192.0), 2, kLongestTable);
    const double targetScale = std::sqrt(static_cast<double>(target)) * (1.0 / static_cast<double>(target));
    double scale = targetScale;
    const double width = std::pow(freq, 2.0) * 8.0 + 2.0;
    const double p = freq * 9.0 + 1.0;
    const double whole = std::floor(p);
    const double fraction = p - whole;
    const int stages = std::clamp(truncateToInt(whole + 1.0), 2, kMostStages);
    const int taps = std::min(dithers::staircase(width, smoothingCoefficients, 11), kMostTaps);
    for (int t = 0; t < taps; ++t) smoothingCoefficients[t] /= inlineFmax(width, 1.0);
    const double darkGain = static_cast<double>(param[kDark]);
    const double outGain = static_cast<double>(param[kOutput]) * 0.5;
    const double wet = static_cast<double>(param[kDryWet]);

    const auto replace = [&](double* table, double& sum, double& lastRandom, double random)
    {
        const int32 index =
            std::clamp(truncateToInt(static_cast<double>(tableLength) * random), 0, tableLength);
        sum -= table[index];
        table[index] = lastRandom;
        sum += lastRandom;
        lastRandom = random;
        return (sum - 0.5) * scale;
    };
    const auto smooth = [&](double(*state)[kMostStages], double raw, double input)
    {
        double x = raw;
        double previous = raw;
        for (int s = 0; s < stages; ++s)
        {
            // The weighted sum over the history as it will stand, x in front, taken before
            // the history moves: reading it back straight after the move would wait for it.
            double out = 0.0;
            for (int t = 0; t < taps; ++t) out += smoothingCoefficients[t] * (t == 0 ? x : state[t - 1][s]);
            for (int t = taps; t >= 0; --t) state[t + 1][s] = state[t][s];
            state[0][s] = x;
            previous = x;
            x = out;
        }
        double result = (1.0 - fraction) * previous + fraction * x;
        if (darkGain != 1.0) result = (1.0 - darkGain) * raw + result * darkGain;
        if (outGain != 1.0) result *= outGain;
        if (wet != 1.0) result = (1.0 - wet) * input + result * wet;
        return result;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (target < tableLength) [[unlikely]]
                shrinkByOne();
            if (target > tableLength) ++tableLength;
            // The scale is the target's, so the walk fades in as the reservoir grows. While
            // it shrinks, the sum holds the deviation of the entries still to leave (about
            // the root of the length over 12), which the target's larger scale would bring
            // out at once: from the longest reservoir to the shortest, some 30 dB above
            // either setting. There the scale is the reservoir's own until it is down.
            scale = tableLength > target ? 1.0 / std::sqrt(static_cast<double>(tableLength)) : targetScale;
            const double rawL = replace(noiseTableL, noiseSumL, lastRandomL, dithers::fraction(ditherSeedL));
            const double rawR = replace(noiseTableR, noiseSumR, lastRandomR, dithers::fraction(ditherSeedR));
            sampleL = smooth(smoothingStateL, rawL, sampleL);
            sampleR = smooth(smoothingStateR, rawR, sampleR);
        },
        kSilencingFrame);
}

template void SnoumDeflian::processSamples<float>(float**, float**, int32);
template void SnoumDeflian::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SnoumDeflian
