#include "plerouzz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::plerouzz
{
TAVIR_REGISTER_EFFECT(plerouzz, dynamics::kDynamicsCategory, 194, false,
                      "plerouzz is the simplest, purest form of Kyzheil with no extra boosts.", "2022-11-21",
                      {"Latest"})

template <typename T> void plerouzz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The whole frame loop in the AVX forms where the processor has them, the frame read,
    // guarded and dithered as a pair.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    double left = x[0];
                    double right = x[1];
                    // A gain at or above the ceiling is used at the ceiling, and that is
                    // where it sits while the sound stays moderate: there the frame starts
                    // from the ceiling itself, on a branch, so that its sine need not
                    // wait for the last frame's.
                    if (curveGain >= kCeiling) [[likely]]
                    {
                        double heldGain = kCeiling;
                        dynamics::sharedCurveGain(heldGain, left, right, kCeiling);
                        curveGain = heldGain;
                    }
                    else
                        dynamics::sharedCurveGain(curveGain, left, right, kCeiling);
                    x = pairOf(left, right);
                },
                kSilencingFrame);
        });
}

template void plerouzz::processSamples<float>(float**, float**, int32);
template void plerouzz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::plerouzz
