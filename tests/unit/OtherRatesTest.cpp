// Effects that once misbehaved far from the usual rates at settings that are sound at 48 kHz,
// each at a setting and the rates where it did: on full-scale noise and then silence the
// output stays finite, its peak and level lie within 12 dB of what the same setting gives at
// 48 kHz, its tail falls as silent as there (quiet, or at most 20 dB above it) and it keeps
// no offset beyond the one it keeps at 48 kHz.
#include "unit/AtHostRates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Lengths are in seconds, so a case covers the same stretch of time at each rate: at 48 kHz 48000
// frames of noise and 96000 of silence, at 384 kHz 384000 and 768000.
constexpr double kNoiseSeconds = 1.0;
constexpr double kSilenceSeconds = 2.0;
// Holds in both directions, for peak and for RMS: 12 dB is about a factor of four in amplitude, so
// a setting that goes nearly silent fails just as one that grows does.
constexpr double kLevelAllowanceDb = 12.0;
// An alternative to kQuietTailDb, not a further demand: a tail at -70 dBFS passes even where 48
// kHz ends at -150, while one at -50 passes only if 48 kHz ends at -70 or above.
constexpr double kTailMarginDb = 20.0;
constexpr double kQuietTailDb = -60.0;
constexpr double kLargestOffset = 0.02;

// The rows of kCases fill this by position, so the order of the fields is part of the table's
// format.
struct RateCase
{
    const char* effect;
    HostSetting setting;
    std::vector<float> rates;
    // Only completes the failure message, after the word "once"; no check depends on it.
    const char* fault; // what the effect did there
};

