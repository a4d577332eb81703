// GeinGavroalm2's tone biquads kept their states across a jump of the bass corner (from
// the cap at 0.45 of the rate down to 200 Hz) and rang out 17 dB above either setting held.
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
TEST(GeinGavroalm2, AJumpOfBassIsHeardAsAMove)
{
    expectJumpHeardAsMove({"GeinGavroalm2", 0.5f, 2, {0.0f, 1.0f}}, 0.1);
    expectJumpHeardAsMove({"GeinGavroalm2", 0.5f, 2, {0.0f, 1.0f}}, 1.0);
}
} // namespace
} // namespace taviromnivar::testing
