/*
 * Passes each sample through a step that clips against a running reference instead of the last
 * output. Each channel keeps its own reference history from block to block, and both share one
 * limit per block.
 */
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
    // With the reference at rest the first two terms are 0 and d is the plain distance x - ref;
    // earlier movement of the reference shifts that measure.
    const double d =
        (c.refPrev - c.refPrev2) * kGoldenComplement - (c.ref - c.refPrev) * kGoldenInverse + (x - c.ref);
    // The oldest value moves first, or refPrev2 would take the new one; ref itself stays until the
    // clip and its bound have read it.
    c.refPrev2 = c.refPrev;
    c.refPrev = c.ref;
    // Never past the input, seen from the reference, which would otherwise swing with the
    // clip's overshoot and hold a tone up after the input stops.
    const double y = neverPastInput(slewClip(x, d, c.ref, clamp), x, c.ref);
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
