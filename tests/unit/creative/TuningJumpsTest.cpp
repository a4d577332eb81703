// A jump of the tuning of a resonant band: what the band holds is carried to the new
// tuning, so the jump is heard as the band moving, not as the old state rung through the
// new coefficients.
#include "unit/ControlJumps.h"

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
} // namespace
} // namespace taviromnivar::testing
