// The bass doctors at the bottom of BsVoice: their generator is barely limited there and
// swings far beyond full scale on loud input. Once the input stops, the subsonic cut and
// the trims must take away what it still holds within a few seconds, not leave it in the
// output as an offset.
#include "unit/AtHostRates.h"
#include "unit/MoveTails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
TEST(BassDoctorTail, LoudInputAtTheLowestVoiceLeavesNoOffset)
{
    struct Case
    {
        const char* what;
        HostSetting setting;
    };
    const Case cases[] = {
        // BsVoice 0 and BassOut 1, with every control at one end: TGrind 0, Grd/Out 1,
        // XOver 0, BsDrive 1, SbDrive 0, SbVoice 1, SubOut 0, Dry/Wet 1.
        {"BsVoice 0", {0.0f, {{1, 1.0f}, {3, 1.0f}, {5, 1.0f}, {7, 1.0f}, {9, 1.0f}}}},
        // SbVoice 0 with every other control at 1: the sub generator, barely limited,
        // swings far and its trims must take that away as well.
        {"SbVoice 0", {1.0f, {{7, 0.0f}}}},
    };
    for (const Case& c : cases)
        for (const char* name : {"GeinTrek", "GeinSkousnaelm"})
            for (const float rate : {44100.0f, 96000.0f})
            {
                const NoiseThenSilence run = noiseThenSilence(name, rate, c.setting, 1.0, 5.0);
                ASSERT_TRUE(run.finite) << name << " at " << rate << " Hz, " << c.what;
                EXPECT_LT(run.endOffset, 0.005) << name << " at " << rate << " Hz, " << c.what;
                EXPECT_LT(decibels(run.endRms), -80.0) << name << " at " << rate << " Hz, " << c.what;
            }
}

// BsVoice brought down to the bottom while noise plays, from the top or after a trip there:
// the subsonic cascade, whose states were written under the top's cut, must not ring on
// under the bottom's for the bass generator to take up. Once the input stops the output
// falls silent as with BsVoice 0 held (after quiet noise at 44.1 kHz in blocks of 64, GeinTrek
// still moved at -39 dBFS about an offset of 0.05 two seconds after it, where the setting
// held gives -109 dBFS).
TEST(BassDoctorTail, BsVoiceBroughtDownEndsAsHeldThere)
{
    struct Case
    {
        std::vector<float> controls; // BsVoice (#4) at 0, where every move ends
        MovedRenderSetup setup;
    };
    const std::vector<float> first = {0.497f, 0.945f, 0.159f, 1.0f,   0.0f,
                                      0.161f, 0.387f, 0.173f, 0.115f, 0.972f};
    const std::vector<float> second = {1.0f, 0.0f, 0.075f, 0.779f, 0.0f, 0.379f, 0.168f, 1.0f, 0.449f, 1.0f};
    const MovedRenderSetup quiet{.rate = 44100.0f, .level = 0.1, .block = 64};
    const Case cases[] = {
        {first, {.rate = 48000.0f, .silenceSeconds = 4.0}},
        {first, quiet},
        {second, quiet},
    };
    struct Moves
    {
        const char* what;
        float start;
        std::vector<TimedMove> moves;
    };
    const Moves movesOf[] = {
        {"from 1 to 0", 1.0f, {{0.75, 4, 0.0f}}},
        {"from 0 to 1 and back", 0.0f, {{0.5, 4, 1.0f}, {1.0, 4, 0.0f}}},
    };
    for (const Case& c : cases)
        for (const Moves& m : movesOf)
            for (const char* name : {"GeinTrek", "GeinSkousnaelm"})
            {
                SCOPED_TRACE(std::string(name) + ", BsVoice " + m.what + ", " + std::to_string(c.setup.rate) +
                             " Hz, noise at " + std::to_string(c.setup.level));
                std::vector<float> start = c.controls;
                start[4] = m.start;
                const MovedRender moved = renderMoved(name, start, m.moves, c.setup);
                const MovedRender held = renderMoved(name, c.controls, {}, c.setup);
                ASSERT_TRUE(moved.finite);
                EXPECT_LT(moved.endOffset, std::max(0.001, 2.0 * held.endOffset))
                    << "held from the start the output ends with an offset of " << held.endOffset;
                EXPECT_LT(moved.endRmsDb, std::max(held.endRmsDb + 10.0, -100.0))
                    << "held from the start what moves ends at " << held.endRmsDb << " dBFS";
            }
}

// In silence the level follower lets its bleed take what the generators still hold down to
// zero, and the sub trim then lets the output go. That must take as long in seconds at every
// rate: counted in frames, the drain of a loud input's swing ended at 64 kHz a tenth of a
// second before 48 kHz's, and at 22.05 kHz its offset still moved at -76 dBFS two seconds
// after the input, where 44.1 kHz had fallen to -100.
TEST(BassDoctorTail, DrainsInSilenceOverTheSameTimeAtEveryRate)
{
    // TGrind 0.84, Grd/Out 0.97, XOver 0.73, BsDrive 1, BsVoice 0.51, BassOut 0.78, SbDrive 1,
    // SbVoice 0.06, SubOut 1, Dry/Wet 0.24.
    const HostSetting setting{
        1.0f, {{0, 0.84f}, {1, 0.97f}, {2, 0.73f}, {4, 0.51f}, {5, 0.78f}, {7, 0.06f}, {9, 0.24f}}};
    for (const char* name : {"GeinTrek", "GeinSkousnaelm"})
    {
        const double at44 = decibels(noiseThenSilence(name, 44100.0f, setting, 1.0, 2.0).endRms);
        for (const float rate : {22050.0f, 88200.0f})
        {
            const NoiseThenSilence run = noiseThenSilence(name, rate, setting, 1.0, 2.0);
            ASSERT_TRUE(run.finite) << name << " at " << rate << " Hz";
            EXPECT_LT(decibels(run.endRms), std::max(at44 + 10.0, -110.0))
                << name << " at " << rate << " Hz, 2 s after the input; at 44.1 kHz " << at44 << " dBFS";
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
