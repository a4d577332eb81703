// A jump of the rounding grid (the word length, or the coarsening): the sample still to
// be rounded comes out at its own level on the new grid, not at the old grid's scale.
#include "unit/ControlJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlJump kJumps[] = {
    {"PryrkGiasnyn", 0, 1.0f, 0.0f},   {"PryrkBraeneirk", 0, 1.0f, 0.0f}, {"PryrkGiasnyn", 1, 0.0f, 1.0f},
    {"PryrkBraeneirk", 1, 0.0f, 1.0f}, {"PryrkGiasnyn", 1, 1.0f, 0.5f},
};

TEST(CurvatureRoundingGrid, JumpsAreHeardAsMoves)
{
    for (const ControlJump& jump : kJumps) expectJumpHeardAsMove(jump);
}
} // namespace
} // namespace taviromnivar::testing
