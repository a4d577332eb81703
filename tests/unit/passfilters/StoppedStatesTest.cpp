// Pass filters whose states all but stop: where the input falls silent or a control moves
// to the bottom of its range, a state that no longer moves held what it last had, and the
// output kept it as an offset (or, from states that take turns, a tone) long after the input
// stopped. Once the input has stopped these now fall silent, as the same setting held from
// the start does.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
struct Stretch
{
    double offset = 0.0;      // the larger of the two channels' means
    double movingDb = -300.0; // the level of what moves about them
};

// Full-scale noise for a second, then silence until `seconds`, at 48 kHz in blocks of 512;
// `moved` (if not negative) goes from `from` to 0 half a second in. What the last half
// second holds.
Stretch lastHalfSecond(const char* effect, const std::vector<float>& controls, int32 moved, float from,
                       double seconds)
{
    constexpr double kRate = 48000.0;
    const int32 signalFrames = static_cast<int32>(kRate);
    const int32 total = static_cast<int32>(seconds * kRate);
    std::vector<double> left = signNoise(static_cast<std::size_t>(signalFrames), 0x2545f491u);
    std::vector<double> right = signNoise(static_cast<std::size_t>(signalFrames), 0x9e3779b9u);
    left.resize(static_cast<std::size_t>(total), 0.0);
    right.resize(static_cast<std::size_t>(total), 0.0);
    restartLegacyRand();
    globalSampleRate = static_cast<float>(kRate);
    const auto fx = makeEffect(effect);
    fx->sampleRate = static_cast<float>(kRate);
    for (std::size_t i = 0; i < controls.size(); ++i) fx->setParameter(static_cast<int32>(i), controls[i]);
    if (moved >= 0) fx->setParameter(moved, from);
    constexpr int32 kBlock = 512;
    const int32 moveAt = signalFrames / 2 / kBlock * kBlock;
    for (int32 done = 0; done < total; done += kBlock)
    {
        if (moved >= 0 && done == moveAt) fx->setParameter(moved, 0.0f);
        double* channels[2] = {left.data() + done, right.data() + done};
        fx->processDoubleReplacing(channels, channels, std::min(kBlock, total - done));
    }
    const int32 from0 = total - static_cast<int32>(0.5 * kRate);
    const int32 count = total - from0;
    double meanL = 0.0;
    double meanR = 0.0;
    for (int32 n = from0; n < total; ++n)
    {
        meanL += left[static_cast<std::size_t>(n)];
        meanR += right[static_cast<std::size_t>(n)];
    }
    meanL /= count;
    meanR /= count;
    double sum = 0.0;
    for (int32 n = from0; n < total; ++n)
    {
        const double l = left[static_cast<std::size_t>(n)] - meanL;
        const double r = right[static_cast<std::size_t>(n)] - meanR;
        sum += l * l + r * r;
    }
    return {std::max(std::fabs(meanL), std::fabs(meanR)), 10.0 * std::log10(sum / (2.0 * count) + 1e-300)};
}

// At these fixed settings silence brings the states to a standstill: DrenyxSnaedwult with
// "Hard" at the top and "Freq" at 0 opens its stages only as far as the signal reaches them,
// and Gaegrobialm's lowpass amount at 0 stops its stage sets.
TEST(StoppedStates, FixedSettingsFallSilentAfterTheInput)
{
    const struct
    {
        const char* effect;
        std::vector<float> controls;
    } cases[] = {
        {"DrenyxSnaedwult", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"Gaegrobialm", {0.0f, 0.5f, 0.5f}},
        {"Gaegrobialm2", {0.0f, 0.5f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases)
    {
        const Stretch end = lastHalfSecond(c.effect, c.controls, -1, 0.0f, 5.0);
        EXPECT_LT(end.offset, 0.001) << c.effect << ": an offset four seconds after the input";
        EXPECT_LT(end.movingDb, -100.0) << c.effect << ": still sounding four seconds after the input";
    }
}

// Boagraem2 and Vaebliand2 never bring their coefficient to 0, but at the bottom of their
// first control it moves their smoothers by a ten-millionth a frame. Moved there from the
// top, they held the last input they had taken whole: up to half of full scale as an
// offset. Carried to the spread of the new setting, they hold about what that setting lets
// in when held from the start.
TEST(StoppedStates, AMoveToTheBottomLeavesNoOffset)
{
    for (const char* effect : {"Boagraem2", "Vaebliand2"})
    {
        const std::vector<float> controls{0.5f, 0.5f, 0.5f, 0.5f};
        const Stretch held = lastHalfSecond(effect, controls, 0, 0.0f, 3.0);
        const Stretch moved = lastHalfSecond(effect, controls, 0, 1.0f, 3.0);
        EXPECT_LT(held.offset, 0.001) << effect << " held at the bottom";
        EXPECT_LT(moved.offset, 0.001) << effect << " moved from the top to the bottom";
    }
}
} // namespace
} // namespace taviromnivar::testing
