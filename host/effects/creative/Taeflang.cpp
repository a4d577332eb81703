#include "Taeflang.h"

#include "TaeflangTable.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Taeflang
{
TAVIR_REGISTER_EFFECT(Taeflang, creative::kEffectsCategory, 241, true,
                      "Taeflang is an Audio Tesla Coil plugin! Note: audio tesla coils don't sound nice.",
                      "2022-11-21", {"Latest"})

namespace
{
double fire(double x, Coil& coil, double releaseFactor, double releaseDivisor, int32 restartPosition)
{
    const double a = std::fabs(x);
    if (a > coil.envelope)
        coil.envelope = a;
    else
        coil.envelope = (a + coil.envelope * releaseFactor) / releaseDivisor;
    // An undefined input would otherwise hold the envelope undefined for ever.
    creative::clearNonFinite(coil.envelope);

    // Past the end the count only has to stay past it, so it stops there rather than
    // running into overflow.
    if (coil.position <= kDischargeLength) ++coil.position;

    if (x > 0.0)
    {
        if (coil.restartArmed) coil.position = restartPosition;
        coil.restartArmed = false;
    }
    else
        coil.restartArmed = true;

    double y = x;
    if (coil.position >= 1 && coil.position <= kDischargeLength) y = kDischargeTable[coil.position];
    return y * coil.envelope;
}
} // namespace

template <typename T> void Taeflang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double voltageCubed = std::pow(static_cast<double>(param[kVoltage]), 3.0);
    const double voltageSquared = std::pow(static_cast<double>(param[kVoltage]), 2.0);
    const double releaseFactor = voltageCubed * 32767.0;
    const double releaseDivisor = releaseFactor + 1.0;
    const int32 restartPosition = 16 - truncateToInt(voltageSquared * 16.0);
    const double wet = static_cast<double>(param[kDryWet]);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         const double dryL = left;
                         const double dryR = right;
                         left = fire(left, coilL, releaseFactor, releaseDivisor, restartPosition);
                         right = fire(right, coilR, releaseFactor, releaseDivisor, restartPosition);
                         left = creative::dryWetBlend(dryL, left, wet);
                         right = creative::dryWetBlend(dryR, right, wet);
                     });
}

template void Taeflang::processSamples<float>(float**, float**, int32);
template void Taeflang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Taeflang
