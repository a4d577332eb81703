#include "Pihysk.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Pihysk
{
TAVIR_REGISTER_EFFECT(Pihysk, kLoFiCategory, 311, true, "Pihysk is a new kind of distorty.", "2022-11-21",
                      {"Latest"})

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and state are the compiled loop's own
// locals.
template <typename T> void Pihysk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void Pihysk::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double breathyGain = static_cast<double>(param[kBreathy]) * 2.0;
    const double restGain = static_cast<double>(param[kPihysk]) * 2.0;
    const double bodyGain = static_cast<double>(param[kBody]) * 2.0;
    const double out = static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one in each lane of a register pair, from the frame's
    // read to its dither; the tracks and the differences held in pairs for the block.
    StereoPair track = pairOf(channelL.track, channelR.track);
    StereoPair diff[6];
    for (int i = 0; i < 6; ++i) diff[i] = pairOf(channelL.diff[i], channelR.diff[i]);
    processFramePairs(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            for (int i = 5; i > 0; --i) diff[i] = diff[i - 1];
            diff[0] = x - track;
            const StereoPair s2 = diff[1] + diff[0];
            const StereoPair s3 = diff[2] + s2;
            const StereoPair s4 = diff[3] + s3;
            const StereoPair s5 = diff[4] + s4;
            const StereoPair s6 = diff[5] + s5;
            const StereoPair a3 = s3 / 3.0;
            const StereoPair candidates[] = {s6 / 6.0, s5 / 5.0, s4 * 0.25, a3, s2 * 0.5};
            // The smallest step wins; a tie keeps the earlier one. Each lane makes its
            // channel's choice; where both lanes choose alike the choice is a branch, so
            // that the next frame need not wait for the comparisons.
            StereoPair cur = diff[0];
            StereoPair prev = diff[0];
            for (const StereoPair candidate : candidates)
            {
                const auto smaller = pairMagnitude(cur) > pairMagnitude(candidate);
                const int lanes = _mm_movemask_pd(reinterpret_cast<__m128d>(smaller));
                if (lanes == 3)
                {
                    prev = cur;
                    cur = candidate;
                }
                else if (lanes != 0)
                {
                    prev = smaller ? cur : prev;
                    cur = smaller ? candidate : cur;
                }
            }
            track = (cur + prev) * 0.5 + track;
            StereoPair y = ((x - track) - a3) * restGain + track * bodyGain + a3 * breathyGain;
            if (out < 1.0) y *= out;
            x = wet < 1.0 ? (1.0 - wet) * x + y * wet : y;
        },
        kSilencingFrame);
    channelL.track = track[0];
    channelR.track = track[1];
    for (int i = 0; i < 6; ++i)
    {
        channelL.diff[i] = diff[i][0];
        channelR.diff[i] = diff[i][1];
    }
}

template void Pihysk::processSamples<float>(float**, float**, int32);
template void Pihysk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Pihysk
