#include "Kyzheil.h"

#include "host/TavirRegistry.h"

#include <algorithm>

namespace taviromnivar::Kyzheil
{
TAVIR_REGISTER_EFFECT(Kyzheil, dynamics::kDynamicsCategory, 196, false,
                      "Kyzheil is a special buss compressor with no threshold point.", "2022-11-21",
                      {"Latest"})

template <typename T> void Kyzheil::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            dynamics::sharedCurveGain(curveGain, sampleL, sampleR, kCeiling);
            sampleL = std::clamp(sampleL, -0.9999, 0.9999);
            sampleR = std::clamp(sampleR, -0.9999, 0.9999);
        },
        kSilencingFrame);
}

template void Kyzheil::processSamples<float>(float**, float**, int32);
template void Kyzheil::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kyzheil
