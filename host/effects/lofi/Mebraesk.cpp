#include "Mebraesk.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Mebraesk
{
TAVIR_REGISTER_EFFECT(Mebraesk, lofi::kLoFiCategory, 304, true,
                      "Mebraesk is 12 bit (and under) lo-fi hiphop in a plugin.", "2022-11-21", {})

template <typename T> void Mebraesk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // From 0.618 captures per sample down to 3528 captures per second at any rate.
    const double freqMin = 0.08 / overallScale(sampleRate);
    const double slower = 1.0 - static_cast<double>(param[lofi::kDeFreq]);
    freqGlide.shift(slower * slower * slower * (0.6180339887498949 - freqMin) + freqMin);
    // From the 12-bit step 2^-12 upwards.
    const double coarser = static_cast<double>(param[lofi::kPoarkViark]) * 0.6180339887498949;
    rezGlide.shift(coarser * coarser * coarser + 0.000244140625);
    const double w = static_cast<double>(param[lofi::kDryWet]);

    auto channel = [&](Channel& c, double x, double freq, double step)
    {
        const double y = lofi::expand256(lofi::gridAwayFromZero(lofi::compand255(x), step) * (1.0 - step));
        // Sample and hold: a capture leans on the previous dry input by the overshoot and
        // crossfades the old and the new held value by the same share.
        double out = c.heldSample;
        c.holdPhase += freq;
        if (c.holdPhase > 1.0)
        {
            c.holdPhase -= 1.0;
            const double f = c.holdPhase;
            const double held = (1.0 - f) * y + f * c.lastSample;
            out = c.heldSample * f + held * (1.0 - f);
            c.heldSample = held;
        }
        c.lastSample = x;
        // The jumps of the held signal, softened by their size.
        const double r = std::min(0.5, std::fabs(out - c.lastHoldOut) * freq);
        double z = (1.0 - r) * c.lastHoldOut + r * out;
        c.lastHoldOut = out;
        if (w != 1.0) z = z * w + (1.0 - w) * x;
        return z;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right, int32 framesLeft)
                     {
                         const double freq = freqGlide.at(framesLeft, sampleFrames);
                         const double step = rezGlide.at(framesLeft, sampleFrames);
                         left = channel(channelL, left, freq, step);
                         right = channel(channelR, right, freq, step);
                     });
}

template void Mebraesk::processSamples<float>(float**, float**, int32);
template void Mebraesk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Mebraesk
