#include "Fliboudror.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Fliboudror
{
TAVIR_REGISTER_EFFECT(Fliboudror, subtlety::kSubtletyCategory, 399, true,
                      "Fliboudror combines air modeling with tape-style overdrive.", "2025-09-14",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kDriveLimit = 2.305929007734908;
constexpr double kOutputGain = 0.9239;
} // namespace

template <typename T> void Fliboudror::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double more = static_cast<double>(param[kMore]);
    const double c = std::max(std::pow(more * 0.42, 3) * overallScale(sampleRate), 1e-5);
    const double o = more * 1.4152481 + 1.2;

    const StereoPair driveLimit = splat<StereoPair>(kDriveLimit);
    const StereoPair cPair = splat<StereoPair>(c);
    const StereoPair oPair = splat<StereoPair>(o);

    // Both channels side by side, one in each lane: the delay stages, the drive and the
    // polynomial (its five divisions by constants taken for both at once). The stages'
    // pressure and position are held in locals for the block.
    StereoPair pressure = stages.pressure;
    int32 position = stages.position;
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame)
                         {
                             const StereoPair w = stages.step(frame * cPair, pressure, position);
                             StereoPair t = (w / cPair) * oPair;
                             // std::max(std::min(t, limit), -limit), with its choices for equal values.
                             t = driveLimit < t ? driveLimit : t;
                             t = t < -driveLimit ? -driveLimit : t;
                             const StereoPair t2 = t * t;
                             const StereoPair t3 = t2 * t;
                             const StereoPair t5 = t3 * t2;
                             const StereoPair t7 = t5 * t2;
                             const StereoPair t9 = t7 * t2;
                             const StereoPair t11 = t9 * t2;
                             const StereoPair y =
                                 kOutputGain *
                                 (((((t - t3 / 6.0) + t5 / 69.0) - t7 / 2530.08) + t9 / 224985.6) -
                                  t11 / 9979200.0);
                             frame = y;
                         });
    stages.pressure = pressure;
    stages.position = position;
}

template void Fliboudror::processSamples<float>(float**, float**, int32);
template void Fliboudror::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Fliboudror
