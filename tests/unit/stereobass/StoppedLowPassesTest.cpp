// A control moved to the end that stops a low-pass state (its coefficient exactly 0):
// held there from the start the state never leaves 0, so once the input stops the output
// falls silent; moved there while loud sound plays, the state must let go of what it holds
// rather than keep it as an offset in the output for ever.
#include "unit/EffectTestSupport.h"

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

// Half a second of full-scale noise with every control at 0.5, the control moved to 0,
// then a second of silence: the largest offset (mean of either channel) over the last
// tenth of a second.
double offsetAfterMove(const StoppingMove& m, float rate)
{
    const std::unique_ptr<TavirOmnivarBase> fx = makeEffect(m.effect);
    fx->sampleRate = rate;
    for (int32 i = 0; i < recordOf(m.effect)->paramCount; ++i) fx->setParameter(i, 0.5f);
    const auto noiseFrames = static_cast<std::size_t>(rate * 0.5f);
    runDouble(*fx, noise(noiseFrames, 0x2545f491u), noise(noiseFrames, 0x9e3779b9u));
    fx->setParameter(m.control, 0.0f);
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

TEST(StereoBassStoppedLowPasses, AMoveToTheStopLeavesNoOffset)
{
    for (const StoppingMove& m : kMoves)
        for (const float rate : {44100.0f, 96000.0f})
            EXPECT_LT(offsetAfterMove(m, rate), 1e-6)
                << m.effect << " control " << m.control << " at " << rate << " Hz";
}
} // namespace
} // namespace taviromnivar::testing
