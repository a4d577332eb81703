// Effects whose one-pole memories stopped where a control was moved to 0, while full-scale
// noise played: the memories, used in turn, held what they last had and sounded on as a
// tone long after the input stopped. Once the input has stopped the output now falls
// silent, as it does with the same setting held from the start, at low and high rates.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace
{
struct StoppedCase
{
    const char* effect;
    std::vector<float> controls; // the other controls, in order
    int32 moved;                 // the control taken from 1 to 0 while the noise plays
    const char* tag = "";        // tells apart cases of the same effect and control
};

const StoppedCase kStopped[] = {
    {"RKiafolt2",
     {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
     5}, // LowCap: a 16 kHz tone at 48 kHz
    {"RKiafolt2", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 6}, // HiCap
    {"Boagraem", {0.5f, 0.5f, 0.5f}, 0},
    {"Vaebliand", {0.5f, 0.5f, 0.5f}, 0},
    {"Kaegrong", {0.5f, 0.5f, 0.5f, 0.5f}, 1},
    {"Raetweing", {0.5f, 0.5f, 0.5f, 0.5f}, 1},
    {"Joasvyr2", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 1},
    {"Piadroashyk", {0.5f, 0.5f}, 0},
    {"Zhazheigloarv", {0.5f, 0.5f}, 0},
    // A steep Slope, whose further links at their lowest corners held an offset of a tenth of
    // full scale.
    {"Piadroashyk", {0.5f, 0.86f}, 0, "Steep"},
    {"Zhazheigloarv", {0.5f, 0.86f}, 0, "Steep"},
    {"GrugoalmZhos", {0.5f}, 0},            // an offset of a third of full scale
    {"Gaegrobialm", {0.5f, 0.5f, 0.5f}, 0}, // Lowpass: the stage sets repeat what they held
    {"Gaegrobialm", {0.5f, 0.5f, 0.5f}, 1}, // Highpass
    {"Gaegrobialm2", {0.5f, 0.5f, 0.5f, 0.5f}, 1},
    {"DrenyxSnaedwult", {0.5f, 0.5f, 0.5f, 0.5f}, 0}, // Freq: the stages hold, an offset
    {"TreikviarkPysSkysnelym",
     {0.94f, 0.35f, 0.985f, 0.434f, 0.946f, 0.181f, 0.0532f, 0.434f, 1.0f},
     0},                                         // Freqcy, with the low band driven hard: an offset of 0.06
    {"MQHork7", {0.5f, 0.5f, 0.5f, 1.0f}, 2},    // Enhance in Clips: the bass smoothers hold, an offset
    {"Vaebliand2", {0.5f, 0.5f, 0.5f, 0.5f}, 0}, // Lowpass: carried into a stop, they held it
};

void PrintTo(const StoppedCase& c, std::ostream* out)
{
    *out << c.effect << " #" << c.moved;
}

// Half a second of full-scale noise and a second and a half of silence; the moved control
// starts at `from` and is set to 0 a quarter of a second in (at a block's start), or is 0
// throughout when `from` is 0. The loudest sample of the last tenth of a second, in dBFS.
double tailPeakDb(const StoppedCase& c, double rate, float from)
{
    const int32 signalFrames = static_cast<int32>(0.5 * rate);
    const int32 total = static_cast<int32>(2.0 * rate);
    std::vector<double> left = testing::signNoise(static_cast<std::size_t>(signalFrames), 0x2545f491u);
    std::vector<double> right = testing::signNoise(static_cast<std::size_t>(signalFrames), 0x9e3779b9u);
    left.resize(static_cast<std::size_t>(total), 0.0);
    right.resize(static_cast<std::size_t>(total), 0.0);
    restartLegacyRand();
    globalSampleRate = static_cast<float>(rate);
    const auto effect = testing::makeEffect(c.effect);
    effect->sampleRate = static_cast<float>(rate);
    for (std::size_t i = 0; i < c.controls.size(); ++i)
        effect->setParameter(static_cast<int32>(i), c.controls[i]);
    effect->setParameter(c.moved, from);
    constexpr int32 kBlock = 512;
    const int32 moveAt = signalFrames / 2 / kBlock * kBlock;
    for (int32 done = 0; done < total; done += kBlock)
    {
        if (done == moveAt) effect->setParameter(c.moved, 0.0f);
        double* channels[2] = {left.data() + done, right.data() + done};
        effect->processDoubleReplacing(channels, channels, std::min(kBlock, total - done));
    }
    double peak = 0.0;
    for (int32 n = total - static_cast<int32>(0.1 * rate); n < total; ++n)
        peak = std::max({peak, std::fabs(left[static_cast<std::size_t>(n)]),
                         std::fabs(right[static_cast<std::size_t>(n)])});
    return 20.0 * std::log10(peak + 1e-300);
}

class MovedToZero : public ::testing::TestWithParam<StoppedCase>
{
};

TEST_P(MovedToZero, FallsSilentAfterTheInputAsWhenHeldThere)
{
    const StoppedCase& c = GetParam();
    ASSERT_NE(testing::makeEffect(c.effect), nullptr) << c.effect;
    for (const double rate : {22050.0, 44100.0, 192000.0})
    {
        const double held = tailPeakDb(c, rate, 0.0f);
        const double moved = tailPeakDb(c, rate, 1.0f);
        EXPECT_LT(held, -120.0) << c.effect << " held at 0, " << rate << " Hz";
        EXPECT_LT(moved, -120.0) << c.effect << " moved from 1 to 0, " << rate << " Hz: " << moved
                                 << " dBFS a second and a half after the input stopped";
    }
}

INSTANTIATE_TEST_SUITE_P(StoppedMemories, MovedToZero, ::testing::ValuesIn(kStopped),
                         [](const ::testing::TestParamInfo<StoppedCase>& c) {
                             return std::string(c.param.effect) + std::to_string(c.param.moved) + c.param.tag;
                         });
} // namespace
} // namespace taviromnivar
