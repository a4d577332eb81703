/*
 * Redesigns the band filters and derives the gains once per block, then takes each frame through
 * the shared sine and band step, sums a wet pair from its results and passes that to the shared
 * arcsine step.
 */
#include "Lykrialt.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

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
    // Twice the square: 0.5 gives 0.5 and 1 gives 2, while the default 0 gives 0.
    const double centerGain = 2.0 * std::pow(center, 2.0);
    const double spaceGain = 2.0 * std::pow(space, 2.0);
    const double level = static_cast<double>(param[kLevel]);
    const double wet = static_cast<double>(param[kDryWet]);

    inWideLanesWherePresent(
        [&]
        {
            stereobass::processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& left, double& right)
                {
                    const stereobass::SineBands s =
                        stereobass::lykrialtSineBands(bands, left, right, spaceGain, centerGain);
                    // sideAdd enters the two channels with opposite signs, so it cancels in wetL +
                    // wetR.
                    double wetL = (3.0 * s.t.l7 + s.t.l3) * spaceGain + (s.sideAdd + s.midAdd) * 0.5 + s.l;
                    double wetR = (3.0 * s.t.r7 + s.t.r3) * spaceGain + (s.midAdd - s.sideAdd) * 0.5 + s.r;
                    stereobass::lykrialtArcsineOut(bands, wetL, wetR, level, wet, left, right);
                });
        });
}

// The template's body is in this file, so both sample types are instantiated here.
template void Lykrialt::processSamples<float>(float**, float**, int32);
template void Lykrialt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lykrialt
