#include "PoarkFylt.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::PoarkFylt
{
TAVIR_REGISTER_EFFECT(PoarkFylt, lofi::kLoFiCategory, 297, true,
                      "PoarkFylt gives you retro sampley textures!", "2025-08-09", {"Recommended", "Latest"})

template <typename T> void PoarkFylt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    poarkViarkGlide.shift(static_cast<double>(param[kPoarkViark]) * 2.0);
    invWetGlide.shift(static_cast<double>(param[kInvWet]) * 2.0);
    double e = static_cast<double>(param[kPoarkFylt]) * 2.0;
    const bool fractional = e > 1.0;
    if (fractional) e = 2.0 - e;
    const double f = std::clamp(std::pow(e, 3.0), 0.0005, 1.0);
    double splineScale = 0.0;
    if (fractional)
    {
        poarkFyltGlide.shift(f);
        splineScale = 1.0 - std::pow(f * 0.5, 1.0 / (f * 0.5));
    }
    else
    {
        const double n = static_cast<double>(truncateToInt(1.0 / f));
        poarkFyltGlide.shift(1.0 / n);
        splineScale = 1.0 - n / (n + 1.0) * (1.0 / n);
    }

    // The mean of this hold's sum and the last one's becomes the newest grid point.
    auto capture = [](Channel& c, const lofi::PowerGrid& grid)
    {
        const double mean = (c.holdSum + c.prevHoldSum) * 0.5;
        c.prevHoldSum = c.holdSum;
        c.points.push(grid(mean));
        c.holdSum = 0.0;
    };
    // A quarter of the spline, summed with the previous frame's, against the dry input.
    auto play = [&](Channel& c, double in, double wetGain, double dryGain)
    {
        const double spline = 0.125 * c.points.at(splineScale * holdPhase);
        const double out = (spline + c.prevSpline) * wetGain + dryGain * in;
        c.prevSpline = spline;
        return out;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right, int32 framesLeft)
                     {
                         const double increment = poarkFyltGlide.at(framesLeft, sampleFrames);
                         const double z = poarkViarkGlide.at(framesLeft, sampleFrames) - 1.0;
                         const double w = invWetGlide.at(framesLeft, sampleFrames) - 1.0;
                         const double wetGain = std::clamp(w, -1.0, 1.0);
                         const double dryGain = std::clamp(1.0 - w, 0.0, 1.0);
                         holdPhase += increment;
                         channelL.holdSum += increment * left;
                         channelR.holdSum += increment * right;
                         if (holdPhase > 1.0)
                         {
                             holdPhase = fractional ? holdPhase - 1.0 : 0.0;
                             const lofi::PowerGrid grid(z);
                             capture(channelL, grid);
                             capture(channelR, grid);
                         }
                         left = play(channelL, left, wetGain, dryGain);
                         right = play(channelR, right, wetGain, dryGain);
                     });
}

template void PoarkFylt::processSamples<float>(float**, float**, int32);
template void PoarkFylt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkFylt
