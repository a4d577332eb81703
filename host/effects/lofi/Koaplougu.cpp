/*
 * Each frame moves on to the next accumulator, adds the randomly scaled input to it, then
 * high-passes and clips the sum of all three and blends it with the dry input. The slot index is
 * shared, so both channels fill the same slot. Random gains come from each channel's dither seed
 * and advance it.
 */
#include "Koaplougu.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/OxideHead.h"
#include "host/effects/shared/TapeStages.h"

#include <cmath>

namespace taviromnivar::Koaplougu
{
TAVIR_REGISTER_EFFECT(Koaplougu, lofi::kLoFiCategory, 314, true, "Koaplougu fattens and dirties up beats.",
                      "2022-11-21", {"Latest"})

namespace
{
// The mean of six successive values of the seed's generator, each read as 0..1: a gain
// with a bell-shaped spread around 0.5. The seed is left five steps on.
double randomGain(uint32& seed)
{
    double sum = seedToUnit(seed);
    for (int i = 0; i < 5; ++i)
    {
        seed = xorshift32(seed);
        sum += seedToUnit(seed);
    }
    return sum / 6.0;
}
} // namespace

template <typename T> void Koaplougu::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double wreckAmount = std::pow(static_cast<double>(param[kWreck]), 2.0);
    const double iirAmount = 1.4e-6 / scale;
    const double cubicLeak = 0.01 / scale;
    // Wreck at 0.5 gives a wreckAmount of 0.25, hence 0.875 here and a dry share of 0.75.
    const double clipTrim = 1.0 - wreckAmount * 0.5;
    const double dryAmount = 1.0 - wreckAmount;

    auto integrate = [&](Channel& c, double x, uint32& seed)
    {
        double& accum = c.accum[accumSlot - 1];
        const double a = randomGain(seed) * wreckAmount * x + accum;
        // The loss grows with the cube: at scale 1, 1.0 becomes 0.99 and 2.0 becomes 1.92.
        accum = a - a * a * a * cubicLeak;
    };
    auto output = [&](Channel& c, double x)
    {
        const double s = (c.accum[0] + c.accum[1]) + c.accum[2];
        const double highs = onePoleCascadeHighpass(c.hipass, s, iirAmount);
        return dryAmount * x + sineClip(highs * clipTrim) * wreckAmount;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            ++accumSlot;
            // Slots count from 1 and 4 wraps to 1, which keeps accumSlot - 1 inside accum.
            if (accumSlot < 1 || accumSlot > 3) accumSlot = 1;
            integrate(channelL, left, ditherSeedL);
            integrate(channelR, right, ditherSeedR);
            left = output(channelL, left);
            right = output(channelR, right);
        },
        kSilencingFrame);
}

// The template body is in this file, so callers elsewhere link against these two instances.
template void Koaplougu::processSamples<float>(float**, float**, int32);
template void Koaplougu::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Koaplougu
