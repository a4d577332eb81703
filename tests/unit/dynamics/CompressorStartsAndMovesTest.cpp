// Compressors whose gain computer started at full make-up gain before it had heard anything,
// and applied a jump of the threshold with the make-up it brings to a gain value that stood
// for the old threshold: on quiet noise a fresh instance set for strong compression started
// 20 to 30 dB above where it goes on, and a jump into strong compression let the input
// through at the new make-up.
#include "unit/AtHostRates.h"
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlPath kStrongStarts[] = {
    {"Nelm", 1.0f, 0, {1.0f}},          // everything at the top
    {"Nelm", 0.5f, 0, {1.0f}},          // Intenst at the top
    {"Nelm2", 1.0f, 0, {1.0f}},         // everything at the top
    {"Nelm2", 0.5f, 0, {1.0f}},         // Compres at the top
    {"Blaglilt4", 1.0f, 0, {1.0f}},     // everything at the top
    {"Blaglilt4", 0.5f, 0, {1.0f}},     // Pressure at the top
    {"Blaglilt5", 1.0f, 0, {1.0f}},     // everything at the top
    {"Blaglilt5", 0.5f, 0, {1.0f}},     // Pressre at the top
    {"HytSvaerk", 1.0f, 0, {1.0f}},     // everything at the top
    {"DoamVa", 1.0f, 1, {0.0f}},        // Comp at the top, its slowest Speed
    {"DoamVa", 0.5f, 0, {1.0f}},        // Comp at the top
    {"Shodwael2", 0.5f, 0, {0.0f}},     // Thresh at its strongest
    {"DugiakToaflum", 0.5f, 0, {1.0f}}, // Squish at the top
    // The controls at 0 and 1 in turn: both thresholds at 0, the slowest attacks and the
    // band lifts at the top.
    {"BretrinGiaVa", 0.0f, 0, {0.0f}, {0.0f, 1.0f}},
};

class StronglyCompressingFreshStarts : public ::testing::TestWithParam<ControlPath>
{
};

TEST_P(StronglyCompressingFreshStarts, AreNoLouderThanWhatFollows)
{
    expectFreshStartNoLouderThanItGoesOn(GetParam(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Fresh, StronglyCompressingFreshStarts, ::testing::ValuesIn(kStrongStarts));

// Once the input stops, Robryng's slow follower (with Robryng at 0 the quicker one) reached
// the faint noise that stands in for silence while the other still held what it heard,
// and their unlimited ratio lifted that noise: at 176.4 kHz to -82 dBFS nearly two seconds
// after the input.
TEST(Robryng, SilenceAfterSoundStaysSilentAtEveryRate)
{
    for (const float rate : kHostRates)
        EXPECT_LT(decibels(noiseThenSilence("Robryng", rate, {0.0f}, 1.0, 2.0).endRms), -120.0)
            << rate << " Hz";
}

// At the highest rates Shodwael2's first blocks of level take ten samples and more to come
// in: at 384 kHz with every control at 0 its start passed full-scale noise at +14 dBFS.
TEST(Shodwael2, AFreshInstanceStartsNoLouderThanItsInputAtEveryRate)
{
    for (const float rate : kHostRates)
        EXPECT_LE(decibels(noiseThenSilence("Shodwael2", rate, {0.0f}, 0.1, 0.0).peak), 0.5) << rate << " Hz";
}

// Gains a fresh instance found above where its setting holds them: Treidwulm's five stages
// start at 2 where Boost 0.5 holds them at 1.25, and T2Krizz's fader glided from half gain
// to its setting over the first block, a blip at Fader 0.
const ControlPath kStartsAtTheirSetting[] = {
    {"Treidwulm", 0.5f, 0, {0.5f}},
    {"Treidwulm", 0.5f, 1, {1.0f}}, // fully wet
    {"T2Krizz", 1.0f, 9, {0.0f}},   // every band and its corner at the top, Fader at 0
};

class DynamicsFreshStarts : public ::testing::TestWithParam<ControlPath>
{
};

TEST_P(DynamicsFreshStarts, AreNoLouderThanWhatFollows)
{
    expectFreshStartNoLouderThanItGoesOn(GetParam(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Fresh, DynamicsFreshStarts, ::testing::ValuesIn(kStartsAtTheirSetting));

const ControlPath kThresholdJumps[] = {
    {"Nelm", 1.0f, 0, {0.3f, 1.0f}},      // Intenst from its default to the top
    {"Blaglilt4", 0.5f, 0, {0.5f, 1.0f}}, // Pressure
    {"Blaglilt4", 0.5f, 0, {0.0f, 1.0f}},     {"Blaglilt5", 0.5f, 0, {0.5f, 1.0f}}, // Pressre
    {"DugiakToaflum", 0.5f, 0, {0.5f, 1.0f}},                                       // Squish
};

class ThresholdJumps : public ::testing::TestWithParam<ControlPath>
{
};

TEST_P(ThresholdJumps, AreHeardAsMovesOnQuietNoise)
{
    expectJumpHeardAsMove(GetParam(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Jumped, ThresholdJumps, ::testing::ValuesIn(kThresholdJumps));

// On full-scale noise too: Squish back up from 0 to 1 burst out at +13 dBFS where the
// louder end held peaks at -4 dBFS; Input Trim from -12 to +12 dB reached Robryng's
// followers as an attack they lifted (+21 dB).
const ControlPath kLoudJumps[] = {
    {"DugiakToaflum", 0.5f, 0, {0.0f, 1.0f}}, // Squish
    {"Robryng", 1.0f, 0, {0.0f, 1.0f}},       // Input Trim
};

class LoudJumps : public ::testing::TestWithParam<ControlPath>
{
};

TEST_P(LoudJumps, AreHeardAsMovesOnFullScaleNoise)
{
    expectJumpHeardAsMove(GetParam(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Jumped, LoudJumps, ::testing::ValuesIn(kLoudJumps));
} // namespace
} // namespace taviromnivar::testing
