// Utility effects whose low-passes a control closes: moved there while noise plays, their
// memories held what they had and the output kept an offset after the input stopped.
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlPath kStopped[] = {
    {"Gluzz", 0.5f, 2, {0.5f, 0.0f}},           // Damping: the input, output and loop memories
    {"ShianeskFoavrei", 0.5f, 0, {0.5f, 0.0f}}, // Tone
};

class UtilityStoppedMemories : public ::testing::TestWithParam<ControlPath>
{
};

TEST_P(UtilityStoppedMemories, FallSilentAfterTheInputAsWhenHeldThere)
{
    expectSilentAfterStopping(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Moved, UtilityStoppedMemories, ::testing::ValuesIn(kStopped));
} // namespace
} // namespace taviromnivar::testing
