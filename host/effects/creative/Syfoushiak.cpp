#include "Syfoushiak.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Syfoushiak
{
TAVIR_REGISTER_EFFECT(Syfoushiak, creative::kEffectsCategory, 225, true,
                      "Syfoushiak is a special waveshaper that can transform sines into triangles.",
                      "2024-03-10", {"Recommended", "Latest"})

namespace
{
double shape(double x, double fatness, double fatSlope, double wet)
{
    double y = x; // an undefined sample stays undefined
    if (x > 1.0)
        y = 1.0;
    else if (x > 0.0)
        y = -std::expm1(std::log1p(-x) * (x * fatSlope + fatness));
    else if (x == 0.0)
        y = 0.0;
    else if (x >= -1.0)
        y = std::expm1(std::log1p(x) * (fatness - x * fatSlope));
    else if (x < -1.0)
        y = -1.0;
    if (wet != 1.0) y = (1.0 - wet) * x + y * wet;
    return y;
}
} // namespace

template <typename T> void Syfoushiak::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double fatness = (static_cast<double>(param[kTriFat]) + 1.0) * 0.5;
    const double fatSlope = fatness * 2.0 - 1.0;
    const double wet = static_cast<double>(param[kDryWet]);

    // Each channel's shape on its own; the frames are read, guarded and dithered as pairs,
    // in the AVX forms where the processor has them.
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame) {
                                        frame = pairOf(shape(frame[0], fatness, fatSlope, wet),
                                                       shape(frame[1], fatness, fatSlope, wet));
                                    });
}

template void Syfoushiak::processSamples<float>(float**, float**, int32);
template void Syfoushiak::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Syfoushiak
