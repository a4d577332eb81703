// A jump of the tape echoes' band-pass tuning: the repeats change colour, and the filters'
// state, carried to the new tuning, rings no louder than the new tuning does. Left at the
// old tuning's weights, it rings up through the loop over the next two repeats.
#include "unit/ControlJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlJump kJumps[] = {
    {"GiaskFleikvork2", 2, 1.0f, 0.0f}, {"GloupraekFleikvork", 2, 1.0f, 0.0f},
    {"GiaskFleikvork2", 2, 0.0f, 1.0f}, {"GiaskFleikvork2", 3, 1.0f, 0.0f},
    {"GiaskFleikvork2", 3, 0.0f, 1.0f},
};

TEST(TapeLoopRetune, JumpsAreHeardAsMoves)
{
    for (const ControlJump& jump : kJumps) expectJumpHeardAsMove(jump, 2.5f);
}
} // namespace
} // namespace taviromnivar::testing
