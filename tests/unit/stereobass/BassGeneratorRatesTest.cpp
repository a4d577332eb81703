// A bass generator whose smoothing coefficient grows as the rate falls: at the lowest
// rates a host runs its top Frequency must still leave the low-passes stable and smooth,
// not overshooting into a ringing at half the rate far louder than at 48 kHz.
#include "unit/AtHostRates.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
TEST(BassGeneratorRates, TopFrequencyAtLowRatesStaysAsLoudAsAt48kHz)
{
    const HostSetting top{1.0f};
    const NoiseThenSilence reference = noiseThenSilence("MapriVrourv", 48000.0f, top, 1.0, 2.0);
    ASSERT_TRUE(reference.finite);
    for (const float rate : {22050.0f, 24000.0f, 32000.0f})
    {
        const NoiseThenSilence run = noiseThenSilence("MapriVrourv", rate, top, 1.0, 2.0);
        ASSERT_TRUE(run.finite) << rate << " Hz";
        EXPECT_LE(decibels(run.peak), decibels(reference.peak) + 6.0)
            << rate << " Hz: at 48 kHz the output peaks at " << decibels(reference.peak) << " dBFS";
        // Two seconds after the noise the output is as still as at 48 kHz.
        EXPECT_LE(decibels(run.endRms), decibels(reference.endRms) + 10.0)
            << rate << " Hz: at 48 kHz the end moves at " << decibels(reference.endRms) << " dBFS";
    }
}
} // namespace
} // namespace taviromnivar::testing
