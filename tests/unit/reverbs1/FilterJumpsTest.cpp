// A jump of Haprysk2's Filter retunes its three low-pass sections at once. Their states,
// written under the old tuning, were read by the new one as a start no input leads to: from
// 10 kHz to 100 Hz the first section drove the tank past the level where its coupling gain
// turns into a growing one, and the output ran away to infinity. The states are carried to
// the new tuning, so the jump is heard as a move.
#include "unit/ControlJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlJump kFilterJumps[] = {
    {"Haprysk2", 0, 1.0f, 0.0f},
    {"Haprysk2", 0, 0.0f, 1.0f},
    {"Haprysk", 0, 1.0f, 0.0f},
};

TEST(HapryskFilter, JumpsAreHeardAsMoves)
{
    for (const ControlJump& jump : kFilterJumps) expectJumpHeardAsMove(jump, 1.0f);
}
} // namespace
} // namespace taviromnivar::testing
