/*
 * Bends each stereo frame through a signed square root, with a gain on either side and a mix with
 * the untouched input. The parameters become constants once per block, then one step per frame
 * works on both channels held in a pair. The curve carries no state from one frame to the next.
 */
#include "TwisnondKik.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::TwisnondKik
{
TAVIR_REGISTER_EFFECT(TwisnondKik, saturation::kSaturationCategory, 368, true,
                      "TwisnondKik has new discoveries in soft saturation!", "2025-02-16", {"Latest"})

template <typename T> void TwisnondKik::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double in = static_cast<double>(param[kIn]) * 2.0;
    const double gi = in * in;
    const double out = static_cast<double>(param[kOut]) * 2.0;
    const double go = out * out;
    const double b = 0.3 - static_cast<double>(param[kSoar]) * 0.3;
    const double b2 = b * b;
    const double w = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one in each lane: each lane takes the branch its
    // sample's sign chooses (a zero, or a non-number, neither).
    const StereoPair zero = splat<StereoPair>(0.0);
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& x)
                         {
                             const StereoPair d = x;
                             if (gi != 1.0) x = x * gi;
                             // Adding b2 under the root and taking b off afterwards keeps the
                             // curve through zero. At unity gain an input of 0.16 gives sqrt(0.25)
                             // - 0.3 = 0.2 at Soar 0, and sqrt(0.16) = 0.4 at Soar 1.
                             const StereoPair q = pairMagnitude(x) + b2;
                             const StereoPair bend = pairSquareRoot(1.0 / q) * q;
                             const StereoPair up = inlineFmax(bend - b, zero);
                             const StereoPair down = inlineFmin(b - bend, zero);
                             // At Soar 1 a zero sample makes bend infinity times zero, not a
                             // number; keeping x here stops that reaching the output.
                             x = x > zero ? up : (x < zero ? down : x);
                             if (go != 1.0) x = x * go;
                             if (w != 1.0) x = (1.0 - w) * d + x * w;
                         });
}

template void TwisnondKik::processSamples<float>(float**, float**, int32);
template void TwisnondKik::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TwisnondKik
