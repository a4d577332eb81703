/*
 * Turns the controls into one set of constants per call, then takes each channel sample by sample
 * through lift, sine and take-down. The second low-pass follows the saturated signal, not the
 * input, so the two corrections do not cancel exactly. The low-pass states are class members, and
 * each call goes on from where the last one left them.
 */
#include "Flukalm.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar::Flukalm
{
TAVIR_REGISTER_EFFECT(Flukalm, creative::kEffectsCategory, 222, true,
                      "Flukalm is a retro vibe and atmosphere maker.", "2022-11-21", {})

namespace
{
struct Settings
{
    double encodeAmount;
    double decodeAmount;
    double sineGain;
    double c;
    double wet;
};

double compand(double x, double& encodeFilter, double& decodeFilter, const Settings& s)
{
    const double dry = x;
    onePoleToward(encodeFilter, x, s.c);
    x = x + creative::compandLog(creative::limitUnit(x - encodeFilter)) * s.encodeAmount;
    // Dividing by the gain that went in keeps small signals at unity; the gain is 1 when the
    // control is at 0, so the sine still acts there.
    x = std::sin(x * s.sineGain) / s.sineGain;
    onePoleToward(decodeFilter, x, s.c);
    x = x - creative::compandLog(creative::limitUnit(x - decodeFilter)) * s.decodeAmount;
    if (s.wet != 1.0) x = (1.0 - s.wet) * dry + x * s.wet;
    return x;
}
} // namespace

template <typename T> void Flukalm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double cube = std::pow(static_cast<double>(param[kFlukalm]), 3.0);
    Settings s{};
    s.encodeAmount = cube * 0.16;
    // At the default 0.5 the cube is 0.125: 0.02 for the lift, about 0.02008 here, and a sine gain
    // of about 1.02008.
    s.decodeAmount = cube * 0.160618;
    s.sineGain = s.decodeAmount + 1.0;
    s.c = creative::onePoleCoefficient(0.4275 / overallScale(sampleRate));
    s.wet = static_cast<double>(param[kDryWet]);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            left = compand(left, encodeFilterL, decodeFilterL, s);
            right = compand(right, encodeFilterR, decodeFilterR, s);
        },
        kSilencingFrame);
}

template void Flukalm::processSamples<float>(float**, float**, int32);
template void Flukalm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Flukalm
