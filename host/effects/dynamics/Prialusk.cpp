#include "Prialusk.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/PairFloor.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace taviromnivar::Prialusk
{
TAVIR_REGISTER_EFFECT(Prialusk, dynamics::kDynamicsCategory, 212, false,
                      "Prialusk is a compressor for accentuating beats and pulses.", "2022-11-21", {})

template <typename T> void Prialusk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double depth = (1.0 - std::pow(1.0 - static_cast<double>(param[kPrialusk]), 2.0)) * 0.7;
    const dynamics::ChaseSteps steps = dynamics::chaseSteps(depth, os);
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;
    // The level compared against starts every call at 0.
    double level = 0.0;
    // The chase in locals for the block.
    double c1 = chase1;
    double c2 = chase2;
    double c3 = chase3;
    double c4 = chase4;
    // The move (up, down or neither) of the last frame, when that frame left every stage
    // as it found it, bit for bit; -1 otherwise. A frame that makes the same move from the
    // same stages repeats that frame's steps exactly, so it leaves them and the level as
    // they are too, and its steps need not run. (No depth or a silent input rests there.)
    int restingMove = -1;

    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    // Both samples scaled by 8 x the depth, and the larger magnitude of the two.
                    const StereoPair drive = x * 8.0 * depth;
                    const StereoPair size = pairMagnitude(drive);
                    const double peak = pairMax(size, StereoPair{size[1], size[0]})[1];
                    const int move = peak > level ? 1 : (level > peak ? 2 : 0);
                    if (move != restingMove)
                    {
                        const double before[4] = {c1, c2, c3, c4};
                        dynamics::chaseFirst(c1, peak, level, steps);
                        dynamics::chaseNext(c2, c1, os, steps);
                        dynamics::chaseNext(c3, c2, os, steps);
                        dynamics::chaseLast(c4, c3, os);
                        level = std::max(std::max(c4, c3), std::max(c2, c1));
                        const double after[4] = {c1, c2, c3, c4};
                        restingMove = std::memcmp(before, after, sizeof before) == 0 ? move : -1;
                    }
                    // The processed path (the input less its reduction) and the dry signal.
                    x = (x - drive * level * depth) * wet + dry * x;
                },
                kSilencingFrame);
        });

    chase1 = c1;
    chase2 = c2;
    chase3 = c3;
    chase4 = c4;
}

template void Prialusk::processSamples<float>(float**, float**, int32);
template void Prialusk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Prialusk
