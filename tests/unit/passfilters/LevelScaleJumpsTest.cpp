// A jump of a level or a reach that what the effect holds was written at: what it holds
// comes out at the level it went in, not at the old scale read on the new.
#include "unit/ControlJumps.h"
#include "unit/SettingJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlJump kJumps[] = {
    {"Trumut3", 1, 1.0f, 0.0f},
    {"Trumut3", 1, 0.0f, 1.0f},
};

TEST(Trumut3TopDb, JumpsAreHeardAsMoves)
{
    for (const ControlJump& jump : kJumps) expectJumpHeardAsMove(jump);
}

// Trumut's followers hold their level at the reach the distance sets and their results at
// its gain correction; TrekDweivik's stages what they pass at the gain "Trim" and "Steep"
// set. Read through the new ones, a jump of the distance gave the level back some 26 dB too
// loud, and one of "Steep" drove the stages added on the old stages' values into the clamp.
const ControlJump kScaledJumps[] = {
    {"Trumut", 0, 1.0f, 0.0f},
};
const SettingJump kQuietScaledJumps[] = {
    {"Trumut", 0, 1.0f, 0.0f, false},
    {"Trumut", 0, 0.0f, 1.0f, true},
    {"TrekDweivik", 1, 0.5f, 1.0f, false},
    {"TrekDweivik", 1, 0.5f, 1.0f, true},
};

TEST(HeldScales, JumpsAreHeardAsMoves)
{
    for (const ControlJump& jump : kScaledJumps) expectJumpHeardAsMove(jump);
    for (const SettingJump& jump : kQuietScaledJumps) expectSettingJumpHeardAsMove(jump);
}
} // namespace
} // namespace taviromnivar::testing
