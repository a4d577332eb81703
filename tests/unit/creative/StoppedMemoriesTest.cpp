// A control moved to the end that stops a low-pass memory (its coefficient exactly 0):
// held there from the start the memory never leaves 0, so once the input stops the output
// falls silent; moved there while sound plays, the memory must let go of what it holds
// rather than keep it as an offset for ever.
#include "unit/EffectTestSupport.h"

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

// Half a second of full-scale noise at 0.5, the move, then a second of silence: the
// largest offset (mean of either channel) over the last tenth of a second.
double offsetAfterMove(const StoppingMove& m, float rate)
{
    const std::unique_ptr<TavirOmnivarBase> fx = makeEffect(m.effect);
    fx->sampleRate = rate;
    for (int32 i = 0; i < recordOf(m.effect)->paramCount; ++i) fx->setParameter(i, 0.5f);
    const auto noiseFrames = static_cast<std::size_t>(rate * 0.5f);
    runDouble(*fx, noise(noiseFrames, 0x2545f491u), noise(noiseFrames, 0x9e3779b9u));
    fx->setParameter(m.control, m.to);
    const auto silentFrames = static_cast<std::size_t>(rate);
    const Stereo<double> out = runDouble(*fx, constant(silentFrames, 0.0, 0.0));
    const std::size_t window = silentFrames / 10;
    double sumL = 0.0;
    double sumR = 0.0;
    for (std::size_t n = out.size() - window; n < out.size(); ++n)
    {
        sumL += out.left[n];
        sumR += out.right[n];
    }
    return std::fmax(std::fabs(sumL), std::fabs(sumR)) / static_cast<double>(window);
}

TEST(StoppedMemories, AMoveToTheStopLeavesNoOffset)
{
    for (const StoppingMove& m : kMoves)
        for (const float rate : {44100.0f, 96000.0f})
            EXPECT_LT(offsetAfterMove(m, rate), 1e-6)
                << m.effect << " control " << m.control << " moved to " << m.to << " at " << rate << " Hz";
}
} // namespace
} // namespace taviromnivar::testing
