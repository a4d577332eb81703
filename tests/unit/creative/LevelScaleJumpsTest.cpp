// A jump of the level the layers are driven at: what the delay lines and the output
// low-pass hold comes out at the level it went in, not at the old scale read on the new.
#include "unit/ControlJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlJump kJumps[] = {
    {"Brouduvim", 0, 1.0f, 0.0f},
    {"Brouduvim", 0, 0.0f, 1.0f},
};

TEST(BrouduvimTopDb, JumpsAreHeardAsMoves)
{
    for (const ControlJump& jump : kJumps) expectJumpHeardAsMove(jump);
}
} // namespace
} // namespace taviromnivar::testing
