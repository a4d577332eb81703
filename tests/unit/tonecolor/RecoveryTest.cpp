// A single NaN or infinity in the audio costs the tone colour effects a few samples, not
// the rest of the instance's life: every state that feeds back starts again from rest.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace taviromnivar::testing
{
namespace
{
const char* const kEffects[] = {"Kvoashaeng4", "Kvoashaeng5",  "Kvoashaeng6",   "Kvoashaeng7",  "Kvoashaeng8",
                                "Kvoashaeng9", "KvoashaengT",  "KrizzHirourv4", "Blysvaedrysk", "Twehoagizz",
                                "Skoudwalm",   "Loutwoarv",    "Kymos",         "Diavraelt",    "Zikviam",
                                "Keprult",     "GlaeflaelmNim"};

template <typename T> void expectRecovery(const char* name, double bad, float rate)
{
    SCOPED_TRACE(std::string(name) + " after " + std::to_string(bad) + " at " + std::to_string(rate));
    auto fx = makeEffect(name);
    ASSERT_NE(fx, nullptr);
    fx->sampleRate = rate;
    fx->setParameter(0, 0.8f);
    Stereo<T> buffers = filled<T>(3000, T(0.25));
    buffers.left[5] = static_cast<T>(bad);
    buffers.right[9] = static_cast<T>(bad);
    processInBlocks<T>(*fx, buffers, {512});
    for (std::size_t i = 1200; i < buffers.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(buffers.left[i])) << i;
        ASSERT_TRUE(std::isfinite(buffers.right[i])) << i;
    }
}

TEST(ToneColorRecovery, NonFiniteSamplesDoNotStickInTheStates)
{
    for (const char* name : kEffects)
        for (const double bad :
             {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity()})
        {
            expectRecovery<double>(name, bad, 44100.0f);
            expectRecovery<float>(name, bad, 96000.0f);
        }
}
} // namespace
} // namespace taviromnivar::testing
