/*
 * The controls are read once per block, then each stereo frame is reduced, given a blend share,
 * held and mixed. The counter and both channels' last values stay in the object, so a hold runs on
 * across block borders.
 */
#include "Mebraesk2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Mebraesk2
{
TAVIR_REGISTER_EFFECT(Mebraesk2, lofi::kLoFiCategory, 301, true,
                      "Mebraesk2 is more efficient, more intense lo-fi hiphop in a plugin.", "2022-11-21",
                      {"Recommended", "Latest"})

template <typename T> void Mebraesk2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double deFreq = static_cast<double>(param[lofi::kDeFreq]);
    // At scale 1 a DeFreq of 0.5 gives 0.125 * 32 = 4 frames; 0 and 1 both capture on every frame.
    const double holdFrames = static_cast<double>(floorToInt(deFreq * deFreq * deFreq * 32.0 * scale));
    // Settings of 0 and 1 give 16 and 65536 levels, so reduce never divides by zero.
    const double levels = static_cast<double>(
        truncateToInt(std::pow(2.0, static_cast<double>(param[lofi::kPoarkViark]) * 12.0 + 4.0)));
    const double w = static_cast<double>(param[lofi::kDryWet]);

    // Companded, truncated towards zero onto the levels, and expanded.
    auto reduce = [&](double x)
    { return lofi::expand256(std::trunc(lofi::compand255(x) * levels) / levels); };
    // At most 0.618 of the new held value enters a frame, less when the input moves fast.
    auto blend = [&](Channel& c, double x, double y)
    {
        // At scale 1 a distance of 0.2 leaves a share of 0.418; from 0.618 up the clamp keeps it
        // at zero instead of negative.
        const double e = std::max(0.0, 0.6180339887498949 - std::fabs(y - c.lastSample) * scale);
        c.lastSample = x;
        return e;
    };
    auto output = [&](Channel& c, double x, double e)
    {
        // Only the first frame after a capture is softened: from the next one on, both terms are
        // the same held value and the share has no effect.
        double z = (1.0 - e) * c.lastHoldOut + e * c.heldSample;
        c.lastHoldOut = c.heldSample;
        if (w != 1.0) z = z * w + (1.0 - w) * x;
        return z;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         const double yL = reduce(left);
                         const double yR = reduce(right);
                         const double eL = blend(channelL, left, yL);
                         const double eR = blend(channelR, right, yR);
                         // One counter serves both channels, so they capture on the same frame.
                         if (holdCounter < 1.0)
                         {
                             channelL.heldSample = yL;
                             channelR.heldSample = yR;
                             holdCounter = holdFrames;
                         }
                         holdCounter -= 1.0;
                         left = output(channelL, left, eL);
                         right = output(channelR, right, eR);
                     });
}

template void Mebraesk2::processSamples<float>(float**, float**, int32);
template void Mebraesk2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Mebraesk2
