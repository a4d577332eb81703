/*
 * Saturates both channels with a gain, a clamp and a power-law bend, between two optional
 * two-sample averages. Settings are worked out once per block, and the sample-rate scale decides
 * whether the averages run. Their last samples live in the memories, loaded before the loop and
 * stored after it.
 */
#include "Mialt.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>

namespace taviromnivar::Mialt
{
TAVIR_REGISTER_EFFECT(Mialt, saturation::kSaturationCategory, 375, true,
                      "Mialt is a tube style SoundBetterIzer using a new algorithm for analog modeling!",
                      "2022-11-21", {"Basic"})

template <typename T> void Mialt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool averaging = saturation::powerLawAveraging(overallScale(sampleRate));
    const double m = static_cast<double>(param[kMialt]);
    // The argument falls from 6 at amount 0 to 1 at amount 1, while the gain below rises from 1 to
    // about 1.2246.
    const saturation::PowerLaw law(saturation::powerFrom((1.0 - m) * 5.0 + 1.0));
    const double g = m * 0.2246161992650486 + 1.0;

    const StereoPair gain = splat<StereoPair>(g);
    const StereoPair hi = splat<StereoPair>(1.0);
    const StereoPair lo = splat<StereoPair>(-1.0);
    StereoPair before = pairOf(memories.beforeShaping[0], memories.beforeShaping[1]);
    StereoPair after = pairOf(memories.afterShaping[0], memories.afterShaping[1]);

    // Both channels take the same steps side by side, one in each lane, from the guard to
    // the dither, the memories in pairs for the block.
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        StereoPair x = frame;
                                        if (averaging)
                                        {
                                            // The unaveraged sample is kept, so the average
                                            // reaches back exactly one frame: after a 0, inputs 1
                                            // and 1 give 0.5 and 1.
                                            const StereoPair held = before;
                                            before = x;
                                            x = (x + held) * 0.5;
                                        }
                                        // std::max(-1, std::min(1, x·g)) lane by lane, with
                                        // its choices for equal values.
                                        x = x * gain;
                                        // At full amount an input of 0.9 becomes about 1.102 and
                                        // stops at 1, before the shaper sees it.
                                        x = x < hi ? x : hi;
                                        x = lo < x ? x : lo;
                                        x = law.shape(x);
                                        if (averaging)
                                        {
                                            const StereoPair held = after;
                                            after = x;
                                            x = (x + held) * 0.5;
                                        }
                                        frame = x;
                                    });

    // Without this the next block's first average would use a stale sample; with averaging off the
    // values return unchanged.
    memories.beforeShaping[0] = before[0];
    memories.beforeShaping[1] = before[1];
    memories.afterShaping[0] = after[0];
    memories.afterShaping[1] = after[1];
}

// The template's body is in this file, so each sample type needs its instantiation here to link
// elsewhere.
template void Mialt::processSamples<float>(float**, float**, int32);
template void Mialt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Mialt
