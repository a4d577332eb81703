// A jump of the pressure the air stages are driven at: what the rings hold comes out at
// the level it went in, not at the old scale read on the new.
#include "unit/ControlJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlJump kJumps[] = {
    {"Gobasvylm", 0, 1.0f, 0.0f},
    {"Gobasvylm", 0, 0.0f, 1.0f},
};

TEST(GobasvylmTopDb, JumpsAreHeardAsMoves)
{
    for (const ControlJump& jump : kJumps) expectJumpHeardAsMove(jump);
}
} // namespace
} // namespace taviromnivar::testing
