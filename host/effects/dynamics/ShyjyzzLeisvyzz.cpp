#include "ShyjyzzLeisvyzz.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::ShyjyzzLeisvyzz
{
TAVIR_REGISTER_EFFECT(ShyjyzzLeisvyzz, dynamics::kDynamicsCategory, 204, false,
                      "ShyjyzzLeisvyzz is One Weird Trick for drum overheads in metal!", "2022-11-21",
                      {"Latest"})

namespace
{
constexpr int32 kSineWindow = 13500;
constexpr int32 kSquareWindow = 16700;
constexpr double kSineDivisor = 13501.0;
constexpr double kSquareDivisor = 16701.0;
} // namespace

template <typename T> void ShyjyzzLeisvyzz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double drive = static_cast<double>(param[kThresh] * 16.0f);
    const double wet = static_cast<double>(param[kDryWet]);
    const double cap = wet * 8.0;
    const double dry = 1.0 - wet;

    // The two detectors run side by side, one lane each, their states in pairs held for
    // the block; the ring, its sums and its position are held in locals too, so that the
    // ring's stores leave them in registers.
    StereoPair highAvg = pairOf(left.highAvg, right.highAvg);
    StereoPair highAvg2 = pairOf(left.highAvg2, right.highAvg2);
    StereoPair lastHigh = pairOf(left.lastHigh, right.lastHigh);
    StereoPair slewAvg = pairOf(left.slewAvg, right.slewAvg);
    StereoPair slewAvg2 = pairOf(left.slewAvg2, right.slewAvg2);
    double sum = sineSum;
    double level = ridingLevel;
    int32 position = ringPos;

    // One detector's value into the shared ring, the left channel's first.
    const auto ringStep = [&](double r3)
    {
        // r3 is a magnitude: at +0, where a silent or undriven detector settles, the sine
        // is +0 itself and the call is left out.
        const double v = r3 == 0.0 ? 0.0 : std::sin(r3);
        if (position < 0 || position > kTopPosition) position = kTopPosition;
        const std::size_t at = static_cast<std::size_t>(position);
        // Each value leaves its running sum exactly one window after it entered, divided
        // by what it entered it by. (A copy only 40000 above would hand back, across the
        // wrap, values one step too old, and take one of them twice a cycle; a value
        // leaving by a smaller divisor would take a little more than it brought. Either
        // way, over an hour of dense material the sums would sink through zero and the
        // riding gain with them, without end.) The rings keep each value as it entered,
        // already divided, so that it leaves as that same quotient without a second
        // division (a ring at rest holds zeros, whose quotients are zeros).
        const double sineShare = v / kSineDivisor;
        sineRing[at] = sineShare;
        sineRing[at + kCycle] = sineShare;
        sum += sineShare;
        sum -= sineRing[at + kSineWindow];
        const double q = sum * sum * 16.0;
        const double squareShare = q / kSquareDivisor;
        squareRing[at] = squareShare;
        squareRing[at + kCycle] = squareShare;
        level += squareShare;
        level -= squareRing[at + kSquareWindow];
        if (level > cap) level = cap;
        position -= 1;
    };

    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            const StereoPair xd = x * drive;
            highAvg = xd * 0.5 + highAvg * 0.5;
            const StereoPair h1 = xd - highAvg;
            highAvg2 = highAvg2 * 0.5 + h1 * 0.5;
            const StereoPair h2 = h1 - highAvg2;
            const StereoPair slew = h2 - lastHigh;
            lastHigh = h2;
            const StereoPair r = pairMagnitude(slew) / (pairMagnitude(h2 * h2) + 0.2);
            slewAvg = r * 0.5 + slewAvg * 0.5;
            const StereoPair r2 = pairMagnitude(r - slewAvg);
            slewAvg2 = r2 * 0.5 + slewAvg2 * 0.5;
            StereoPair r3 = pairMagnitude(r2 - slewAvg2);
            r3 = r3 > 3.1415 ? splat<StereoPair>(0.0) : r3;
            ringStep(r3[0]);
            ringStep(r3[1]);
            x = level * x * wet * 16.0 + dry * x;
        },
        kSilencingFrame);

    Detector* const detectors[] = {&left, &right};
    for (int lane = 0; lane < 2; ++lane)
    {
        Detector& d = *detectors[lane];
        d.highAvg = highAvg[lane];
        d.highAvg2 = highAvg2[lane];
        d.lastHigh = lastHigh[lane];
        d.slewAvg = slewAvg[lane];
        d.slewAvg2 = slewAvg2[lane];
    }
    sineSum = sum;
    ridingLevel = level;
    ringPos = position;
}

template void ShyjyzzLeisvyzz::processSamples<float>(float**, float**, int32);
template void ShyjyzzLeisvyzz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ShyjyzzLeisvyzz
