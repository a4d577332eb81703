#include "DugiakRilt.h"

#include "BrightnessCommon.h"
#include "host/StereoPair.h"
#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::DugiakRilt
{
TAVIR_REGISTER_EFFECT(DugiakRilt, brightness::kBrightnessCategory, 78, true,
                      "DugiakRilt is a brightness experiment.", "2022-11-21", {})

template <typename T> void DugiakRilt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Settings s{};
    s.a = 2.0 * static_cast<double>(param[kBoost]) - 1.0;
    s.deadZone = std::pow(1.0 - std::fabs(s.a), 3.0);
    if (s.a > 0.0) s.a *= 3.0;
    s.limitAmount = std::pow(static_cast<double>(param[kLimit]), 2.0) * 5.0;
    s.wet = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one in each lane of a register pair, the states held
    // there for the block.
    StereoPair prevIn = pairOf(left.prevIn, right.prevIn);
    StereoPair prevIn2 = pairOf(left.prevIn2, right.prevIn2);
    StereoPair boostGain = pairOf(left.boostGain, right.boostGain);
    const StereoPair lowestGain = splat<StereoPair>(-1.0);
    const StereoPair deadZone = splat<StereoPair>(s.deadZone);

    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame, const StereoPair raw)
                         {
                             const StereoPair x = frame;
                             const StereoPair d = x - prevIn;
                             const StereoPair dPrev = prevIn - prevIn2;
                             prevIn2 = prevIn;
                             const StereoPair avg = (x + prevIn) * 0.5;
                             prevIn = x;
                             // The slope times its change, over 1.3, lowers the gain's target.
                             const StereoPair m = (d / 1.3) * d - dPrev * (d / 1.3);
                             boostGain =
                                 (s.a - pairMagnitude((m / 1.3) * m) * s.limitAmount + boostGain) * 0.5;
                             // The floor also catches a gain made NaN by a non-finite sample, which would
                             // otherwise feed itself for good.
                             boostGain = boostGain >= lowestGain ? boostGain : lowestGain;
                             // The half-step beyond the dead zone is what gets scaled and added back.
                             const StereoPair clipped = brightness::slewClip(x, x - avg, avg, deadZone);
                             StereoPair out = raw + (raw - clipped) * boostGain;
                             if (s.wet != 1.0) out = (1.0 - s.wet) * x + out * s.wet;
                             frame = out;
                         });

    left.prevIn = prevIn[0];
    right.prevIn = prevIn[1];
    left.prevIn2 = prevIn2[0];
    right.prevIn2 = prevIn2[1];
    left.boostGain = boostGain[0];
    right.boostGain = boostGain[1];
}

template void DugiakRilt::processSamples<float>(float**, float**, int32);
template void DugiakRilt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakRilt
