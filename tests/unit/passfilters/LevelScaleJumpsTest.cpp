// A jump of the level that meets the rings' clip: what the rings hold comes out at the
// level it went in, not at the old scale read on the new.
#include "unit/ControlJumps.h"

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
} // namespace
} // namespace taviromnivar::testing
