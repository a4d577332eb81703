// Keprult's input rider moves its gain only after the frame it gives has passed, and at
// Drive 0 it hears nothing: a Drive raised at once passed the first frames at the new drive
// gain, up to nine times louder than the rider lets through (+19 dBFS on full-scale noise
// where Drive 1 held peaks at +2). The drive gain now glides across the block.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace taviromnivar::testing
{
namespace
{
// Full-scale noise of random sign for a second, Drive at `from` until the block that
// starts at half a second or after, then at 1; the loudest sample from a quarter second on.
double peakDbWithDriveFrom(float from, float rate, int32 block)
{
    const auto frames = static_cast<std::size_t>(rate);
    std::vector<double> left = signNoise(frames, 0x2545f491u);
    std::vector<double> right = signNoise(frames, 0x9e3779b9u);
    restartLegacyRand();
    const std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*recordOf("Keprult"), rate);
    fx->setParameter(0, 0.846f); // Dry/Wet
    fx->setParameter(1, 0.192f); // Persnlty
    fx->setParameter(2, from);   // Drive
    for (std::size_t done = 0; done < frames; done += static_cast<std::size_t>(block))
    {
        if (done >= frames / 2) fx->setParameter(2, 1.0f);
        double* channels[2] = {left.data() + done, right.data() + done};
        fx->processDoubleReplacing(channels, channels,
                                   static_cast<int32>(std::min<std::size_t>(block, frames - done)));
    }
    double peak = 0.0;
    for (std::size_t n = frames / 4; n < frames; ++n)
        peak = std::max({peak, std::fabs(left[n]), std::fabs(right[n])});
    return 20.0 * std::log10(peak);
}

TEST(Keprult, DriveRaisedAtOnceIsNoLouderThanTheDriveHeld)
{
    for (const auto& [rate, block] :
         {std::pair<float, int32>{48000.0f, 512}, std::pair<float, int32>{44100.0f, 64},
          std::pair<float, int32>{96000.0f, 2048}})
    {
        const double held = peakDbWithDriveFrom(1.0f, rate, block);
        for (const float from : {0.0f, 0.2f})
            EXPECT_LE(peakDbWithDriveFrom(from, rate, block), held + 3.0)
                << "Drive " << from << " -> 1 at " << rate << " Hz, blocks of " << block
                << "; held at 1: " << held << " dBFS";
    }
}
} // namespace
} // namespace taviromnivar::testing
