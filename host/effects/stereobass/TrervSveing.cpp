/*
 * Sweeps the two channels up and down with two sines read from one shared phase, then takes part
 * of the mid out and blends with the dry signal. The phase and its speed factor are members, so
 * the sweep runs on from block to block. When the phase passes a full turn, the left dither seed
 * sets the factor for the next one.
 */
#include "TrervSveing.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <cmath>

namespace taviromnivar::TrervSveing
{
TAVIR_REGISTER_EFFECT(TrervSveing, stereobass::kStereoCategory, 392, false,
                      "TrervSveing is for getting some organic stereo movement into your mix.", "2022-11-21",
                      {"Latest"})

namespace
{
}

template <typename T> void TrervSveing::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double rate = static_cast<double>(param[kRate]);
    // At scale 1, Rate 0.1 gives 0.000001 and Rate 1 gives 0.01, before speedFactor; Rate 0 stops
    // the sweep.
    const double speed = std::pow(rate, 4.0) * 0.01 / overallScale(sampleRate);
    const double phaseOffset = static_cast<double>(param[kPhase]) * kTwoPi + kPi;
    const double wide = static_cast<double>(param[kWide]);
    const double midKeep = 1.0 - wide * wide;
    const double wet = static_cast<double>(param[kDryWet]);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const uint32 s = ditherSeedL;
                                     rotation = rotation + speed * speedFactor;
                                     if (rotation > kTwoPi)
                                     {
                                         // Set to 0, not lowered by one turn, because the large
                                         // first factor can overshoot by many turns. Later factors
                                         // lie between about 0.43 and 0.69.
                                         rotation = 0.0;
                                         speedFactor = static_cast<double>(s) * 6.18e-11 + 0.4294967295;
                                     }
                                     const double gainL = std::sin(rotation) + 1.0;
                                     const double gainR = std::sin(rotation + phaseOffset) + 1.0;
                                     const double a = gainL * left;
                                     const double b = gainR * right;
                                     const double mid = (a + b) * midKeep;
                                     const double side = a - b;
                                     // The 0.25 undoes gains of up to 2 and the doubling in mid +
                                     // side: Wide 0 gives a / 2, Wide 1 gives (a - b) / 4.
                                     left = stereobass::dryWetBlend(left, (mid + side) * 0.25, wet);
                                     right = stereobass::dryWetBlend(right, (mid - side) * 0.25, wet);
                                 });
}

template void TrervSveing::processSamples<float>(float**, float**, int32);
template void TrervSveing::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TrervSveing
