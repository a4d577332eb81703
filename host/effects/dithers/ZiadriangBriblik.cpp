#include "ZiadriangBriblik.h"

#include "host/TavirRegistry.h"

#include <cmath>
#include <cstdio>

namespace taviromnivar::ZiadriangBriblik
{
TAVIR_REGISTER_EFFECT(
    ZiadriangBriblik, dithers::kDithersCategory, 178, true,
    "ZiadriangBriblik is a demo of floating point truncation: can also dither to 32 bit float "
    "output.",
    "2022-11-21", {})

void showOffset(float value, char* text)
{
    std::snprintf(text, 32, "%d", truncateToInt(static_cast<double>(value * 32.0f)));
}

template <typename T> void ZiadriangBriblik::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 n = truncateToInt(static_cast<double>(param[kOffset] * 32.0f));
    const double gain = n >= 0 && n <= 32 ? std::ldexp(1.0, n) : 0.0;
    // From 2^25 up, gain - 1 lies between two floats: the rounded sum kept the float it
    // rounds to, and taking gain - 1 away left the difference, a full-scale 1.0, in the
    // output for good (and at 2^25, where it lies half-way, a square wave of the input's
    // sign). The offset is the float the grid holds next to it instead; up to 2^24 that
    // is gain - 1 itself.
    const double add = static_cast<double>(static_cast<float>(gain - 1.0));
    const double amount = static_cast<double>(param[kDither]);

    const auto channel = [&](uint32& seed, double x)
    {
        double y = add + x;
        const double scale = dithers::floatStepScale(y);
        seed = xorshift32(seed);
        y = ((scale * (static_cast<double>(seed) * kFloatStepNoise)) * amount) + y;
        return static_cast<double>(static_cast<float>(y)) - add;
    };
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = channel(ditherSeedL, sampleL);
            sampleR = channel(ditherSeedR, sampleR);
        },
        kBareFrame);
}

template void ZiadriangBriblik::processSamples<float>(float**, float**, int32);
template void ZiadriangBriblik::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ZiadriangBriblik
