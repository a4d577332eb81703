#include "LoagrirvNW.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::LoagrirvNW
{
TAVIR_REGISTER_EFFECT(LoagrirvNW, stereobass::kStereoCategory, 390, false,
                      "LoagrirvNW is an aggressive stereo widener.", "2022-11-21", {"Latest"})

namespace
{
constexpr double kFourOverPi = 1.273239544735162;

// Keeps the sign, lifts small values and reaches ±1 from a magnitude of 1 on.
double sineStage(double s)
{
    const double y = std::sin(std::min(kHalfPiEightPlaces, std::fabs(s) * kHalfPiEightPlaces));
    if (s > 0.0) return y;
    if (s < 0.0) return -y;
    return 0.0;
}
} // namespace

template <typename T> void LoagrirvNW::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The stage count follows "Wide" within its range; a value beyond it must not
    // turn the stage loop into a practically endless one.
    const double widen = unitRange(param[kWide]) * 2.4;
    const double thick = 1.0 - 1.0 / (widen / 7.0 + 1.0);
    const double thickKeep = 1.0 - thick;
    const double bass = static_cast<double>(param[kMonoBs]);
    const double bassRate = bass * bass * bass / overallScale(sampleRate);
    const double squish = static_cast<double>(param[kCSquish]);
    const double squishKeep = 1.0 - squish;
    // At the defaults (all three at 0) the stage's, the bump's and the squish's weights
    // are +0, each on a finite term (the sines and the cosine take arguments clamped to
    // a quarter turn, a non-number clamped to the quarter turn itself, and the bump's
    // 1 - c is not below 0, the squish's sine neither): each term is then +0 where a zero
    // is weighted and +-0 otherwise, and adding it leaves the other term as it is, a -0
    // side (whose stage is +0) becoming +0. So each block that knows a weight is +0 adds
    // +0 in place of the term and leaves out its library call.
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
            side = (1.0 - count) * side + (staged ? count * sineStage(side) : 0.0);
            const auto bumpOf = [&](double c) { return (1.0 - c) * kPi * thick; };
            const double bump =
                thickened
                    ? bumpOf(std::cos(std::min(kHalfPiEightPlaces, std::fabs(side) * kHalfPiEightPlaces)))
                    : 0.0;
            side = side > 0.0 ? thickKeep * side + bump : thickKeep * side - bump;
            // Below 44.1 kHz the coefficient could pass 1 (and past 2 the recursion
            // would grow without bound); it is held at 1, following the side.
            double amount =
                std::clamp(0.666666666666666 - (1.0 - std::fabs(side)) * 0.33333333333333, 0.0, 1.0);
            amount = std::min(amount * bassRate, 1.0);
            onePoleToward(sideLowState, side, amount);
            stereobass::clearNonFinite(sideLowState);
            side = side - sideLowState;
            const double q = squished ? std::sin(std::min(kHalfPiEightPlaces, std::fabs(mid) / kFourOverPi)) *
                                            kFourOverPi * squish
                                      : 0.0;
            mid = mid > 0.0 ? squishKeep * mid + q : squishKeep * mid - q;
            left = (side + mid) * 0.5;
            right = (mid - side) * 0.5;
        });
}

template void LoagrirvNW::processSamples<float>(float**, float**, int32);
template void LoagrirvNW::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LoagrirvNW
