// The consoles whose slow states count their speed in samples: what they hold once the
// input stops (the Griasox5 integrator's drift, the Griasox8 DC remover's second state)
// ran out by the sample, and so more slowly per second the lower the rate. After
// full-scale noise the Griasox5 buss fell 9.9 dB a second at 22.05 kHz where 44.1 kHz
// falls 40.6, and the Griasox8 input stages held their offset twice as long. Below
// 44.1 kHz their tails fall per second as at 44.1 kHz.
#include "unit/AtHostRates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace taviromnivar::testing
{
namespace
{
struct RateTail
{
    const char* effect;
    HostSetting setting;
};

void PrintTo(const RateTail& c, std::ostream* out)
{
    *out << c.effect << ", " << describeSetting(c.setting);
}

// The level (RMS with the mean, of both channels) over [from, from + length) seconds.
double levelDb(const Stereo<double>& out, float rate, double from, double length)
{
    const auto first = static_cast<std::size_t>(from * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    double sum = 0.0;
    for (std::size_t n = first; n < first + count; ++n)
        sum += out.left[n] * out.left[n] + out.right[n] * out.right[n];
    return 10.0 * std::log10(sum / (2.0 * static_cast<double>(count)) + 1e-300);
}

// How many decibels a second the tail falls from half a second to two seconds after a
// second of full-scale noise.
double tailFallPerSecond(const RateTail& c, float rate)
{
    const std::unique_ptr<TavirOmnivarBase> fx = effectAtSetting(c.effect, rate, c.setting);
    if (fx == nullptr) return 0.0;
    const auto noiseFrames = static_cast<std::size_t>(rate);
    Stereo<double> buffers = noiseThenSilenceInput(noiseFrames, 3 * noiseFrames);
    processInBlocks(*fx, buffers, {512});
    return (levelDb(buffers, rate, 1.5, 0.25) - levelDb(buffers, rate, 2.75, 0.25)) / 1.25;
}

const RateTail kRateTails[] = {
    {"Griasox5Krizz", {1.0f}},       {"Griasox5Kvoashaeng", {1.0f}}, {"Griasox5SnoumBind", {1.0f}},
    {"Griasox5Krizz", {0.5f}},       {"Griasox8TroukKrizz", {0.6f}}, {"Griasox8TroukKvoashaeng", {1.0f}},
    {"Griasox8KrizzDwo", {}},        {"Griasox8KrizzSkork", {}},     {"Griasox8KvoashaengDwo", {}},
    {"Griasox8KvoashaengSkork", {}}, {"Griasox8TrekDwo", {}},        {"Griasox8TrekSkork", {}},
};

class ConsoleRateTails : public ::testing::TestWithParam<RateTail>
{
};

TEST_P(ConsoleRateTails, FallBelow44kHzAsAt44kHz)
{
    const RateTail& c = GetParam();
    const double at44k = tailFallPerSecond(c, 44100.0f);
    ASSERT_GT(at44k, 1.0) << ::testing::PrintToString(c) << ": the tail at 44.1 kHz is expected to fall";
    for (const float rate : {22050.0f, 24000.0f})
    {
        const double fall = tailFallPerSecond(c, rate);
        EXPECT_GE(fall, 0.8 * at44k) << ::testing::PrintToString(c) << " at " << rate
                                     << " Hz: the tail falls " << fall << " dB a second, at 44.1 kHz "
                                     << at44k;
    }
}

INSTANTIATE_TEST_SUITE_P(Consoles, ConsoleRateTails, ::testing::ValuesIn(kRateTails));
} // namespace
} // namespace taviromnivar::testing
