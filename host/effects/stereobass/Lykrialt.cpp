#include "Lykrialt.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Lykrialt
{
TAVIR_REGISTER_EFFECT(Lykrialt, stereobass::kStereoCategory, 387, false,
                      "Lykrialt is a psychoacoustic stereo processor.", "2022-11-21", {"Recommended"})

template <typename T> void Lykrialt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double center = static_cast<double>(param[kCenter]);
    const double space = static_cast<double>(param[kSpace]);
    bands.design(sampleRate, center, space, static_cast<double>(param[kQ]));
    const double centerGain = 2.0 * std::pow(center, 2.0);
    const double spaceGain = 2.0 * std::pow(space, 2.0);
    const double level = static_cast<double>(param[kLevel]);
    const double wet = static_cast<double>(param[kDryWet]);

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
            double wetL = (3.0 * t.l7 + t.l3) * spaceGain + (sideAdd + midAdd) * 0.5 + l;
            double wetR = (3.0 * t.r7 + t.r3) * spaceGain + (midAdd - sideAdd) * 0.5 + r;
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

template void Lykrialt::processSamples<float>(float**, float**, int32);
template void Lykrialt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lykrialt
