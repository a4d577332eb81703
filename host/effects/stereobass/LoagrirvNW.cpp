#include "LoagrirvNW.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::LoagrirvNW
{
TAVIR_REGISTER_EFFECT(LoagrirvNW, stereobass::kStereoCategory, 390, false,
                      "LoagrirvNW is an aggressive stereo widener.", "2022-11-21", {"Latest"})

template <typename T> void LoagrirvNW::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The stage count follows "Wide" within its range; a value beyond it must not
    // turn the stage loop into a practically endless one.
    const double widen = unitRange(param[kWide]) * 2.4;
    const double thick = 1.0 - 1.0 / (widen / 7.0 + 1.0);
    const double thickKeep = 1.0 - thick;
    const double bass = static_cast<double>(param[kMonoBs]);
    const double bassRate = bass * bass * bass / overallScale(sampleRate);
    // With "MonoBs" moved to 0 the side low-pass stops where it is; held, it would take
    // an offset off the side for ever. It lets go instead (StoppedMemory.h); held at 0 from
    // the start it never leaves 0.
    const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(bassRate, sampleRate);
    const double squish = static_cast<double>(param[kCSquish]);
    const double squishKeep = 1.0 - squish;
    // At the defaults the three weights are +0, and their terms are left out.
    const bool staged = drivenAt(widen);
    const bool thickened = drivenAt(thick);
    const bool squished = drivenAt(squish);

    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            double mid = left + right;
            double side = left - right;
            double count = widen;
            while (count > 1.0)
            {
                side = sineStage(side);
                count -= 1.0;
            }
            side = partialStage(side, count, staged);
            const double bump = thickBump(side, thick, thickened);
            side = side > 0.0 ? thickKeep * side + bump : thickKeep * side - bump;
            // Below 44.1 kHz the coefficient could pass 1 (and past 2 the recursion
            // would grow without bound); it is held at 1, following the side.
            double amount =
                std::clamp(0.666666666666666 - (1.0 - std::fabs(side)) * 0.33333333333333, 0.0, 1.0);
            amount = std::min(amount * bassRate, 1.0);
            stepOrRelease(sideLowState, side, amount, release);
            stereobass::clearNonFinite(sideLowState);
            side = side - sideLowState;
            const double q = squishTerm(mid, squish, squished);
            mid = mid > 0.0 ? squishKeep * mid + q : squishKeep * mid - q;
            left = (side + mid) * 0.5;
            right = (mid - side) * 0.5;
        });
}

template void LoagrirvNW::processSamples<float>(float**, float**, int32);
template void LoagrirvNW::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LoagrirvNW
