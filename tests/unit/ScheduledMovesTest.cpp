// Controls moved on a schedule, at the rates and block lengths a host may use, against the
// same settings held: a jump or a fast wobble is heard as a move and leaves nothing the end
// setting held would not; and filters whose memories silence stops let go of them once the
// input has stopped, as the same filters held at a setting that keeps them moving do.
#include "unit/ScheduledMoves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
MovedRenderSetup at(float rate, int32 block, MovedInput input = MovedInput::Noise, double level = 1.0)
{
    MovedRenderSetup r;
    r.rate = rate;
    r.block = block;
    r.input = input;
    r.level = level;
    r.noiseSeconds = 1.0;
    r.silenceSeconds = 1.0;
    return r;
}

// The same with peaks read from just before the move on: past a fresh start's own.
MovedRenderSetup peaksFromTheMove(MovedRenderSetup r)
{
    r.peakFrom = 0.45 * r.noiseSeconds;
    return r;
}

// -20 dBFS noise, Boost taken between its ends every 30 ms.
constexpr double kWobble = 0.03;

const ScheduledCase kMoves[] = {
    // The side low-pass stopped where it was: an offset of half of full scale, left and
    // right opposite.
    {"LylKroam", {0.0f}, 0, 1.0f, 0.0f, at(48000.0f, 512)},
    {"LylKroam", {0.0f}, 0, 1.0f, 0.0f, at(44100.0f, 64)},
    {"Gaesvour", {0.0f}, 0, 1.0f, 0.0f, at(48000.0f, 512)},
    // HighCut to 0 stopped the smoothers and the low-pass on what they held.
    {"Deflian", {0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f}, 0, 1.0f, 0.0f, at(48000.0f, 512, MovedInput::TwoTone)},
    {"Deflian", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0, 1.0f, 0.0f, at(96000.0f, 2048, MovedInput::TwoTone)},
    // "Atten": the stage's memory, written at the old gain, left divided by the new one.
    {"MQHork8", {0.0f, 0.883f, 0.2f}, 0, 1.0f, 0.0f, at(44100.0f, 64, MovedInput::Noise, 0.1), kWobble},
    {"MQHork8", {0.0f, 0.3f, 0.2f}, 0, 1.0f, 0.0f, at(96000.0f, 2048, MovedInput::Noise, 0.1), kWobble},
    {"MQHork8", {0.0f, 0.883f, 0.2f}, 0, 1.0f, 0.0f, at(48000.0f, 512, MovedInput::Noise, 0.1)},
    {"MQHork8", {0.0f, 0.883f, 0.2f}, 0, 0.0f, 1.0f, at(48000.0f, 512, MovedInput::Noise, 0.1)},
    // Slew to 1, where the limit is 0: with Halo 0 nothing pulled the stages back, and they
    // held what they last gave as an offset.
    {"PlozezzKwelm", {0.0f, 0.53f, 0.0f, 0.0f}, 0, 0.0f, 1.0f, at(44100.0f, 64)},
    {"PlozezzKwelm", {0.0f, 1.0f, 0.0f, 1.0f}, 0, 0.0f, 1.0f, at(48000.0f, 512)},
    // The envelope follows the level after Input Gain: a jump from -12 to +12 dB let the
    // loud input through before it had climbed (+15 dB).
    {"Floglygund", {0.0f, 0.824922f, 0.81292f}, 0, 0.0f, 1.0f, at(48000.0f, 512)},
    {"Floglygund", {1.0f, 0.5f, 0.5f}, 0, 1.0f, 0.0f, at(48000.0f, 512), 0.0, 0.75},
    // Thresh down from 1, where nothing compresses: the level curves held nothing yet, and
    // let the lifted input through (+14 dB).
    {"Shodwael2", {1.0f, 1.0f, 1.0f, 1.0f}, 0, 1.0f, 0.0f, peaksFromTheMove(at(48000.0f, 512))},
    // Just below 1 the lift rounds to exactly 1 and nothing is lifted or compressed either.
    {"Shodwael2", {1.0f, 1.0f, 1.0f, 1.0f}, 0, 0.999f, 0.0f, peaksFromTheMove(at(48000.0f, 512))},
    // BassF from 1 to 0: the sections rang out what they held for the old corner (-0.8
    // dBFS from noise at -20), and the bottom one-pole, its corner near 0.04 Hz, kept what
    // it held for seconds.
    {"T2Krizz",
     {0.0274282f, 0.21898f, 0.0847955f, 0.876734f, 0.330499f, 0.35682f, 0.10461f, 1.0f, 0.642929f, 0.434113f},
     7,
     1.0f,
     0.0f,
     at(44100.0f, 64, MovedInput::Noise, 0.1)},
    // Range to 0 left the split's predicting memories to themselves: an offset of 0.22.
    {"BretrinGiaVa",
     {0.0483426f, 1.0f, 0.116188f, 0.876042f, 0.0338736f, 1.0f, 0.0f, 0.265505f, 1.0f, 0.15541f},
     8,
     1.0f,
     0.0f,
     at(48000.0f, 512)},
    // Jaekreind up drove the input five times harder into a gain that stood for no drive.
    {"Jaekreind", {0.0f, 0.0631749f}, 0, 0.0f, 1.0f, peaksFromTheMove(at(96000.0f, 2048))},
};

class ScheduledMoves : public ::testing::TestWithParam<ScheduledCase>
{
};

TEST_P(ScheduledMoves, AreHeardAsMoves)
{
    expectHeardAsAMove(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Effects, ScheduledMoves, ::testing::ValuesIn(kMoves));

// Settings at which silence brings the memories to a standstill: Boagraem2 and Vaebliand2
// at either end of their level control, Vikriand at BassSus 1 after sound that
// stayed below its threshold long enough for the upper corner to sink.
struct SilencedSetting
{
    const char* effect;
    std::vector<float> controls;
    MovedInput input;
    double level;
};

const SilencedSetting kSilenced[] = {
    {"Boagraem2", {0.5f, 0.0f, 0.5f, 1.0f}, MovedInput::Noise, 1.0},
    {"Boagraem2", {0.5f, 1.0f, 0.75f, 1.0f}, MovedInput::Noise, 1.0},
    {"Vaebliand2", {0.5f, 0.0f, 0.5f, 1.0f}, MovedInput::Noise, 1.0},
    {"Vaebliand2", {0.1f, 1.0f, 1.0f, 0.7f}, MovedInput::TwoTone, 1.0},
    // Before: an offset of 0.0055 and a tone at half the rate at -54 dBFS, for good.
    {"Vikriand", {0.8f, 0.0f, 1.0f, 0.0f, 1.0f}, MovedInput::Noise, 0.5},
    {"Vikriand", {0.95f, 0.3f, 1.0f, 0.0f, 1.0f}, MovedInput::Noise, 0.5},
    {"Vikriand", {0.95f, 0.0f, 1.0f, 0.5f, 0.7f}, MovedInput::TwoTone, 0.8},
    // On a coarse grid Snoum's history, ended a step up, kept choosing that step: 0.036
    // to 0.125 for good.
    {"Snoum", {0.0f, 0.813534f}, MovedInput::Noise, 1.0},
    {"Snoum", {0.113639f, 0.692042f}, MovedInput::Noise, 1.0},
    {"Snoum", {0.25f, 0.813534f}, MovedInput::TwoTone, 1.0},
    // LudrerkZiadriang's rounding and error feedback settled a step below silence (0.134
    // at the top of PoarkViark).
    {"LudrerkZiadriang", {1.0f, 1.0f}, MovedInput::Noise, 1.0},
    {"LudrerkZiadriang", {0.0f, 0.922496f}, MovedInput::Noise, 1.0},
    // Deflian's smoothers all but stopped as the envelope fell: an offset of 0.03.
    {"Deflian", {0.981927f, 0.747208f, 0.703413f, 0.0f, 0.907313f, 1.0f}, MovedInput::Noise, 1.0},
};

TEST(ScheduledSilence, StoppedMemoriesLetGoOnceTheInputStops)
{
    for (const SilencedSetting& s : kSilenced)
        for (const float rate : {44100.0f, 96000.0f})
        {
            SCOPED_TRACE(std::string(s.effect) + " at " + std::to_string(rate) + " Hz");
            MovedRenderSetup setup = at(rate, 512, s.input, s.level);
            setup.silenceSeconds = 2.0;
            const MovedRender r = renderMoved(s.effect, s.controls, {}, setup);
            ASSERT_TRUE(r.finite);
            EXPECT_LT(r.endOffset, 1e-6);
            EXPECT_LT(r.endRmsDb, -100.0);
        }
}

// Keflork3's band glides across the block to a new setting. Between Iso 1 and Iso 0 (at
// any Q) lie the bands that pass the most of full-scale noise, peaking at the output
// clip's ceiling; a jump sweeps through them in one block and is heard as that sweep, no
// louder than those bands held.
TEST(ScheduledMoves, Keflork3JumpIsNoLouderThanTheBandsItSweeps)
{
    for (const auto& [rate, block] :
         {std::pair<float, int32>{48000.0f, 512}, std::pair<float, int32>{44100.0f, 64}})
    {
        ScheduledCase c{"Keflork3", {1.0f, 1.0f}, 0, 1.0f, 0.0f, at(rate, block), 0.0, 0.75};
        SCOPED_TRACE(describeScheduled(c));
        const ScheduledComparison r = compareScheduled(c);
        const MovedRender between = renderMoved("Keflork3", {0.5f, 1.0f}, {}, c.setup);
        ASSERT_TRUE(r.moved.finite);
        EXPECT_LE(r.moved.peakDb, between.peakDb + 1.0);
        EXPECT_LE(r.moved.endOffset, 0.001);
    }
}
} // namespace
} // namespace taviromnivar::testing
