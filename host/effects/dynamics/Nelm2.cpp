#include "Nelm2.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/PairFloor.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taviromnivar::Nelm2
{
TAVIR_REGISTER_EFFECT(Nelm2, dynamics::kDynamicsCategory, 184, true, "Nelm2 adds control and punch to Nelm.",
                      "2022-11-21", {"Recommended"})

namespace
{
// Above the threshold the speed moves toward the release speed g (held at the cap),
// below it toward the attack speed e; the level does not enter the speed. Both channels
// side by side, one lane each: each lane keeps the side its own test picks, and a side
// no lane takes is left out.
StereoPair gainStep(StereoPair& speed, StereoPair& value, StereoPair s, double t, double e, double g,
                    double cap)
{
    const auto above = s > splat<StereoPair>(t);
    const bool anyAbove = anyLane(above);
    const bool anyBelow = anyLane(~above);
    StereoPair valueAbove = value;
    StereoPair speedAbove = speed;
    StereoPair valueBelow = value;
    StereoPair speedBelow = speed;
    if (anyAbove)
    {
        const StereoPair n = pairSquareRoot(pairMagnitude(speed));
        valueAbove = ((n - 1.0) * value + pairMax(t / s, splat<StereoPair>(t))) / n;
        speedAbove = pairMin(((speed - 1.0) * speed + g) / speed, splat<StereoPair>(cap));
    }
    if (anyBelow)
    {
        const StereoPair n = speed * speed;
        valueBelow = ((n - 1.0) * value + 1.0) / n;
        speedBelow = ((speed - 1.0) * speed + e) / speed;
    }
    value = above ? valueAbove : valueBelow;
    speed = above ? speedAbove : speedBelow;
    return value;
}
} // namespace

template <typename T> void Nelm2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double c = 1.0 - static_cast<double>(param[kCompres]);
    const double t = 1.0 - (1.0 - c * c) * 0.9;
    const double makeup = 1.0 / t;
    const double e =
        (std::pow(static_cast<double>(param[kAttack]), 4) * 100000.0 + 10.0) * overallScale(sampleRate);
    const double g =
        (std::pow(static_cast<double>(param[kRelease]), 5) * 2000000.0 + 20.0) * overallScale(sampleRate);
    const double cap = g * 4.0;
    const double dg = std::sqrt(makeup) * static_cast<double>(param[kDrive]);
    const double w = static_cast<double>(param[kDryWet]);
    // The gain the values give is their square, on the input lifted by the make-up and by
    // its root again in the drive.
    if (!carried.heard())
    {
        // Each channel's level is sensed after the make-up.
        const dynamics::ChannelPeaks peaks = dynamics::peaksOf(inputs, sampleFrames);
        if (peaks.louder() > dynamics::kHeardLevel)
        {
            setAL.gainValue = setBL.gainValue = dynamics::gainTarget(peaks.left * makeup, t);
            setAR.gainValue = setBR.gainValue = dynamics::gainTarget(peaks.right * makeup, t);
            carried.hearAt(makeup * std::sqrt(makeup));
        }
    }
    else
        carried.carryTo(
            makeup * std::sqrt(makeup), std::min(t, 1.0), [](double v) { return v * v; }, setAL, setBL, setAR,
            setBR);

    // Both channels' gain computers side by side for the block: the set in use and the
    // one that takes the next frame.
    const dynamics::GainPair& firstL = useSetA ? setAL : setBL;
    const dynamics::GainPair& firstR = useSetA ? setAR : setBR;
    const dynamics::GainPair& secondL = useSetA ? setBL : setAL;
    const dynamics::GainPair& secondR = useSetA ? setBR : setAR;
    StereoPair speed = pairOf(firstL.gainSpeed, firstR.gainSpeed);
    StereoPair value = pairOf(firstL.gainValue, firstR.gainValue);
    StereoPair nextSpeed = pairOf(secondL.gainSpeed, secondR.gainSpeed);
    StereoPair nextValue = pairOf(secondL.gainValue, secondR.gainValue);

    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    const StereoPair u = x * makeup;
                    const StereoPair v = gainStep(speed, value, pairMagnitude(u), t, e, g, cap);
                    std::swap(speed, nextSpeed);
                    std::swap(value, nextValue);
                    const StereoPair driven = u * v * v * dg;
                    const StereoPair result = pairOf(clipL.process(driven[0]), clipR.process(driven[1]));
                    if (w < 1.0)
                        x = (1.0 - w) * x + result * w;
                    else
                        x = result;
                },
                kSilencingFrame);
        });

    if (sampleFrames > 0 && sampleFrames % 2 != 0) useSetA = !useSetA;
    // After the swaps the set the next frame uses is again in front.
    dynamics::GainPair& nextL = useSetA ? setAL : setBL;
    dynamics::GainPair& nextR = useSetA ? setAR : setBR;
    dynamics::GainPair& laterL = useSetA ? setBL : setAL;
    dynamics::GainPair& laterR = useSetA ? setBR : setAR;
    nextL = {speed[0], value[0]};
    nextR = {speed[1], value[1]};
    laterL = {nextSpeed[0], nextValue[0]};
    laterR = {nextSpeed[1], nextValue[1]};
}

template void Nelm2::processSamples<float>(float**, float**, int32);
template void Nelm2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Nelm2
