/*
 * Softens a frame more the more sharply the signal's slope has just changed. The settings are read
 * once per block, and each channel's state is loaded into pairs, stepped frame by frame and
 * written back at the end, so that consecutive blocks join up. A frame's slope change sets a blend
 * amount, which also stays in force for the two frames after it.
 */
#include "Dusnusveilm.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dusnusveilm
{
TAVIR_REGISTER_EFFECT(Dusnusveilm, brightness::kBrightnessCategory, 79, true,
                      "Dusnusveilm is an acceleration limiter that tames edge, leaves brightness.",
                      "2022-11-21", {})

template <typename T> void Dusnusveilm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The cube gives fine control at the low end: with an overall scale of 1, Limit 0.32 gives
    // 0.0328 × 32 = 1.05 and Limit 1 gives 32.
    const double intensity =
        std::pow(static_cast<double>(param[kLimit]), 3.0) * 32.0 / overallScale(sampleRate);
    const double intensitySq = intensity * intensity;
    const double dryWet = static_cast<double>(param[kDryWet]);

    // Both channels run side by side, one lane each, their states in pairs held for the
    // block.
    StereoPair prevBlended = pairOf(left.prevBlended, right.prevBlended);
    StereoPair in1 = pairOf(left.in1, right.in1);
    StereoPair in2 = pairOf(left.in2, right.in2);
    StereoPair accel1 = pairOf(left.accel1, right.accel1);
    StereoPair accel2 = pairOf(left.accel2, right.accel2);
    const StereoPair one = splat<StereoPair>(1.0);

    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& x)
                         {
                             // The slope times its change.
                             const StereoPair d1 = x - in1;
                             // Sharing this factor makes the measure |d1 × (d1 − previous slope)|
                             // / 1.3 before scaling. A steady ramp gives 0, while inputs of 0, 0,
                             // 0.5 give 0.25 / 1.3 = 0.192.
                             const StereoPair q = d1 / 1.3;
                             const StereoPair t1 = q * d1;
                             const StereoPair t2 = (in1 - in2) * q;
                             const StereoPair accel = pairMagnitude(t1 - t2) * intensitySq;
                             // The largest measure of the last three frames, at most 1, as
                             // std::max and std::min pick them.
                             StereoPair blend = accel1 < accel ? accel : accel1;
                             blend = accel2 < blend ? blend : accel2;
                             blend = one < blend ? one : blend;
                             const StereoPair mean = ((in1 + in2) + x) / 3.0;
                             const StereoPair blended = mean * blend + (1.0 - blend) * x;
                             // With blend at its cap of 1, inputs of 0, 0, 0.5 and a previous
                             // blend of 0, blended is 0.167 and the output 0.083.
                             StereoPair out = (1.0 - blend * 0.5) * blended + blend * 0.5 * prevBlended;
                             // The blend is kept rather than the output, so neither the second mix
                             // nor Dry/Wet feeds back. The older entries move first, and in1 takes
                             // x before the output replaces it.
                             prevBlended = blended;
                             in2 = in1;
                             in1 = x;
                             accel2 = accel1;
                             accel1 = accel;
                             if (dryWet != 1.0) out = (1.0 - dryWet) * x + out * dryWet;
                             x = out;
                         });

    Channel* const channels[] = {&left, &right};
    for (int lane = 0; lane < 2; ++lane)
    {
        Channel& c = *channels[lane];
        c.prevBlended = prevBlended[lane];
        c.in1 = in1[lane];
        c.in2 = in2[lane];
        c.accel1 = accel1[lane];
        c.accel2 = accel2[lane];
    }
}

template void Dusnusveilm::processSamples<float>(float**, float**, int32);
template void Dusnusveilm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dusnusveilm