// Each row becomes a test of its own, so an effect may appear several times with different
// settings, and a fatal failure in one row leaves the others to run.
const RateCase kCases[] = {
    {"MaesiamZheshis2",
     {0.0f,
      {{0, 0.059f},
       {1, 0.794f},
       {2, 0.534f},
       {3, 0.664f},
       {4, 0.334f},
       {5, 0.706f},
       {6, 0.125f},
       {7, 0.094f},
       {8, 0.989f},
       {9, 0.62f}}},
     {192000.0f, 352800.0f, 384000.0f},
     "its high cut sank below a hertz: silence"},
    {"MaesiamZheshis2",
     {0.0f,
      {{0, 0.619f},
       {1, 0.49f},
       {2, 0.201f},
       {3, 0.102f},
       {4, 0.826f},
       {5, 0.873f},
       {6, 1.0f},
       {7, 0.016f},
       {8, 0.999f},
       {9, 0.817f}}},
     {96000.0f, 352800.0f, 384000.0f},
     "its top band took ever more of the noise, and its gain stayed at 1: 35 dB louder"},
    {"MaesiamZheshis",
     {0.0f,
      {{0, 0.0f},
       {1, 1.0f},
       {2, 0.128f},
       {3, 0.48f},
       {4, 0.791f},
       {5, 0.89f},
       {6, 0.0139f},
       {7, 0.9135f},
       {8, 1.0f},
       {9, 0.469f}}},
     {22050.0f, 24000.0f},
     "its high cut rose to several times its corner at 48 kHz: 18 dB louder"},
    {"Troam2",
     {0.0f, {{0, 0.248f}, {1, 0.575f}}},
     {352800.0f, 384000.0f},
     "its low-pass sank below a hertz: silence"},
    {"Troam2", {0.0f}, {64000.0f, 96000.0f}, "its low-pass at 0 rang on, at -52 dBFS 2 s after the input"},
    {"KwelmProupyrk", {0.0f, {{0, 0.1f}, {1, 0.9f}}}, {352800.0f, 384000.0f}, "its slew fell to -39 dBFS"},
    {"KwelmProupyrk", {0.0f, {{1, 1.0f}}}, {192000.0f, 384000.0f}, "its slew fell to -40 and -60 dBFS"},
    {"Moanousk",
     {0.0f, {{0, 0.192f}, {1, 0.498f}, {2, 0.622f}}},
     {352800.0f, 384000.0f},
     "its resonance rang on with an offset of 0.08"},
    {"VroskabekBB", {0.5f, {{2, 1.0f}, {5, 1.0f}}}, {192000.0f, 352800.0f}, "its texture held an offset"},
    {"Vroskabek", {0.5f, {{2, 1.0f}}}, {192000.0f, 352800.0f}, "its texture held an offset"},
    {"Svaelt", {}, {352800.0f, 384000.0f}, "20 dB louder, its leaky sum far from the input"},
    {"MialtSvaelt", {}, {352800.0f, 384000.0f}, "11 dB louder, its leaky sum far from the input"},
    {"FlaepyndSvaelt", {}, {352800.0f, 384000.0f}, "21 dB louder, its leaky sum far from the input"},
    {"KoumuzzBejourk",
     {0.0f, {{0, 0.103f}, {1, 0.2f}, {2, 0.379f}}},
     {22050.0f, 24000.0f},
     "its ring replayed twice as long: a tail 43 dB above 48 kHz's"},
    {"PlozezzKwelm",
     {0.0f, {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 0.0f}}},
     {22050.0f, 24000.0f},
     "its limit per sample let every step through: the inverted difference fell silent"},
    {"MiazoukTysulm",
     {0.0f, {{0, 0.273f}, {1, 0.151f}, {2, 0.276f}, {3, 0.199f}, {4, 0.802f}}},
     {22050.0f, 24000.0f},
     "its ring replayed twice as long: a tail 37 dB above 48 kHz's"},
    {"Krikvoul",
     {0.0f, {{0, 1.0f}, {1, 0.751406f}, {2, 1.0f}, {3, 0.0f}, {4, 0.705503f}}},
     {22050.0f, 24000.0f},
     "its filters overshot: +17.5 dBFS where 48 kHz gives -3.2"},
    {"TVaebliand",
     {0.0f, {{1, 1.0f}, {2, 0.6f}, {3, 1.0f}}},
     {22050.0f, 24000.0f},
     "the top of Freq went nearer half the rate than at 44.1 kHz: 13 dB louder"},
    // Shares divided by the rate that the top of a control took to 1 below 48 kHz.
    {"Kaegrong", {1.0f}, {22050.0f, 24000.0f}, "its highpass took all it was given: silence"},
    {"Raetweing", {1.0f}, {22050.0f, 24000.0f}, "its highpass took all it was given: silence"},
    {"Raetweing3", {1.0f}, {22050.0f, 24000.0f}, "its highpass took all it was given: silence"},
    {"Joasvyr2", {1.0f}, {22050.0f, 24000.0f}, "its highpass took all it was given: silence"},
    {"Glu", {1.0f}, {22050.0f, 24000.0f}, "its highpass took all it was given: silence"},
    {"Shyr", {1.0f}, {22050.0f, 24000.0f}, "its highpass took all it was given: silence"},
    {"SniskBreproult",
     {0.0f, {{0, 0.08f}, {2, 0.543f}, {3, 0.066f}}},
     {22050.0f, 24000.0f},
     "its faster clock outran its turn and each capture grew: +35 dBFS"},
    {"PoarkViark4",
     {0.5f, {{0, 0.19f}, {1, 1.0f}, {2, 0.0f}}},
     {352800.0f, 384000.0f},
     "its hold never captured: silence"},
    {"DrenyxSnaedwult", {0.5f}, {352800.0f, 384000.0f}, "its corner fell with the rate: 25 dB quieter"},
    {"Dwoblaerv",
     {0.0f, {{0, 0.182f}, {1, 0.044f}, {2, 0.673f}}},
     {352800.0f, 384000.0f},
     "its step sank to a fraction of a hertz: an offset of 0.13"},
    {"Jaekreind", {1.0f, {}}, {352800.0f, 384000.0f}, "its bass smoothers ran 12 dB hotter"},
    {"Trumut",
     {1.0f},
     {352800.0f, 384000.0f},
     "its averaging lasted seven times as long: a tail at -57 dBFS 2 s after the input"},
    {"Trumut2",
     {1.0f},
     {352800.0f, 384000.0f},
     "its make-up gain grew with the rate: 15 dB louder, an offset of 0.45 against 0.14"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RateCase; without it a failing case would be printed as raw bytes.
void PrintTo(const RateCase& c, std::ostream* out)
{
    *out << c.effect << " at " << describeSetting(c.setting);
}

struct Levels
{
    NoiseThenSilence result;
    double rmsDb = -300.0; // while the noise plays
};

// Makes a new instance for each call, so no filter memory passes from the 48 kHz reference to
// another rate or from one rate to the next.
Levels levelsAt(const RateCase& c, float rate)
{
    Levels levels;
    const std::unique_ptr<TavirOmnivarBase> fx = effectAtSetting(c.effect, rate, c.setting);
    // Without an effect there is nothing to render, and the defaults go back with rmsDb still at
    // -300.
    if (fx == nullptr) return levels;
    const std::size_t noiseFrames = static_cast<std::size_t>(kNoiseSeconds * rate);
    // The second count includes the noise: at 48 kHz the two arguments are 48000 and 144000.
    Stereo<double> buffers =
        noiseThenSilenceInput(noiseFrames, noiseFrames + static_cast<std::size_t>(kSilenceSeconds * rate));
    // The effect works in place, so from here on the buffers hold its output and the input is
    // gone.
    processInBlocks(*fx, buffers, {512});
    levels.result = measuredNoiseThenSilence(buffers, rate);
    double sum = 0.0;
    // Stops where the noise stops: averaging over all three seconds would read about 4.8 dB low
    // for an effect that falls silent at once, and would mix the tail into the level.
    for (std::size_t n = 0; n < noiseFrames; ++n)
        sum += buffers.left[n] * buffers.left[n] + buffers.right[n] * buffers.right[n];
    // The 2 averages over both channels, and 10 times the log of a power equals 20 times the log
    // of an amplitude. The tiny addend makes pure silence read -3000 dB instead of minus infinity,
    // whose difference from itself would be NaN in the comparison.
    levels.rmsDb = 10.0 * std::log10(sum / (2.0 * static_cast<double>(noiseFrames)) + 1e-300);
    return levels;
}

class OtherRates : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(OtherRates, BehaveAsAt48kHz)
{
    const RateCase& c = GetParam();
    // The yardstick is rendered afresh with the same code rather than stored, so the checks
    // measure how far the rates differ, not an absolute level.
    const Levels reference = levelsAt(c, 48000.0f);
    // A NaN or infinite reference would leave nothing to compare with, so the row ends before the
    // other rates are rendered.
    ASSERT_TRUE(reference.result.finite);
    const double referencePeakDb = decibels(reference.result.peak);
    const double referenceEndDb = decibels(reference.result.endRms);
    for (const float rate : c.rates)
    {
        const Levels at = levelsAt(c, rate);
        const std::string where =
            std::string(c.effect) + " at " + std::to_string(rate) + " Hz (once " + c.fault + ")";
        // Fatal, so a non-finite render also skips this row's remaining rates, and the level
        // checks below work on finite output.
        ASSERT_TRUE(at.result.finite) << where;
        const double peakDb = decibels(at.result.peak);
        EXPECT_NEAR(peakDb, referencePeakDb, kLevelAllowanceDb)
            << where << ": peak " << peakDb << " dBFS, at 48 kHz " << referencePeakDb;
        EXPECT_NEAR(at.rmsDb, reference.rmsDb, kLevelAllowanceDb)
            << where << ": " << at.rmsDb << " dBFS RMS, at 48 kHz " << reference.rmsDb;
        const double endDb = decibels(at.result.endRms);
        // A quiet tail passes whatever 48 kHz does; a louder one is judged against the reference.
        EXPECT_TRUE(endDb < kQuietTailDb || endDb <= referenceEndDb + kTailMarginDb)
            << where << ": " << endDb << " dBFS " << kSilenceSeconds << " s after the input, at 48 kHz "
            << referenceEndDb;
        // One-sided, unlike the level checks: a smaller offset than at 48 kHz is no failure.
        EXPECT_LE(at.result.endOffset, reference.result.endOffset + kLargestOffset)
            << where << ", at 48 kHz " << reference.result.endOffset;
    }
}

// No name generator is given, so the tests are numbered by row; a row put in the middle renumbers
// those after it, which matters to filters that pick a case by number.
INSTANTIATE_TEST_SUITE_P(Effects, OtherRates, ::testing::ValuesIn(kCases));
} // namespace
} // namespace taviromnivar::testing
