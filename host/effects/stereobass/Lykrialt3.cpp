#include "Lykrialt3.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Lykrialt3
{
TAVIR_REGISTER_EFFECT(Lykrialt3, stereobass::kStereoCategory, 385, false,
                      "Lykrialt3 is Lykrialt2, with a Nonlin control to analogify the filters.", "2024-05-19",
                      {"Basic", "Recommended", "Latest"})

template <typename T> void Lykrialt3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double center = static_cast<double>(param[kCenter]);
    const double space = static_cast<double>(param[kSpace]);
    bands.design(sampleRate, center, space, static_cast<double>(param[kQ]));
    const double centerGain = 2.0 * std::pow(center, 2.0);
    const double spaceGain = 2.0 * std::pow(space, 2.0);
    const double width = 2.0 * space;
    const double sideGain = width > 1.0 ? width * width : width;
    const double midGain = std::min(1.0, width > 1.0 ? 2.0 * center / width : 2.0 * center);
    const double nonlin = static_cast<double>(param[kNonlin]);
    const double nl = nonlin * nonlin;
    const double level = static_cast<double>(param[kLevel]);
    const double wet = static_cast<double>(param[kDryWet]);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const double dryL = left;
                                     const double dryR = right;
                                     const double mid = dryR + dryL;
                                     const double side = dryL - dryR;
                                     const stereobass::LykrialtTaps t = stereobass::lykrialtNonlinearBands(
                                         bands, mid, side, dryL - mid * 0.5, dryR - mid * 0.5, nl);
                                     const double sideAdd = stereobass::lykrialtSideAdd(t, side, spaceGain);
                                     const double midAdd = stereobass::lykrialtMidAdd(t, centerGain);
                                     const double sideTerm = side * sideGain;
                                     const double midTerm = mid * midGain;
                                     double wetL = (3.0 * t.l7 + t.l3) * spaceGain +
                                                   (midAdd + sideAdd) * 0.5 + (sideTerm + midTerm) * 0.5;
                                     double wetR = (3.0 * t.r7 + t.r3) * spaceGain +
                                                   (midAdd - sideAdd) * 0.5 + (midTerm - sideTerm) * 0.5;
                                     bands.clearIfNonFinite(wetL, wetR);
                                     if (level < 1.0)
                                     {
                                         wetL *= level;
                                         wetR *= level;
                                     }
                                     left = stereobass::dryWetBlend(dryL, wetL, wet);
                                     right = stereobass::dryWetBlend(dryR, wetR, wet);
                                 });
}

template void Lykrialt3::processSamples<float>(float**, float**, int32);
template void Lykrialt3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lykrialt3
