/*
 * Bends each channel's samples at plus and minus one level, taken from the parameter once per
 * block; no state passes from sample to sample.
 */
#include "Twebor.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Twebor
{
TAVIR_REGISTER_EFFECT(Twebor, creative::kEffectsCategory, 236, true,
                      "Twebor is a new kind of hard clip that adds two sharp corners into the wave.",
                      "2022-11-21", {"Latest"})

namespace
{
double corner(double x, double a)
{
    // With a at 0.5, an input of 1.0 becomes 0.75. At a = 1 the signal is unchanged, and at a = 0
    // it falls silent.
    if (x > a) x = (x - a) * a + a;
    if (x < -a) x = (x + a) * a - a;
    return x;
}
} // namespace

template <typename T> void Twebor::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = static_cast<double>(param[kTwebor]);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         left = corner(left, a);
                         right = corner(right, a);
                     });
}

template void Twebor::processSamples<float>(float**, float**, int32);
template void Twebor::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Twebor
