#include "host/effects/shared/StoppedMemory.h"

#include "RingOuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// A run of still frames lets go only once it has lasted the whole stretch (half a period
// of 20 Hz by default), and any frame that is not still starts it again: sound that touches
// silence for a moment runs on.
TEST(StoppedMemory, AStillRunLetsGoOnlyAfterTheWholeStretch)
{
    EXPECT_EQ(StillRun::lengthAt(48000.0), 1200);
    EXPECT_EQ(StillRun::lengthAt(48000.0, 0.005), 240);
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

// Only what the denormal guard stands in for is digital silence; the quietest fade is not.
TEST(StoppedMemory, OnlyWhatTheGuardStandsInForIsDigitalSilence)
{
    for (const double x : {0.0, -0.0, 1e-30, -1.1e-23}) EXPECT_TRUE(digitalSilence(x)) << x;
    for (const double x : {1.2e-23, -1e-22, 1e-9, 1.0}) EXPECT_FALSE(digitalSilence(x)) << x;
    EXPECT_FALSE(digitalSilence(std::nan("")));
}

// An offset let go from the start of a silence, frame by frame: the peak of what of its fall
// lies in the audible band (the band run long on the offset held first), in dB below the
// offset, and the seconds until it is below -120 dB of it.
struct LetGoFall
{
    double audiblePeakDb = 0.0;
    double secondsToInaudible = 0.0;
};

LetGoFall fallOfALetGoOffset(double rate, int framesPerUse)
{
    const SilentLetGo letGo = SilentLetGo::at(rate, framesPerUse);
    ringouts::AudibleBand audible(rate);
    for (int n = 0; n < static_cast<int>(30.0 * rate); ++n) audible(1.0);
    StillRun run;
    double memory = 1.0;
    LetGoFall fall;
    double peak = 0.0;
    for (int n = 1; n < static_cast<int>(4.0 * rate); ++n)
    {
        run.step(true, letGo.longest());
        if (n % framesPerUse == 0) SilentLetGo::apply(memory, letGo.forMemory(letGo.shareAt(run), 0.0));
        peak = std::max(peak, std::fabs(audible(memory)));
        if (fall.secondsToInaudible == 0.0 && memory < 1e-6) fall.secondsToInaudible = n / rate;
    }
    fall.audiblePeakDb = 20.0 * std::log10(peak);
    return fall;
}

// A memory that stands still lets go of what it holds with no thump: its fall lies some
// 70 dB below it in the audible band, where a drop within 5 ms gives 12 dB below it, and
// is inaudible within two seconds of the input stopping, at every rate and for memories
// taken in turn as for those used every frame.
TEST(StoppedMemory, AStandingMemoryLetsGoOfAnOffsetWithNoThump)
{
    for (const double rate : {44100.0, 96000.0})
        for (const int framesPerUse : {1, 2})
        {
            SCOPED_TRACE(std::to_string(rate) + " Hz, used on one frame in " + std::to_string(framesPerUse));
            const LetGoFall fall = fallOfALetGoOffset(rate, framesPerUse);
            EXPECT_LT(fall.audiblePeakDb, -68.0);
            EXPECT_GT(fall.secondsToInaudible, 1.5);
            EXPECT_LT(fall.secondsToInaudible, 1.8);
        }
}

// The let-go waits out the silent stretch, then its share rises from nothing; a memory that
// moves at a pace of kHeldSeconds or quicker takes none of it, one standing still all.
TEST(StoppedMemory, TheLetGoRisesAfterTheStretchAndSparesMovingMemories)
{
    const SilentLetGo letGo = SilentLetGo::at(48000.0);
    StillRun run;
    for (int n = 0; n < letGo.after; ++n)
    {
        run.step(true, letGo.longest());
        ASSERT_EQ(letGo.shareAt(run), 0.0) << n;
    }
    double before = 0.0;
    for (int n = 0; n < letGo.rise; ++n)
    {
        run.step(true, letGo.longest());
        ASSERT_GT(letGo.shareAt(run), before) << n;
        before = letGo.shareAt(run);
    }
    EXPECT_DOUBLE_EQ(letGo.shareAt(run), letGo.share);
    run.step(true, letGo.longest());
    EXPECT_DOUBLE_EQ(letGo.shareAt(run), letGo.share);
    EXPECT_EQ(letGo.forMemory(letGo.share, 0.0), letGo.share);
    EXPECT_EQ(letGo.forMemory(letGo.share, letGo.held), 0.0);
    EXPECT_EQ(letGo.forMemory(letGo.share, 0.01), 0.0);
    EXPECT_NEAR(letGo.forMemory(letGo.share, 0.5 * letGo.held), 0.5 * letGo.share, 1e-18);
    run.step(false, letGo.longest());
    EXPECT_EQ(letGo.shareAt(run), 0.0);
}
} // namespace
} // namespace taviromnivar
