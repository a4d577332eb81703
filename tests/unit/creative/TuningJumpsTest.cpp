// A jump of the tuning of a resonant band: what the band holds is carried to the new
// tuning, so the jump is heard as the band moving, not as the old state rung through the
// new coefficients.
#include "unit/ControlJumps.h"
#include "unit/SettingJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlJump kJumps[] = {
    {"Flosnoazhisk", 0, 1.0f, 0.0f}, {"Flosnoazhisk", 0, 0.0f, 1.0f}, {"Flosnoazhisk", 1, 1.0f, 0.0f},
    {"Flosnoazhisk", 2, 1.0f, 0.0f}, {"Flosnoazhisk", 3, 1.0f, 0.0f},
};

TEST(TuningJumps, AreHeardAsMoves)
{
    for (const ControlJump& jump : kJumps) expectJumpHeardAsMove(jump);
}

// A jump of one control at 0.5 s from chosen settings, on full-scale noise: from the block
// it lands in, no louder than the louder end held from the start by more than the bound.
// (Held against the ends alone: at full scale the input's own level would allow anything.)
struct JumpFromSettings
{
    const char* effect;
    std::vector<float> from;
    int32 control;
    float to;
};

const JumpFromSettings kJumpsFromSettings[] = {
    // Flosnoazhisk with bands near DC, where they pass almost nothing and are steered up to
    // the top of their level: a band jumping from there to the top of the range came out at
    // that level, and the steering, slow while the bands had been near balance, took a
    // quarter of a second to turn it down (at 96 kHz Narrow peaked at +1.9 dBFS where either
    // end held peaks at -12.8, Wide at +8.1 where -12.6, Medium at +1.1 where -14.2).
    {"Flosnoazhisk", {0.0f, 0.0444295f, 0.592261f, 1.0f, 1.0f}, 0, 1.0f},
    {"Flosnoazhisk", {0.550437f, 0.0444295f, 0.0f, 1.0f, 1.0f}, 2, 1.0f},
    {"Flosnoazhisk", {0.0f, 0.0f, 0.0f, 1.0f, 1.0f}, 1, 1.0f},
    // And back down: the band carried from the top comes back near DC steered up again.
    {"Flosnoazhisk", {1.0f, 0.0444295f, 0.592261f, 1.0f, 1.0f}, 0, 0.0f},
    {"Flosnoazhisk", {0.550437f, 0.0444295f, 1.0f, 1.0f, 1.0f}, 2, 0.0f},
};

TEST(TuningJumps, FromSettingsWhereTheBandsAreSteeredApart)
{
    for (const JumpFromSettings& c : kJumpsFromSettings)
        expectJumpFromSettingsHeardAsMove(c.effect, c.from, c.control, c.to, 1.0, 0.5f, kSettingBoundDb, {},
                                          false);
}
} // namespace
} // namespace taviromnivar::testing
