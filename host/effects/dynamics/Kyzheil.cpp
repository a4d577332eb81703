#include "Kyzheil.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>

namespace taviromnivar::Kyzheil
{
TAVIR_REGISTER_EFFECT(Kyzheil, dynamics::kDynamicsCategory, 196, false,
                      "Kyzheil is a special buss compressor with no threshold point.", "2022-11-21",
                      {"Latest"})

template <typename T> void Kyzheil::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The frame read, guarded and dithered as a pair; the shared gain works on both
    // channels' samples, then both are held within the clip level side by side.
    const StereoPair lowest = splat<StereoPair>(-0.9999);
    const StereoPair highest = splat<StereoPair>(0.9999);
    // The gain in a local for the block, where the outputs' stores leave it in a register.
    double gain = curveGain;
    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            double left = x[0];
            double right = x[1];
            dynamics::sharedCurveGain(gain, left, right, kCeiling);
            // std::clamp lane by lane: v < lowest ? lowest : highest < v ? highest : v.
            const StereoPair v = pairOf(left, right);
            const StereoPair held = highest < v ? highest : v;
            x = v < lowest ? lowest : held;
        },
        kSilencingFrame);
    curveGain = gain;
}

template void Kyzheil::processSamples<float>(float**, float**, int32);
template void Kyzheil::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kyzheil
