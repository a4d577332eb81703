// A control moved to the end that stops a low-pass memory (its coefficient exactly 0):
// held there from the start the memory never leaves 0, so once the input stops the output
// falls silent; moved there while sound plays, the memory must let go of what it holds
// rather than keep it as an offset for ever.
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace taviromnivar::testing
{
namespace
{
struct StoppingMove
{
    const char* effect;
    int32 control;
    float to; // the end that stops the memory; the others stay at 0.5
};

const StoppingMove kMoves[] = {
    {"Brouduvim", 3, 1.0f}, // Filter
    {"Flukalm2", 1, 0.0f},  // EncFreq
    {"Flukalm2", 4, 0.0f},  // DecFreq
    {"Flukalm3", 2, 0.0f},  // Shape: the decode stage
    {"Flukalm3", 2, 1.0f},  // Shape: the encode stage
};

TEST(StoppedMemories, AMoveToTheStopLeavesNoOffset)
{
    for (const StoppingMove& m : kMoves)
        for (const float rate : {44100.0f, 96000.0f})
            EXPECT_LT(offsetAfterStoppingMove(m.effect, m.control, m.to, rate), 1e-6)
                << m.effect << " control " << m.control << " moved to " << m.to << " at " << rate << " Hz";
}
} // namespace
} // namespace taviromnivar::testing
