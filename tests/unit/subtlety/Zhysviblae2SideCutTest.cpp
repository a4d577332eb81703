// The side low-cut let go of what it holds once "Gaesvou" is at 0: held there, its
// low-passes no longer move, and what they held would stay taken out of the difference of
// the channels as an offset long after the input has stopped.
#include "AllSubtletyEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
TEST(Zhysviblae2SideCut, LetsGoOfWhatItHeldOnceTurnedToZero)
{
    auto fx = makeAt<Zhysviblae2::Zhysviblae2>(48000.0f);
    fx->setParameter(0, 1.0f);
    // Different channels, so that the difference the low-passes follow is far from 0.
    runDouble(*fx, noise(24000, 3u), noise(24000, 7u));
    fx->setParameter(0, 0.0f);
    const Stereo<double> after = runConstant(*fx, 48000, 0.0, 0.0);
    // Nothing left but the word-length stage's dither.
    EXPECT_LT(std::fabs(after.left.back()), 1e-6);
    EXPECT_LT(std::fabs(after.right.back()), 1e-6);
}
} // namespace
} // namespace taviromnivar::testing
