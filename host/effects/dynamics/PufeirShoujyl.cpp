#include "PufeirShoujyl.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/PairFloor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taviromnivar::PufeirShoujyl
{
TAVIR_REGISTER_EFFECT(PufeirShoujyl, dynamics::kDynamicsCategory, 198, true,
                      "PufeirShoujyl is like a moderately saturated analog limiter.", "2022-11-21",
                      {"Latest"})

namespace
{
constexpr double kKeep = 0.6180339887498949;

// Whether two pairs hold the same bits in both lanes.
bool sameBits(StereoPair a, StereoPair b)
{
    const __m128i equal = _mm_cmpeq_epi32(_mm_castpd_si128(a), _mm_castpd_si128(b));
    return _mm_movemask_epi8(equal) == 0xffff;
}
} // namespace

// Moves one stage: a sample above the threshold is pulled toward the ceiling and the
// gain falls toward ceiling ÷ level; below it the gain recovers. Returns the new gain.
double PufeirShoujyl::stageStep(double& x, double& threshold, double& level, double& gain, const Block& b,
                                double levelRate, double levelRateRoot)
{
    double numerator = 0.0;
    double divisor = 0.0;
    if (std::fabs(x) > threshold)
    {
        x = x > 0.0 ? x * b.keepFactor + b.ceilingShare : x * b.keepFactor - b.ceilingShare;
        threshold = std::fabs(x);
        const double q = b.ceiling / std::fabs(x);
        numerator = (std::fabs(x) > q ? b.ceiling : q) + (std::sqrt(std::fabs(level)) - 1.0) * gain;
        divisor = std::sqrt(std::fabs(level));
    }
    else
    {
        threshold = b.ceiling;
        numerator = (level * level - 1.0) * gain + 1.0;
        divisor = level * level;
    }
    gain = numerator / divisor;
    level = (std::fabs(levelRate * x) + (level - 1.0) * level + levelRateRoot) / level;
    return gain;
}

// Flattened: the paired frame loop would otherwise call its steps, twice the size of the
// loop itself, once per frame.
template <typename T>
[[gnu::flatten]] void PufeirShoujyl::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double pound = static_cast<double>(param[kPound]);
    Block b{};
    b.ceiling = 1.01 - (1.0 - std::pow(1.0 - pound * 0.5, 4));
    b.keepFactor = std::clamp(os > 0.0 ? kKeep / os : kKeep, 0.0, 1.0);
    b.ceilingShare = (1.0 - b.keepFactor) * b.ceiling;
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels run side by side in pairs of lanes, their state held in registers for
    // the block; where a channel takes one side of a test, each lane computes both sides
    // and keeps the one its test picks, so every kept value is the one the channel gives.
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair ceiling = splat<StereoPair>(b.ceiling);
    const StereoPair keepFactor = splat<StereoPair>(b.keepFactor);
    const StereoPair ceilingShare = splat<StereoPair>(b.ceilingShare);
    StereoPair level[5];
    StereoPair stageGain[5];
    for (int i = 0; i < 5; ++i)
    {
        level[i] = pairOf(left.stageLevel[i], right.stageLevel[i]);
        stageGain[i] = pairOf(left.stageGain[i], right.stageGain[i]);
    }
    StereoPair rotatingBlend = pairOf(left.blends.rotatingBlend, right.blends.rotatingBlend);
    StereoPair alternatingBlend = pairOf(left.blends.alternatingBlend, right.blends.alternatingBlend);
    StereoPair applied = pairOf(left.blends.appliedGain, right.blends.appliedGain);
    StereoPair rotatingThreshold = pairOf(left.rotatingThreshold, right.rotatingThreshold);
    StereoPair alternatingThreshold = pairOf(left.alternatingThreshold, right.alternatingThreshold);

    // The lift and the trim come from the rotating threshold, which rests at the ceiling
    // while the signal stays below it: they are worked out again only when its bits move.
    StereoPair heldThreshold = rotatingThreshold;
    StereoPair inverse = one / rotatingThreshold;
    StereoPair sRoot = pairSquareRoot(inverse);
    StereoPair lift = (sRoot + inverse) * 0.5;
    // Which lanes of the lift and of the trim are other than 1 (a lane at 1 keeps its
    // sample as it is), found when they are worked out: in both lanes the frames take a
    // plain product, in neither none.
    const auto lanesOtherThanOne = [&](StereoPair v)
    { return _mm_movemask_pd(reinterpret_cast<__m128d>(v != one)); };
    int liftLanes = lanesOtherThanOne(lift);
    int trimLanes = lanesOtherThanOne(sRoot);
    const auto scaledWhereOtherThanOne = [&](StereoPair v, StereoPair by, int lanes)
    {
        if (lanes == 3) return v * by;
        if (lanes == 0) return v;
        return (by != one) ? v * by : v;
    };
    // The level rate comes from the applied gain, which rests at 1 while the signal stays
    // below the thresholds: it too is worked out again only when those bits move.
    StereoPair heldApplied = applied;
    StereoPair levelRate = applied * 32768.0 / os;
    StereoPair levelRateRoot = pairSquareRoot(levelRate);

    // The turn in a local for the block, out of reach of the outputs' stores.
    dynamics::StageTurns turn = turns;

    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& frame)
        {
            const int rotating = turn.rotating();
            const int alternating = turn.alternating();
            const StereoPair dry = frame;
            StereoPair x = dry;
            if (!sameBits(rotatingThreshold, heldThreshold))
            {
                heldThreshold = rotatingThreshold;
                inverse = one / rotatingThreshold;
                sRoot = pairSquareRoot(inverse);
                lift = (sRoot + inverse) * 0.5;
                liftLanes = lanesOtherThanOne(lift);
                trimLanes = lanesOtherThanOne(sRoot);
            }
            const StereoPair gPrev = applied;
            if (!sameBits(applied, heldApplied))
            {
                heldApplied = applied;
                levelRate = applied * 32768.0 / os;
                levelRateRoot = pairSquareRoot(levelRate);
            }
            x = scaledWhereOtherThanOne(x, lift, liftLanes);
            const auto step = [&](int stage, StereoPair& threshold)
            {
                StereoPair& lv = level[stage];
                StereoPair& g = stageGain[stage];
                const auto above = pairMagnitude(x) > threshold;
                const StereoPair numeratorBelow = (lv * lv - 1.0) * g + 1.0;
                const StereoPair divisorBelow = lv * lv;
                // The side above the threshold costs a division and a root, which no lane
                // keeps while both lanes stay below it.
                if (anyLane(above))
                {
                    const StereoPair pulled =
                        (x > zero) ? x * keepFactor + ceilingShare : x * keepFactor - ceilingShare;
                    const StereoPair pulledSize = pairMagnitude(pulled);
                    const StereoPair q = ceiling / pulledSize;
                    const StereoPair levelRoot = pairSquareRoot(pairMagnitude(lv));
                    const StereoPair numeratorAbove =
                        ((pulledSize > q) ? ceiling : q) + (levelRoot - 1.0) * g;
                    x = above ? pulled : x;
                    threshold = above ? pulledSize : ceiling;
                    g = (above ? numeratorAbove : numeratorBelow) / (above ? levelRoot : divisorBelow);
                }
                else
                {
                    threshold = ceiling;
                    g = numeratorBelow / divisorBelow;
                }
                lv = (pairMagnitude(levelRate * x) + (lv - 1.0) * lv + levelRateRoot) / lv;
                return g;
            };
            StereoPair g = step(rotating, rotatingThreshold);
            applied = g * g + rotatingBlend;
            rotatingBlend = (one - gPrev) * g * g + gPrev * g;
            g = step(alternating, alternatingThreshold);
            applied = applied + alternatingBlend + g * g;
            alternatingBlend = (one - gPrev) * g * g + gPrev * g;
            applied *= 0.25;
            x *= applied;
            x = scaledWhereOtherThanOne(x, sRoot, trimLanes);
            const StereoPair out = wet < 1.0 ? (1.0 - wet) * dry + x * wet : x;
            const StereoPair low = splat<StereoPair>(-0.999);
            const StereoPair high = splat<StereoPair>(0.999);
            // Below -0.999 the smaller of the sample and 0.999 is the sample itself, so the
            // limit at -0.999 may follow the one at 0.999.
            frame = pairMax(pairMin(out, high), low);
            turn.advance();
        },
        kSilencingFrame);

    turns = turn;
    for (int i = 0; i < 5; ++i)
    {
        left.stageLevel[i] = level[i][0];
        right.stageLevel[i] = level[i][1];
        left.stageGain[i] = stageGain[i][0];
        right.stageGain[i] = stageGain[i][1];
    }
    left.blends = {rotatingBlend[0], alternatingBlend[0], applied[0]};
    right.blends = {rotatingBlend[1], alternatingBlend[1], applied[1]};
    left.rotatingThreshold = rotatingThreshold[0];
    right.rotatingThreshold = rotatingThreshold[1];
    left.alternatingThreshold = alternatingThreshold[0];
    right.alternatingThreshold = alternatingThreshold[1];
}

template void PufeirShoujyl::processSamples<float>(float**, float**, int32);
template void PufeirShoujyl::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PufeirShoujyl
