#include "Skeizeigrom.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <utility>

namespace taviromnivar::Skeizeigrom
{
TAVIR_REGISTER_EFFECT(Skeizeigrom, subtlety::kSubtletyCategory, 409, true,
                      "Skeizeigrom is a subtle and sophisticated analogifier.", "2022-11-21",
                      {"Basic", "Latest"})

namespace
{
constexpr double kGolden = 0.381966011250105;
constexpr double kSlow = 0.00295;
} // namespace

template <typename T> void Skeizeigrom::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double first = kGolden / os;
    const double slow = kSlow / os;

    // Both channels side by side, one in each lane, the state held in locals for the
    // block: the poles of this frame's phase and those of the other, which trade places
    // each frame.
    const StereoPair golden = splat<StereoPair>(kGolden);
    Poles now = flip ? phaseA : phaseB;
    Poles next = flip ? phaseB : phaseA;
    StereoPair last = lastSample;
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& x)
                         {
                             Poles& p = now;
                             const StereoPair avg = (x + last) * 0.5;
                             onePoleToward(p.firstStage, avg, first);
                             onePoleToward(p.secondStage, p.firstStage, slow);
                             onePoleToward(p.thirdStage, p.secondStage, slow);
                             // A non-finite sample would hold the slow poles, and through the
                             // fed-back output the whole channel, at NaN for good.
                             p.firstStage = pairFiniteOrZero(p.firstStage);
                             p.secondStage = pairFiniteOrZero(p.secondStage);
                             p.thirdStage = pairFiniteOrZero(p.thirdStage);
                             StereoPair y = x - p.thirdStage;
                             y = y - p.firstStage > golden ? p.firstStage + kGolden : y;
                             y = y - p.firstStage < -golden ? p.firstStage - kGolden : y;
                             last = y;
                             x = y;
                             std::swap(now, next);
                             flip = !flip;
                         });
    phaseA = flip ? now : next;
    phaseB = flip ? next : now;
    lastSample = last;
}

template void Skeizeigrom::processSamples<float>(float**, float**, int32);
template void Skeizeigrom::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Skeizeigrom
