/*
 * Rounds each sample to one of the two whole levels beside it, choosing by the distance from
 * earlier output levels rather than by the smaller rounding error. Focus sets the distance aimed
 * for, and the sample rate sets how far back the comparison reaches. Each channel has its own
 * level history, which every choice both reads and extends.
 */
#include "Snialm.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Snialm
{
TAVIR_REGISTER_EFFECT(Snialm, dithers::kDithersCategory, 163, true,
                      "Snialm is a wordlength reducer that tries to heighten sonority.", "2022-11-21", {})

namespace
{
// The level whose gap to the one chosen depth + 1 samples ago lies nearest the target;
// a tie takes the upper level.
double focusReduce(double v, LevelWindow& history, float focusAmount)
{
    const int32 lower = floorToInt(v);
    // A whole v still has two candidates: 5.0 offers 5 and 6.
    const int32 upper = floorToInt(v + 1.0);
    const float slope = history.slope();
    // The target is capped at |v|, so with v = 0 and a reference level of 0 the costs are 0 and 1,
    // and silence stays at 0.
    const float target =
        static_cast<double>(focusAmount) > std::fabs(v) ? static_cast<float>(std::fabs(v)) : focusAmount;
    // With slope + newest at 5, v = 5.3 and a target of 1, level 5 costs 1 and level 6 costs 0, so
    // 6 wins although 5 is nearer.
    const float costLower =
        std::fabs(std::fabs(slope + (history.newest() - static_cast<float>(lower))) - target);
    const float costUpper =
        std::fabs(std::fabs(slope + (history.newest() - static_cast<float>(upper))) - target);
    const int32 chosen = costUpper > costLower ? lower : upper;
    // Pushed only after both costs are taken, since they must see the history without this sample.
    history.push(chosen);
    return static_cast<double>(chosen);
}
} // namespace

template <typename T> void Snialm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 depth = snoumDepthFor(overallScale(sampleRate));
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    const float focusAmount = static_cast<float>(static_cast<double>(param[kFocus]) * kGoldenRatio);

    LevelWindow levelsL(levelHistoryL, depth);
    LevelWindow levelsR(levelHistoryR, depth);

    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    // Scaling comes first because focusReduce works in whole levels, where
                    // neighbours lie 1 apart.
                    sampleL = grid.unscale(focusReduce(sampleL * grid.scale, levelsL, focusAmount));
                    sampleR = grid.unscale(focusReduce(sampleR * grid.scale, levelsR, focusAmount));
                },
                kUnditheredFrame);
        });
}

template void Snialm::processSamples<float>(float**, float**, int32);
template void Snialm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Snialm
