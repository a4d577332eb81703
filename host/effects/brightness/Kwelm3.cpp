#include "Kwelm3.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::Kwelm3
{
TAVIR_REGISTER_EFFECT(
    Kwelm3, brightness::kBrightnessCategory, 73, true,
    "Kwelm3 is a new approach to slew clipping meant for a more analog-like darkening effect.", "2022-11-21",
    {})

double Kwelm3::step(Channel& c, double x, double clamp)
{
    using namespace brightness;
    const double d =
        (c.refPrev - c.refPrev2) * kGoldenComplement - (c.ref - c.refPrev) * kGoldenInverse + (x - c.ref);
    c.refPrev2 = c.refPrev;
    c.refPrev = c.ref;
    double y = slewClip(x, d, c.ref, clamp);
    // A clip never carries the output past the input, seen from the reference: where the
    // input lies between the two, the output is the input. Without this the clip could
    // overshoot the input every sample, each time the other way, and the reference would
    // swing with it: a tone at half the rate that holds itself up after the input stops.
    if ((y > x && c.ref < x) || (y < x && c.ref > x)) y = x;
    c.ref = x * kGoldenComplement + y * kGoldenInverse;
    return y;
}

template <typename T> void Kwelm3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double clamp = brightness::slewLimit(param[kClampng], overallScale(sampleRate));

    brightness::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = step(left, sampleL, clamp);
                                     sampleR = step(right, sampleR, clamp);
                                 });
}

template void Kwelm3::processSamples<float>(float**, float**, int32);
template void Kwelm3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kwelm3
