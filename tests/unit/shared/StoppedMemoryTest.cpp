#include "host/effects/shared/StoppedMemory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar
{
namespace
{
// Only a coefficient of exactly 0 lets the memory go; any other leaves the step as it was.
TEST(StoppedMemory, OnlyACoefficientOfZeroReleases)
{
    EXPECT_TRUE(StoppedMemoryRelease::forCoefficient(0.0, 44100.0).releases());
    for (const double c : {1e-300, 1e-7, 0.5, 1.0})
    {
        const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(c, 44100.0);
        EXPECT_FALSE(release.releases()) << c;
        double stepped = 0.25;
        double plain = 0.25;
        stepOrRelease(stepped, -0.5, c, release);
        onePoleToward(plain, -0.5, c);
        EXPECT_EQ(stepped, plain) << c;
    }
}

// At every rate a stopped memory falls by 1/e in five milliseconds of uses and reaches exactly
// 0 soon after, never lingering in the denormal range; a memory at 0 stays 0 to the bit, both
// alone and in a pair.
TEST(StoppedMemory, ALetGoMemoryFallsInMillisecondsToExactlyZero)
{
    for (const double rate : {22050.0, 44100.0, 192000.0})
    {
        const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(0.0, rate);
        double memory = 1.0;
        const int perTimeConstant = static_cast<int>(std::lround(kStoppedMemorySeconds * rate));
        for (int n = 0; n < perTimeConstant; ++n) stepOrRelease(memory, 0.9, 0.0, release);
        EXPECT_NEAR(memory, std::exp(-1.0), 2e-3) << rate;
        int uses = perTimeConstant;
        while (memory != 0.0 && uses < 200 * perTimeConstant)
        {
            ASSERT_TRUE(memory == 0.0 || std::fabs(memory) >= 1e-300) << rate;
            release.apply(memory);
            ++uses;
        }
        EXPECT_EQ(memory, 0.0) << rate;
        EXPECT_LT(uses, 100 * perTimeConstant) << rate;

        double silent = 0.0;
        StereoPair pair = {0.0, -0.75};
        for (int n = 0; n < 1000; ++n)
        {
            stepOrRelease(silent, 1.0, 0.0, release);
            stepOrRelease(pair, StereoPair{1.0, 1.0}, 0.0, release);
        }
        EXPECT_EQ(silent, 0.0);
        EXPECT_FALSE(std::signbit(silent));
        EXPECT_EQ(pair[0], 0.0);
        EXPECT_NEAR(pair[1], -0.75 * std::pow(1.0 - release.share, 1000), 1e-15);
    }
}

// A run of still frames lets go only once it has lasted the whole stretch, and any frame
// that is not still starts it again: sound that touches silence for a moment runs on.
TEST(StoppedMemory, AStillRunLetsGoOnlyAfterTheWholeStretch)
{
    EXPECT_EQ(StillRun::lengthAt(48000.0), 240);
    EXPECT_EQ(StillRun::lengthAt(1.0), 1);
    StillRun run;
    const int length = StillRun::lengthAt(44100.0);
    for (int n = 1; n < length; ++n) EXPECT_FALSE(run.step(true, length)) << n;
    EXPECT_FALSE(run.step(false, length));
    for (int n = 1; n < length; ++n) EXPECT_FALSE(run.step(true, length)) << n;
    EXPECT_TRUE(run.step(true, length));
    for (int n = 0; n < 10 * length; ++n) ASSERT_TRUE(run.step(true, length));
    EXPECT_EQ(run.frames, length);
    EXPECT_FALSE(run.step(false, length));
}
} // namespace
} // namespace taviromnivar
