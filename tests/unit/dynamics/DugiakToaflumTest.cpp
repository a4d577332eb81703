/*
 * Checks a compressor against levels worked out by hand: its gain at rest, the gain that full
 * bloom preserves, and the edge cases of dry/wet and very loud input. Each test builds fresh
 * effects, sets parameters by index, feeds a synthetic signal through runDouble and compares the
 * output samples. Parameters that a test doesn't set keep their defaults.
 */
#include "host/effects/dynamics/DugiakToaflum.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
// With Squish at 0 the fourth power is 1, so this comes to 1.01 - 0 = 1.01. With Squish at 1 the
// same expression gives 1.01 - (1 - 0.0625) = 0.0725, the number used in the full bloom test.
const double kCeiling = 1.01 - (1.0 - std::pow(1.0 - 0.0 * 0.5, 4));
const double kRestLevel =
    (1.0 / kCeiling + std::sqrt(1.0 / kCeiling)) * 0.5 * std::sqrt(1.0 / kCeiling) * 0.5;

TEST(DugiakToaflum, AtRestTheLevelIsTheLiftTimesTheTrim)
{
    EXPECT_NEAR(kRestLevel, 0.494, 0.001);
    Seeded<DugiakToaflum::DugiakToaflum> fx(44100.0f);
    const Stereo<double> out = runDouble(fx, constant(100, 0.01, -0.02));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        ASSERT_NEAR(out.left[i], 0.01 * kRestLevel, 1e-15) << i;
        ASSERT_NEAR(out.right[i], -0.02 * kRestLevel, 1e-15) << i;
    }
    Seeded<DugiakToaflum::DugiakToaflum> quieter(44100.0f);
    quieter.setParameter(2, 0.5f);
    EXPECT_NEAR(runDouble(quieter, constant(1, 0.01)).left[0], 0.005 * kRestLevel, 1e-15);
}

TEST(DugiakToaflum, FullBloomAt44100KeepsTheGainsAtRest)
{
    // Squished hard on a loud low tone, the detector still sees nothing with full bloom.
    Seeded<DugiakToaflum::DugiakToaflum> bloom(44100.0f);
    bloom.setParameter(0, 1.0f);
    bloom.setParameter(1, 1.0f);
    Seeded<DugiakToaflum::DugiakToaflum> plain(44100.0f);
    plain.setParameter(0, 1.0f);
    const std::vector<double> in = constant(3000, 0.3);
    const Stereo<double> withBloom = runDouble(bloom, in);
    const Stereo<double> without = runDouble(plain, in);
    // The lift comes to about 16.25, so the output with bloom is near 4.88 and the one without
    // must end below about 2.44.
    const double lift = (1.0 / 0.0725 + std::sqrt(1.0 / 0.0725)) * 0.5 * std::sqrt(1.0 / 0.0725) * 0.5;
    EXPECT_NEAR(withBloom.left.back(), 0.3 * lift, 1e-9);
    EXPECT_LT(without.left.back(), withBloom.left.back() * 0.5);
}

TEST(DugiakToaflum, DryBelowOneIsBlendedAndLoudInputStaysFinite)
{
    Seeded<DugiakToaflum::DugiakToaflum> fx(44100.0f);
    fx.setParameter(3, 0.0f);
    const std::vector<double> in = noise(300, 121);
    const Stereo<double> out = runDouble(fx, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]);
    Seeded<DugiakToaflum::DugiakToaflum> loud(8000.0f);
    loud.setParameter(0, 1.0f);
    loud.setParameter(1, 1.0f); // bloom above 1 at this rate
    std::vector<double> big = noise(5000, 122);
    for (double& v : big) v *= 10.0;
    for (double v : runDouble(loud, big).left) ASSERT_TRUE(std::isfinite(v));
}
} // namespace
} // namespace taviromnivar::testing
