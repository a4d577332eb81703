// plerouzz against the shared gain step run frame by frame: the gain falls under the
// ceiling in loud passages and climbs back to it in moderate ones, so frames start both
// from the ceiling and from below it. The channels come centred, one the other's
// negative, and unrelated.
#include "host/effects/dynamics/ThresholdFreeCommon.h"
#include "host/effects/dynamics/plerouzz.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
enum class Pairing
{
    Centred,
    Negated,
    Unrelated
};

// Moderate, loud past full scale, moderate again, loud at full scale, then quiet.
Stereo<double> material(Pairing pairing)
{
    Stereo<double> s = filled<double>(6000);
    for (std::size_t n = 0; n < s.size(); ++n)
    {
        const double i = static_cast<double>(n);
        const double level = n < 800 ? 0.5 : n < 1400 ? 1.8 : n < 3400 ? 0.6 : n < 4000 ? 1.0 : 0.05;
        const double left = level * std::sin(0.037 * i + 0.1) + 0.001;
        s.left[n] = left;
        s.right[n] = pairing == Pairing::Centred   ? left
                     : pairing == Pairing::Negated ? -left
                                                   : level * std::cos(0.051 * i) - 0.002;
    }
    return s;
}

TEST(PlerouzzCeiling, FramesFromTheCeilingAndFromBelowItMatchTheGainStep)
{
    const bool wideBefore = wideLanesSwitchedOn;
    for (const bool wide : {true, false})
    {
        wideLanesSwitchedOn = wide;
        for (const Pairing pairing : {Pairing::Centred, Pairing::Negated, Pairing::Unrelated})
        {
            SCOPED_TRACE(::testing::Message() << "pairing " << static_cast<int>(pairing)
                                              << (wide ? ", AVX forms" : ", plain forms"));
            const Stereo<double> in = material(pairing);
            Seeded<plerouzz::plerouzz> fx(48000.0f);
            Stereo<double> out = in;
            processInBlocks(fx, out, {1, 5, 64, 256, 511});

            double gain = plerouzz::plerouzz::kCeiling;
            int fromCeiling = 0;
            int fromBelow = 0;
            for (std::size_t n = 0; n < in.size(); ++n)
            {
                ++(gain >= plerouzz::plerouzz::kCeiling ? fromCeiling : fromBelow);
                double left = in.left[n];
                double right = in.right[n];
                dynamics::sharedCurveGain(gain, left, right, plerouzz::plerouzz::kCeiling);
                ASSERT_EQ(std::memcmp(&left, &out.left[n], sizeof left), 0) << "frame " << n;
                ASSERT_EQ(std::memcmp(&right, &out.right[n], sizeof right), 0) << "frame " << n;
            }
            EXPECT_GT(fromCeiling, 100);
            EXPECT_GT(fromBelow, 100);
        }
    }
    wideLanesSwitchedOn = wideBefore;
}
} // namespace
} // namespace taviromnivar::testing
