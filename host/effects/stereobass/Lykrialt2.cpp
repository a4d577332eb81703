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
    if (width > 1.0) g = g / width;
    const double midGain = std::min(1.0, g);

    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const double dryL = left;
            const double dryR = right;
            const double l = std::sin(dryL);
            const double r = std::sin(dryR);
            const double mid = r + l;
            const double side = l - r;
            const stereobass::LykrialtTaps t =
                stereobass::lykrialtBands(bands, mid, side, l - mid * 0.5, r - mid * 0.5);
            const double sideAdd = stereobass::lykrialtSideAdd(t, side, spaceGain);
            const double midAdd = stereobass::lykrialtMidAdd(t, centerGain);
            const double sw =
                std::sin(std::clamp(side * width, -kHalfPiEightPlaces, kHalfPiEightPlaces)) * width;
            const double mm = mid * midGain;
            double wetL = (3.0 * t.l7 + t.l3) * spaceGain + (midAdd + sideAdd) * 0.5 + (sw + mm) * 0.5;
            double wetR = (3.0 * t.r7 + t.r3) * spaceGain + (midAdd - sideAdd) * 0.5 + (mm - sw) * 0.5;
            bands.clearIfNonFinite(wetL, wetR);
            if (level < 1.0)
            {
                wetL *= level;
                wetR *= level;
            }
            wetL = std::asin(std::clamp(wetL, -1.0, 1.0));
            wetR = std::asin(std::clamp(wetR, -1.0, 1.0));
            if (wet < 1.0)
            {
                wetL = (1.0 - wet) * dryL + wetL * wet;
                wetR = (1.0 - wet) * dryR + wetR * wet;
            }
            left = wetL;
            right = wetR;
        });
}

template void Lykrialt2::processSamples<float>(float**, float**, int32);
template void Lykrialt2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lykrialt2
