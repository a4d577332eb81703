// A control moved to the end that stops a low-pass state (its coefficient exactly 0):
// held there from the start the state never leaves 0, so once the input stops the output
// falls silent; moved there while loud sound plays, the state must let go of what it holds
// rather than keep it as an offset in the output for ever.
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace taviromnivar::testing
{
namespace
{
struct StoppingMove
{
    const char* effect;
    int32 control;
};

const StoppingMove kMoves[] = {
    {"Vagroung", 0},   // Vagroung: the stages' low-pass
    {"LoagrirvNW", 1}, // MonoBs: the side low-pass
};

TEST(StereoBassStoppedLowPasses, AMoveToTheStopLeavesNoOffset)
{
    for (const StoppingMove& m : kMoves)
        for (const float rate : {44100.0f, 96000.0f})
            EXPECT_LT(offsetAfterStoppingMove(m.effect, m.control, 0.0f, rate), 1e-6)
                << m.effect << " control " << m.control << " at " << rate << " Hz";
}
} // namespace
} // namespace taviromnivar::testing
