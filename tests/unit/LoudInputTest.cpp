// Effects whose loops once ran away on loud input at legal settings, each at a setting
// where it did: the output stays finite and below +60 dBFS, and falls back toward silence
// once the input stops. The sweep of every effect (tests/sweep) runs in the build for use
// only; these few cases also run with the sanitizers, through the restarts they take.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace taviromnivar
{
namespace
{
enum class Signal
{
    Noise,
    LowSine,
    HighSine
};

struct LoudCase
{
    const char* effect;
    std::vector<float> controls;
    Signal signal;
    // Controls taken to these values halfway through the input, where a move ran away.
    std::vector<float> movedTo = {};
};

const LoudCase kCases[] = {
    {"Glu", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, Signal::Noise},       // the bend grew stage by stage
    {"MapriVrourv", {1.0f, 1.0f, 1.0f, 1.0f}, Signal::LowSine},   // the integrator ran past its limit
    {"Sifozz2", {0.0f, 1.0f, 0.0f, 1.0f}, Signal::Noise},         // the loop's saturation gave back more
    {"DrenyxSnaedwult", {1.0f, 1.0f, 1.0f, 1.0f}, Signal::Noise}, // the stages grew to infinity
    {"MiazoukTysulm", {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, Signal::HighSine}, // pinned at +12 dBFS
    {"Kwelm3", {0.0f}, Signal::Noise},                                   // a tone at half the rate
    {"Dwoblaerv", {1.0f, 0.0f, 1.0f}, Signal::Noise},                    // a tone at half the rate
    {"TVaebliand", {0.5f, 1.0f, 0.25f, 1.0f}, Signal::LowSine},          // a tone at half the rate
    {"Troam", {0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f}, Signal::LowSine},    // a tone at half the rate
    {"Gaegrobialm2", {1.0f, 1.0f, 1.0f, 1.0f}, Signal::Noise},           // a pole at -1, driven in step
    {"Keflork2", {1.0f, 0.0f, 1.0f, 0.0f}, Signal::Noise},               // the first glide pumped the states
    {"Keflork2", {1.0f, 0.0f, 0.0f, 1.0f}, Signal::Noise, {0.5f}},       // Freq moved from its top
    {"Kvoashaeng8", {1.0f}, Signal::Noise},                              // a tone at half the rate
    {"PlozezzKwelm", {0.0f, 1.0f, 0.0f, 1.0f}, Signal::Noise},           // held itself up with Halo 0
};

void PrintTo(const LoudCase& c, std::ostream* out)
{
    *out << c.effect;
}

class LoudInput : public ::testing::TestWithParam<LoudCase>
{
};

TEST_P(LoudInput, StaysBoundedAndFallsSilentAfter)
{
    const LoudCase& c = GetParam();
    constexpr double kRate = 44100.0;
    constexpr int32 kSignalFrames = 44100;
    constexpr int32 kTotal = kSignalFrames + 4 * 44100;
    std::vector<double> left(kTotal, 0.0), right(kTotal, 0.0);
    uint32 seedL = 0x2545f491u;
    uint32 seedR = 0x9e3779b9u;
    for (int32 n = 0; n < kSignalFrames; ++n)
    {
        if (c.signal == Signal::Noise)
        {
            seedL = xorshift32(seedL);
            seedR = xorshift32(seedR);
            left[n] = (seedL & 0x80000000u) != 0 ? 1.0 : -1.0;
            right[n] = (seedR & 0x80000000u) != 0 ? 1.0 : -1.0;
        }
        else
        {
            const double turn = 6.283185307179586 * (c.signal == Signal::LowSine ? 50.0 : 5000.0) * n / kRate;
            left[n] = std::sin(turn);
            right[n] = std::sin(turn + 0.5);
        }
    }

    restartLegacyRand();
    globalSampleRate = static_cast<float>(kRate);
    const auto effect = testing::makeEffect(c.effect);
    ASSERT_NE(effect, nullptr) << c.effect;
    effect->sampleRate = static_cast<float>(kRate);
    for (std::size_t i = 0; i < c.controls.size(); ++i)
        effect->setParameter(static_cast<int32>(i), c.controls[i]);
    for (int32 done = 0; done < kTotal; done += 512)
    {
        if (done == kSignalFrames / 2 / 512 * 512)
            for (std::size_t i = 0; i < c.movedTo.size(); ++i)
                effect->setParameter(static_cast<int32>(i), c.movedTo[i]);
        double* channels[2] = {left.data() + done, right.data() + done};
        effect->processDoubleReplacing(channels, channels, std::min(512, kTotal - done));
    }

    double peak = 0.0;
    for (int32 n = 0; n < kTotal; ++n)
    {
        ASSERT_TRUE(std::isfinite(left[n]) && std::isfinite(right[n])) << c.effect << " at frame " << n;
        peak = std::max({peak, std::fabs(left[n]), std::fabs(right[n])});
    }
    EXPECT_LE(peak, 1000.0) << c.effect;
    // What still moves at the end (about each channel's mean) has fallen silent or far
    // below what moved just after the input stopped; an offset held is within full scale.
    const auto window = [&](int32 from, double& offset)
    {
        double meanL = 0.0;
        double meanR = 0.0;
        for (int32 n = from; n < from + 4410; ++n)
        {
            meanL += left[n] / 4410;
            meanR += right[n] / 4410;
        }
        double sum = 0.0;
        for (int32 n = from; n < from + 4410; ++n)
            sum += (left[n] - meanL) * (left[n] - meanL) + (right[n] - meanR) * (right[n] - meanR);
        offset = std::max(std::fabs(meanL), std::fabs(meanR));
        return 10.0 * std::log10(sum / (2.0 * 4410) + 1e-30);
    };
    double offset = 0.0;
    const double early = window(kSignalFrames + 11025, offset);
    const double end = window(kTotal - 4410, offset);
    EXPECT_TRUE(end < -60.0 || end < early - 20.0) << c.effect << ": " << end << " dBFS at the end, " << early
                                                   << " dBFS a quarter second after the input stopped";
    EXPECT_LE(offset, 1.0) << c.effect;
}

INSTANTIATE_TEST_SUITE_P(OnceRanAway, LoudInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoudCase>& c)
                         { return std::string(c.param.effect) + (c.param.movedTo.empty() ? "" : "Moved"); });
} // namespace
} // namespace taviromnivar
