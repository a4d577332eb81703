#include "Skork.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Skork
{
TAVIR_REGISTER_EFFECT(Skork, subtlety::kSubtletyCategory, 402, true,
                      "Skork is a treble softening experiment gone strangely awry :)", "2022-11-21",
                      {"Latest"})

namespace
{
constexpr double kDepth = 0.61803398;
} // namespace

Skork::Skork()
{
    // The spacing follows the rate the instance is built at and stays for its life.
    tapSpacing = floorToInt(overallScale(sampleRate));
    if (tapSpacing < 1)
        tapSpacing = 1;
    else if (tapSpacing == 3 || tapSpacing > 4)
        tapSpacing = 4;
}

template <typename T> void Skork::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // In the AVX forms where the processor has them, the cells within the frames' function.
    inWideLanesWherePresent(
        [&]
        {
            // Both channels side by side, one in each lane of a register pair, the cells held in
            // registers for the block.
            StereoPair h[kHistoryCells];
            for (int i = 0; i < kHistoryCells; ++i) h[i] = pairOf(historyL[i], historyR[i]);
            const StereoPair lowest = splat<StereoPair>(-subtlety::kQuarterTurn);
            const StereoPair highest = splat<StereoPair>(subtlety::kQuarterTurn);

            // The frames for the spacing in use, chosen once for the block: `step` is how many
            // cells each one moves, so that the taps (cells 4 and 8) lie one and two spacings back.
            const auto frames = [&]<int step>()
            {
                const auto steps = [&](StereoPair& frame)
                {
                    // Every cell takes the old value of the cell `step`
                    // nearer the input, working from the far end.
                    for (int i = 8; i >= step; i -= step) h[i] = h[i - step];
                    h[0] = frame;
                    // std::clamp to the quarter turn, its choices for a NaN,
                    // as the packed smaller and larger: highest < v ?
                    // highest : v is the smaller of (highest, v), a NaN v
                    // passing as the second operand, and v < lowest ?
                    // lowest : that is the larger of (lowest, that), as that
                    // is v wherever v is below lowest.
                    const StereoPair v = (h[0] - h[4]) - (h[4] - h[8]);
                    const StereoPair d = reinterpret_cast<StereoPair>(_mm_max_pd(
                        reinterpret_cast<__m128d>(lowest),
                        _mm_min_pd(reinterpret_cast<__m128d>(highest), reinterpret_cast<__m128d>(v))));
                    frame = pairOf(std::sin(d[0]), std::sin(d[1])) * kDepth + h[8];
                };
                // The seeds carried as unsigned lanes, so that one copy of them lives across the
                // sines' calls.
                processFramePairs<T, decltype(steps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                                  ditherSeedR, steps);
            };
            if (tapSpacing == 4)
                frames.template operator()<1>();
            else if (tapSpacing == 2)
                frames.template operator()<2>();
            else
                frames.template operator()<4>();

            for (int i = 0; i < kHistoryCells; ++i)
            {
                historyL[i] = h[i][0];
                historyR[i] = h[i][1];
            }
        });
}

template void Skork::processSamples<float>(float**, float**, int32);
template void Skork::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Skork
