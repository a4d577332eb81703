// The bass doctors at the bottom of BsVoice: their generator is barely limited there and
// swings far beyond full scale on loud input. Once the input stops, the subsonic cut and
// the trims must take away what it still holds within a few seconds, not leave it in the
// output as an offset.
#include "unit/AtHostRates.h"

#include <gtest/gtest.h>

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
} // namespace
} // namespace taviromnivar::testing
