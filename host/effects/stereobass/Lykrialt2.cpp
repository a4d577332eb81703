/*
 * Adds a mid and side balance to the band-filtered frame: block-wide gains come first, then each
 * frame's side is driven through a clamped sine, its mid is scaled, and both join the band terms
 * before the shared arcsine step.
 */
#include "Lykrialt2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Lykrialt2
{
TAVIR_REGISTER_EFFECT(Lykrialt2, stereobass::kStereoCategory, 386, false,
                      "Lykrialt2 is a revisit of Lykrialt, to make the stereo widening more extreme.",
                      "2022-11-21", {})

namespace
{
}

template <typename T> void Lykrialt2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double center = static_cast<double>(param[kCenter]);
    const double space = static_cast<double>(param[kSpace]);
    bands.design(sampleRate, center, space, static_cast<double>(param[kQ]));
    const double centerGain = 2.0 * std::pow(center, 2.0);
    const double spaceGain = 2.0 * std::pow(space, 2.0);
    const double level = static_cast<double>(param[kLevel]);
    const double wet = static_cast<double>(param[kDryWet]);
    const double width = 2.0 * space;
    double g = 2.0 * center;
    // Past unity width the mid gives way as the side grows: center 0.5 with space 1 gives 1 / 2 =
    // 0.5. The cap below then keeps the mid from being boosted.
    if (width > 1.0) g = g / width;
    const double midGain = std::min(1.0, g);

    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const stereobass::SineBands s =
                stereobass::lykrialtSineBands(bands, left, right, spaceGain, centerGain);
            // Width acts before and after the sine, so at width 2 a side of 0.1 becomes about 0.4.
            // The clamp stops the sine from folding back past a quarter turn.
            const double sw =
                std::sin(std::clamp(s.side * width, -kHalfPiEightPlaces, kHalfPiEightPlaces)) * width;
            const double mm = s.mid * midGain;
            // sw, like sideAdd, has opposite signs left and right and cancels in their sum.
            double wetL =
                (3.0 * s.t.l7 + s.t.l3) * spaceGain + (s.midAdd + s.sideAdd) * 0.5 + (sw + mm) * 0.5;
            double wetR =
                (3.0 * s.t.r7 + s.t.r3) * spaceGain + (s.midAdd - s.sideAdd) * 0.5 + (mm - sw) * 0.5;
            stereobass::lykrialtArcsineOut(bands, wetL, wetR, level, wet, left, right);
        });
}

template void Lykrialt2::processSamples<float>(float**, float**, int32);
template void Lykrialt2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lykrialt2
