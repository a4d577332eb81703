/*
 * Bends each sample by a sine of its own magnitude, with no signal history from one frame to the
 * next. The controls are read once per block, and each frame then goes through the shaping, the
 * level and the mix in that order.
 */
#include "Jiasiask.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Jiasiask
{
TAVIR_REGISTER_EFFECT(Jiasiask, subtlety::kSubtletyCategory, 411, true,
                      "Jiasiask puts the guts back into overloudenated audio!", "2022-11-21", {"Latest"})

template <typename T> void Jiasiask::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double depth = static_cast<double>(param[kPullDepth]) * 0.5;
    // One control sets both the strength and the sine's rate: at 0.5, depth is 0.25 and k is 3.6;
    // at 0, depth is 0 and the shaping changes nothing.
    const double k = (depth + 0.2) * 8.0;
    const double level = static_cast<double>(param[kOutputLevel]);
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one lane each, the whole frame loop in the AVX forms where
    // the processor has them.
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& x)
                                    {
                                        const StereoPair dry = x;
                                        const StereoPair magnitude = pairMagnitude(x);
                                        // The weight stops at 1, so a sample beyond full scale
                                        // does not get an ever larger correction.
                                        const StereoPair m = magnitude > 1.0 ? splat<StereoPair>(1.0) : x * x;
                                        const StereoPair argument = magnitude * k;
                                        const double sineL = std::sin(argument[0]);
                                        // Channels of the same magnitude have the same sine.
                                        const StereoPair sine = pairOf(
                                            sineL, sineSharingArgument(argument[1], argument[0], sineL));
                                        const StereoPair t = sine * m * depth;
                                        // With k at 3.6 the sine turns negative above a magnitude
                                        // of about 0.873, so 0.5 is pulled in to about 0.439 while
                                        // 1.0 is pushed out to about 1.111.
                                        x = x > 0.0 ? x - t : x + t;
                                        if (level < 1.0) x = x * level;
                                        // The dry copy predates the level, so the output control
                                        // scales the wet part alone.
                                        if (wet < 1.0) x = (1.0 - wet) * dry + x * wet;
                                    });
}

template void Jiasiask::processSamples<float>(float**, float**, int32);
template void Jiasiask::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Jiasiask
