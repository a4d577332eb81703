/*
 * Distorts a smoothed copy of each channel and carries the change back to the input as a filtered
 * difference. One control sets the box lengths, the drive into the curve and the speed of the slow
 * filters together. The taps are worked out once per block and shared by both channels, while each
 * channel keeps its own histories.
 */
#include "TialtNim.h"

#include "SquareSineCommon.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::TialtNim
{
TAVIR_REGISTER_EFFECT(
    TialtNim, saturation::kSaturationCategory, 382, true,
    "TialtNim is a distortion where only the harmonics that don't alias are allowed to distort.",
    "2022-11-21", {"Latest"})

namespace
{
// The newest value in front, the oldest dropped; then the weighted sum over the taps.
template <int N> double pushAndWeigh(double* history, const double* taps, double value)
{
    // Runs from the oldest slot down; the other way round would copy one value into every slot.
    for (int k = N - 1; k > 0; --k) history[k] = history[k - 1];
    history[0] = value;
    double sum = 0.0;
    for (int k = 0; k < N; ++k) sum += taps[k] * history[k];
    return sum;
}
} // namespace

template <typename T> void TialtNim::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double control = static_cast<double>(param[kTialtNim]) + 1.0;
    const double c = control * control;
    // The last tap takes the fraction, so the length changes smoothly and the taps sum to 1: c =
    // 2.25 gives 1, 1, 0.25, 0, 0, each divided by 2.25. At full control c is 4, which fits the
    // five slots.
    for (int k = 0; k < kShortBox; ++k) boxTaps[k] = std::min(1.0, std::max(0.0, c - k)) / std::max(1.0, c);
    for (int k = 0; k < kWideBox; ++k)
        wideBoxTaps[k] = std::min(1.0, std::max(0.0, 2.0 * c - k)) / std::max(1.0, 2.0 * c);
    const double w = c * 0.00052 / overallscale;
    const double gi = static_cast<double>(param[kInput]) * 2.0;
    const double go = static_cast<double>(param[kOutput]) * 2.0;

    const auto channel = [&](Channel& ch, double x, uint32 seed)
    {
        if (gi != 1.0) x = x * gi;
        x = guardDenormal(x, seed);
        const double u = pushAndWeigh<kShortBox>(ch.inputHistory, boxTaps, x);
        const double v = c * pushAndWeigh<kShortBox>(ch.firstBoxHistory, boxTaps, u);
        // Dividing by c undoes the gain on v, so quiet signals keep their level and a larger c
        // only drives the curve harder.
        const double s = saturation::limitedSquareSine(v) / c;
        double r = pushAndWeigh<kWideBox>(ch.differenceHistory, wideBoxTaps, x - s);
        onePoleToward(ch.lowA, r, w);
        // Taking off the slow part, twice, keeps lasting offsets and deep bass in the difference
        // from being subtracted from the input.
        r = r - ch.lowA;
        onePoleToward(ch.lowB, r, w);
        r = r - ch.lowB;
        double y = x - r;
        if (go != 1.0) y = y * go;
        return y;
    };

    // The input gain comes before the guard, so the frame leaves the guard to the steps.
    saturation::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = channel(stateL, sampleL, ditherSeedL);
            sampleR = channel(stateR, sampleR, ditherSeedR);
        },
        kUnguardedFrame);
}

template void TialtNim::processSamples<float>(float**, float**, int32);
template void TialtNim::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TialtNim
