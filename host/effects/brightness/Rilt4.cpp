#include "Rilt4.h"

#include "BrightnessCommon.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Rilt4
{
TAVIR_REGISTER_EFFECT(Rilt4, brightness::kBrightnessCategory, 61, true,
                      "Rilt4 extends Rilt3 with controllable high frequency limiting.", "2025-03-17",
                      {"Recommended", "Latest"})

namespace
{
// std::clamp(v, -1.0, 1.0) in each lane, with its choices for equal values.
StereoPair clampToUnit(StereoPair v)
{
    const StereoPair one = splat<StereoPair>(1.0);
    return v < -one ? -one : (one < v ? one : v);
}
} // namespace

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and memories are the compiled loop's own
// locals.
template <typename T> void Rilt4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void Rilt4::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const double scale = overallScale(sampleRate);
    const AirBandGains gains = airBandGains(param[kAir], param[kGnd], scale);
    const double darkLimit = std::pow(static_cast<double>(param[kDarkF]), 2.0) / scale;
    const double blend = static_cast<double>(param[kRatio]);
    // At DarkF 0 the limiter no longer moves: its memory lets go of what it held.
    const StoppedMemoryRelease stopped = stoppedSlew(darkLimit, sampleRate);

    // Both channels run side by side, one lane each, their estimators and limiter
    // memories held in pairs for the block; the limit's cosine per channel. The
    // estimator's result goes through the level-dependent slew limit and is blended in by
    // the ratio.
    AirBandPairs estimator;
    estimator.load(kalmanState, kalmanState + kGroup);
    StereoPair zPrev = pairOf(kalmanState[kLimitedPrev], kalmanState[kGroup + kLimitedPrev]);
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& x)
                         {
                             const StereoPair y = estimator.sample(x, gains);
                             if (stopped.releases())
                             {
                                 stopped.apply(zPrev);
                                 x = (1.0 - blend) * y + zPrev * blend;
                                 return;
                             }
                             StereoPair z = clampToUnit(y);
                             const StereoPair square = zPrev * zPrev;
                             const StereoPair allowed =
                                 pairOf(std::cos(square[0]), std::cos(square[1])) * darkLimit;
                             z = slewClipInTurn(z, zPrev, allowed);
                             z = clampToUnit(z);
                             zPrev = z;
                             x = (1.0 - blend) * y + z * blend;
                         });
    estimator.store(kalmanState, kalmanState + kGroup);
    kalmanState[kLimitedPrev] = zPrev[0];
    kalmanState[kGroup + kLimitedPrev] = zPrev[1];
}

template void Rilt4::processSamples<float>(float**, float**, int32);
template void Rilt4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rilt4
