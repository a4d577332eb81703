#include "DugiakKveidwoatrand.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::DugiakKveidwoatrand
{
TAVIR_REGISTER_EFFECT(DugiakKveidwoatrand, saturation::kSaturationCategory, 367, true,
                      "DugiakKveidwoatrand is an experiment in softclipping.", "2025-11-28", {"Latest"})

namespace
{
// Where the polynomial's slope has fallen to about 0.0065 and its value is 1.2211.
constexpr double kLimit = 2.032610446872596;

// For a double, or both channels side by side in a pair, lane by lane the same steps.
template <class V> V curve(V x)
{
    const V x2 = x * x;
    const V x3 = x2 * x;
    const V x5 = x3 * x2;
    const V x7 = x5 * x2;
    const V x9 = x7 * x2;
    const V x11 = x2 * x9;
    V t = x - x3 * 0.125;
    t = t + x5 * 0.0078125;
    t = t - x7 * 0.000244140625;
    V y = x9 * 3.814697265625e-06 + t;
    y = y - x11 * 2.9802322387695312e-08;
    return y;
}

} // namespace

template <typename T> void DugiakKveidwoatrand::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double g = static_cast<double>(param[kInput]) * 10.0;
    const double o = static_cast<double>(param[kOutput]);

    // Both channels side by side, one in each lane.
    const StereoPair limit = splat<StereoPair>(kLimit);
    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            if (g != 1.0) x = x * g;
            x = inlineFmin(inlineFmax(x, -limit), limit);
            StereoPair y = curve(x);
            if (o < 1.0) y = y * o;
            x = y;
        },
        kDoubleDitheredFrame);
}

template void DugiakKveidwoatrand::processSamples<float>(float**, float**, int32);
template void DugiakKveidwoatrand::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakKveidwoatrand
