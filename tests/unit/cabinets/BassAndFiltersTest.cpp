// The bass amplifier, the bass drive, the section-cascade cabinet and the Kalman
// band-pass.
#include "unit/EffectTestSupport.h"
#include "unit/MovedThenSilence.h"

#include "host/effects/cabinets/Treiroar.h"
#include "host/effects/cabinets/Troam2.h"
#include "host/effects/cabinets/ZhosKaegrong.h"
#include "host/effects/cabinets/ZhosPlam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// ---- ZhosPlam -------------------------------------------------------------------------

class ZhosPlamProbe : public Probe<ZhosPlam::ZhosPlam>
{
public:
    // Works the block values out again from the current sampleRate and parameters, so a test can
    // change a setting and read the result without processing any audio.
    double drive() const { return blockValues().drive; }
    double crossoverCoefficient() const { return blockValues().k; }
    // Refers to the live channel, so pointers taken from it follow the state across later runs.
    // The type is qualified from taviromnivar because inside this class plain ZhosPlam finds the
    // inherited class name, not the namespace that holds BassChannel.
    const taviromnivar::ZhosPlam::BassChannel& left() const { return channelL; }
};

// Scales its own copy, so the caller's signal keeps its level.
std::vector<double> scaled(std::vector<double> v, double by)
{
    for (double& x : v) x *= by;
    return v;
}

// Drive is nine times the square of High: the default 0.75 gives 9 * 0.5625 = 5.0625, and 1 gives
// 9. The crossover coefficient halves when the rate doubles, from 0.344 to 0.172.
TEST(ZhosPlam, BlockValues)
{
    ZhosPlamProbe fx;
    fx.sampleRate = 44100.0f;
    EXPECT_DOUBLE_EQ(fx.drive(), 5.0625);
    EXPECT_DOUBLE_EQ(fx.crossoverCoefficient(), 0.344);
    fx.sampleRate = 88200.0f;
    EXPECT_DOUBLE_EQ(fx.crossoverCoefficient(), 0.172);
    fx.setParameter(ZhosPlam::kHigh, 1.0f);
    EXPECT_DOUBLE_EQ(fx.drive(), 9.0);
    // A huge typed "High" must not make the shaper's loop practically endless.
    fx.setParameter(ZhosPlam::kHigh, 1e30f);
    // Squared, 1e30 would give a drive of about 9e60, so this equality shows the cap at work. The
    // run below must then finish and stay finite.
    EXPECT_EQ(fx.drive(), ZhosPlam::kLargestDrive);
    const Stereo<double> out = runDouble(fx, testSignal(2000), testSignal(2000));
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(ZhosPlam, AllBandsAtZeroGiveExactSilence)
{
    // Dry and Sub keep their default of 0, so with High and Dub at 0 no band is left to add
    // anything, not even the tiny values the guard puts in.
    ZhosPlamProbe fx;
    fx.sampleRate = 44100.0f;
    fx.setParameter(ZhosPlam::kHigh, 0.0f);
    fx.setParameter(ZhosPlam::kDub, 0.0f);
    for (double v : runDouble(fx, testSignal(1000)).left) ASSERT_EQ(v, 0.0);
}

// With only "Dry" the output is the guarded input less what the 26 one-pole stages
// follow of it; the guard here has its own, far lower threshold.
TEST(ZhosPlam, DryAloneIsTheInputLessItsDcCascade)
{
    // Seeded starts the left seed at kSeedL, where the calculation by hand below starts too.
    // Without a known seed the value put in for in[11] could not be predicted.
    Seeded<ZhosPlam::ZhosPlam> fx(48000.0f);
    fx.setParameter(ZhosPlam::kHigh, 0.0f);
    fx.setParameter(ZhosPlam::kDub, 0.0f);
    fx.setParameter(ZhosPlam::kDry, 1.0f);
    std::vector<double> in = testSignal(600);
    in[10] = 1e-40; // above the guard's threshold
    in[11] = 0.0;   // below it: the seed scaled by 1.18e-43
    const std::vector<double> out = runDouble(fx, in, in).left;
    // The coefficient shrinks as the rate grows: at 48 kHz it is 1.4e-6 / 1.0884, about 1.286e-6.
    const double c = 1.4e-6 / (48000.0 / 44100.0);
    double t[26] = {};
    uint32 seed = kSeedL;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        double x = in[i];
        if (std::fabs(x) < 1.18e-43) x = static_cast<double>(seed) * 1.18e-43;
        // The seed moves on every frame, used or not, so the sample replaced at index 11 takes the
        // seed after eleven steps.
        seed = xorshift32(seed);
        t[0] = (1.0 - c) * t[0] + x * c;
        double e = x - t[0];
        double total = t[0];
        for (int s = 1; s < 26; ++s)
        {
            // Each stage follows what the stages before it left over, and total gathers what they
            // all follow. The order of operations matters, because the result is compared exactly
            // and a different grouping would round differently.
            t[s] = e * c + (1.0 - c) * t[s];
            e = e - t[s];
            total += t[s];
        }
        ASSERT_EQ(out[i], x - total) << i;
    }
}

TEST(ZhosPlam, SubNeedsTheDubBand)
{
    // High at its default and Dry at 0.3 keep both outputs from being silent, so the equality
    // compares real signal. Sub is 0 by default, so the two instances differ in Sub alone.
    const std::vector<double> in = testSignal(3000);
    Seeded<ZhosPlam::ZhosPlam> without;
    without.setParameter(ZhosPlam::kDub, 0.0f);
    without.setParameter(ZhosPlam::kDry, 0.3f);
    Seeded<ZhosPlam::ZhosPlam> with;
    with.setParameter(ZhosPlam::kDub, 0.0f);
    with.setParameter(ZhosPlam::kDry, 0.3f);
    with.setParameter(ZhosPlam::kSub, 1.0f);
    EXPECT_EQ(runDouble(without, in).left, runDouble(with, in).left);
    // With the dub band on, the sub band is heard.
    Seeded<ZhosPlam::ZhosPlam> dubOnly;
    dubOnly.setParameter(ZhosPlam::kSub, 0.0f);
    Seeded<ZhosPlam::ZhosPlam> dubAndSub;
    dubAndSub.setParameter(ZhosPlam::kSub, 1.0f);
    EXPECT_NE(runDouble(dubOnly, in).left, runDouble(dubAndSub, in).left);
}

TEST(ZhosPlam, TheCrossoverPhasesAlternateStartingWithB)
{
    // Odd slots of the crossover belong to phase B, even ones to phase A. Runs of one frame allow
    // a look at the state between frames: the first moves 1, 3 and 5, the second moves 0 and
    // leaves 1 as it was.
    ZhosPlamProbe fx;
    fx.sampleRate = 44100.0f;
    runDouble(fx, std::vector<double>{0.5});
    const double* s = fx.left().crossover;
    EXPECT_EQ(s[0], 0.0);
    EXPECT_EQ(s[2], 0.0);
    EXPECT_EQ(s[4], 0.0);
    EXPECT_NE(s[1], 0.0);
    EXPECT_NE(s[3], 0.0);
    EXPECT_NE(s[5], 0.0);
    const double b1 = s[1];
    runDouble(fx, std::vector<double>{0.5});
    EXPECT_NE(s[0], 0.0);
    EXPECT_EQ(s[1], b1);
}

TEST(ZhosPlam, ResonatorsMoveInTurnFromTheSecondFrame)
{
    ZhosPlamProbe fx;
    fx.sampleRate = 44100.0f;
    // One resonator moves per frame: none on frame 1, r[0] on frame 2, r[1] on frame 3, r[2] on
    // frame 4. The checks for 0 fail if a later one moves early.
    const double* r = fx.left().dubResonator;
    runDouble(fx, std::vector<double>{0.5});
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(r[1], 0.0);
    EXPECT_EQ(r[2], 0.0);
    runDouble(fx, std::vector<double>{0.5});
    EXPECT_NE(r[0], 0.0);
    EXPECT_EQ(r[1], 0.0);
    runDouble(fx, std::vector<double>{0.5});
    EXPECT_NE(r[1], 0.0);
    EXPECT_EQ(r[2], 0.0);
    runDouble(fx, std::vector<double>{0.5});
    EXPECT_NE(r[2], 0.0);
}

// Without the resonators the float operation is the double one dithered; with them it
// halves their cross weight.
TEST(ZhosPlam, TheFloatOperationHalvesOnlyTheResonatorsCrossWeight)
{
    std::vector<float> inF;
    std::vector<double> inD;
    for (double v : testSignal(400))
    {
        inF.push_back(static_cast<float>(v));
        // Rounded to float first, so that both operations hear identical samples and a difference
        // can only come from the processing.
        inD.push_back(static_cast<double>(static_cast<float>(v)));
    }
    for (float dub : {0.0f, 0.75f})
    {
        Seeded<ZhosPlam::ZhosPlam> fx64;
        Seeded<ZhosPlam::ZhosPlam> fx32;
        fx64.setParameter(ZhosPlam::kDub, dub);
        fx32.setParameter(ZhosPlam::kDub, dub);
        const std::vector<double> d = runDouble(fx64, inD, inD).left;
        const std::vector<float> f = runFloat(fx32, inF, inF).left;
        bool same = true;
        // Frame i is dithered with the seed after i + 1 steps, so frame 0 already uses a seed
        // moved once. One mismatch makes same false for good.
        for (std::size_t i = 0; i < inD.size(); ++i)
            same = same && f[i] == static_cast<float>(ditheredByHand(d[i], advancedBy(kSeedL, i + 1)));
        // This checks both directions: at Dub 0 every frame must match, at 0.75 at least one must
        // differ.
        EXPECT_EQ(same, dub == 0.0f) << dub;
    }
}

TEST(ZhosPlam, OutputStaysBoundedOnLoudInput)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        auto fx = probeAt<ZhosPlam::ZhosPlam>(rate);
        fx->setParameter(ZhosPlam::kSub, 1.0f);
        fx->setParameter(ZhosPlam::kDub, 1.0f);
        const std::vector<double> out = runDouble(*fx, scaled(noise(20000, 7u), 4.0)).left;
        // The limit of 100 is loose on purpose of the check: it catches resonators that run away,
        // not a wrong level.
        for (double v : out) ASSERT_LT(std::fabs(v), 100.0);
    }
}

TEST(ZhosPlam, ABandsLevelMovedWhileItsResonatorsRingIsHeardAsAMove)
{
    // The resonators settle where their soft limit holds them, a level that grows as the
    // limit loosens with a lower Dub or Sub. Brought down to 0 and up again while loud noise
    // played, a band's resonators kept the level of the loose limit and ran away under the
    // tight one, to a non-finite output.
    for (const int32 band : {ZhosPlam::kDub, ZhosPlam::kSub})
        for (const float rate : {44100.0f, 96000.0f})
        {
            SCOPED_TRACE(std::to_string(band) + " at " + std::to_string(rate));
            const HostSetting setting{0.5f};
            // The reference: the band stays at 1 throughout. The moved run has the same rate and
            // setting and also ends at 1, so only the dip to 0 between 0.5 and 1.0 sets them
            // apart.
            const NoiseThenSilence held =
                movesThenSilence("ZhosPlam", rate, setting, {{0.0, band, 1.0f}}, 1.5, 0.5);
            const NoiseThenSilence moved =
                movesThenSilence("ZhosPlam", rate, setting,
                                 {{0.0, band, 1.0f}, {0.5, band, 0.0f}, {1.0, band, 1.0f}}, 1.5, 0.5);
            EXPECT_TRUE(moved.finite);
            // 12 dB is about four times the amplitude, which leaves room for the move itself but
            // not for a runaway.
            EXPECT_LE(decibels(moved.peak), decibels(held.peak) + 12.0)
                << "held at 1: " << decibels(held.peak);
        }
}

TEST(ZhosPlam, DubTakenToZeroLetsGoOfTheResonators)
{
    // At Dub 0 nothing feeds either band: held there from the start their resonators stay
    // at 0. Taken there while they rang, they held what they had, a level of their own
    // (raised further by the loosest limit), and the sub band passed it on.
    for (const float rate : {44100.0f, 96000.0f})
    {
        ZhosPlamProbe fx;
        fx.sampleRate = rate;
        fx.setParameter(ZhosPlam::kSub, 0.5f);
        fx.setParameter(ZhosPlam::kDub, 1.0f);
        // Half a second of loud noise, 22050 samples at 44.1 kHz, sets the resonators ringing.
        // Without it they would still be at 0 and the checks below would prove nothing.
        runDouble(fx, scaled(noise(static_cast<std::size_t>(rate / 2), 7u), 2.0));
        fx.setParameter(ZhosPlam::kDub, 0.0f);
        // The resonators get a tenth of a second of silence, 4410 samples at 44.1 kHz, to fall
        // below 1e-6.
        runDouble(fx, std::vector<double>(static_cast<std::size_t>(rate / 10), 0.0));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_LT(std::fabs(fx.left().dubResonator[i]), 1e-6) << rate;
            EXPECT_LT(std::fabs(fx.left().subResonator[i]), 1e-6) << rate;
        }
    }
}

// ---- ZhosKaegrong ---------------------------------------------------------------------

TEST(ZhosKaegrong, DriveZeroIsSilence)
{
    // The four bands keep their default of 0.5, so the silence comes from Drive alone.
    // ABandAtZeroIsRemoved does the reverse and leaves Drive at its default.
    Seeded<ZhosKaegrong::ZhosKaegrong> fx;
    fx.setParameter(ZhosKaegrong::kDrive, 0.0f);
    for (double v : runDouble(fx, testSignal(500)).left) ASSERT_EQ(v, 0.0);
}

TEST(ZhosKaegrong, NothingDependsOnTheSampleRate)
{
    const std::vector<double> in = testSignal(3000);
    Seeded<ZhosKaegrong::ZhosKaegrong> a(44100.0f);
    Seeded<ZhosKaegrong::ZhosKaegrong> b(192000.0f);
    // The equality is exact, so a single coefficient scaled by the rate would be enough to fail
    // it.
    EXPECT_EQ(runDouble(a, in).left, runDouble(b, in).left);
}

TEST(ZhosKaegrong, ThePhasesTakeAlternateFrames)
{
    // An impulse on the first frame enters phase B only: the frames of phase A stay
    // as quiet as their input.
    std::vector<double> in(60, 1e-20);
    in[0] = 0.8;
    Seeded<ZhosKaegrong::ZhosKaegrong> fx;
    const std::vector<double> out = runDouble(fx, in).left;
    double loudest = 0.0;
    // Even indices are the frames of phase B, odd ones those of phase A. The loudest even frame
    // must pass 0.01, or an effect that let nothing through would satisfy the test.
    for (std::size_t i = 0; i < in.size(); i += 2) loudest = std::max(loudest, std::fabs(out[i]));
    for (std::size_t i = 1; i < in.size(); i += 2) EXPECT_LT(std::fabs(out[i]), 1e-15) << i;
    EXPECT_GT(loudest, 0.01);
}

TEST(ZhosKaegrong, PresenceAndHighBandsAreBoundedTheOthersNot)
{
    const std::vector<double> in = scaled(noise(4000, 11u), 20.0);
    auto peak = [&](int32 band)
    {
        Seeded<ZhosKaegrong::ZhosKaegrong> fx;
        // One band at 1 and the other three at 0, so the peak belongs to that band alone. Drive is
        // index 4, outside this loop, and is set on its own.
        for (int32 b = 0; b < 4; ++b) fx.setParameter(b, b == band ? 1.0f : 0.0f);
        fx.setParameter(ZhosKaegrong::kDrive, 0.25f); // drive gain 0.5
        double p = 0.0;
        for (double v : runDouble(fx, in).left) p = std::max(p, std::fabs(v));
        return p;
    };
    // sin(0.5) is about 0.479, and 1e-12 allows for rounding. Mid and Low must pass 0.9 on the
    // same input, so limiting them in the same way would fail the test.
    EXPECT_LE(peak(ZhosKaegrong::kPresnce), std::sin(0.5) + 1e-12);
    EXPECT_LE(peak(ZhosKaegrong::kHigh), std::sin(0.5) + 1e-12);
    EXPECT_GT(peak(ZhosKaegrong::kMid), 0.9);
    EXPECT_GT(peak(ZhosKaegrong::kLow), 0.9);
}

TEST(ZhosKaegrong, ABandAtZeroIsRemoved)
{
    const std::vector<double> in = testSignal(2000);
    Seeded<ZhosKaegrong::ZhosKaegrong> none;
    for (int32 b = 0; b < 4; ++b) none.setParameter(b, 0.0f);
    for (double v : runDouble(none, in).left) ASSERT_EQ(v, 0.0);
}

// ---- Troam2 ---------------------------------------------------------------------------

TEST(Troam2, DefaultsPassTheGuardedInput)
{
    // Lowpass defaults to 1 and Hipass to 0, the off position of each. The exact comparison means
    // that an idle filter may not even add rounding errors.
    Seeded<Troam2::Troam2> fx;
    const std::vector<double> in = testSignal(500);
    EXPECT_EQ(runDouble(fx, in).left, in);
}

TEST(Troam2, OnAConstantTheHighPassSettlesToZeroAndTheLowPassToTheInput)
{
    Seeded<Troam2::Troam2> high;
    high.setParameter(Troam2::kHipass, 0.5f);
    // Only the last sample is checked, once the filter has settled. The high-pass gets ten times
    // as many samples as the low-pass and a wider tolerance.
    EXPECT_NEAR(runDouble(high, constant(200000, 0.4)).left.back(), 0.0, 1e-6);
    Seeded<Troam2::Troam2> low;
    low.setParameter(Troam2::kLowpass, 0.3f);
    EXPECT_NEAR(runDouble(low, constant(20000, 0.4)).left.back(), 0.4, 1e-9);
}

TEST(Troam2, LowpassFollowsTheRate)
{
    // At 44.1 kHz the coefficient is the value itself, at 22.05 kHz its square root (from
    // 48 kHz up it is held to the corner 48 kHz gives: OtherRatesTest).
    const std::vector<double> in = testSignal(1000);
    Seeded<Troam2::Troam2> fast(44100.0f);
    fast.setParameter(Troam2::kLowpass, 0.25f);
    Seeded<Troam2::Troam2> slow(22050.0f);
    // The square root of 0.0625 is 0.25, so both instances filter with the same coefficient. The
    // tolerance of 1e-12 covers the rounding of the root.
    slow.setParameter(Troam2::kLowpass, 0.0625f);
    const std::vector<double> a = runDouble(fast, in).left;
    const std::vector<double> b = runDouble(slow, in).left;
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_LT(relativeError(a[i], b[i]), 1e-12) << i;
    // Below 0.002 it acts as 0.002.
    Seeded<Troam2::Troam2> floor1;
    floor1.setParameter(Troam2::kLowpass, 0.0f);
    Seeded<Troam2::Troam2> floor2;
    floor2.setParameter(Troam2::kLowpass, 0.001f);
    EXPECT_EQ(runDouble(floor1, in).left, runDouble(floor2, in).left);
}

TEST(Troam2, ASwitchedOffFilterStartsAgainFromSilence)
{
    const std::vector<double> in = testSignal(800);
    for (int32 which : {Troam2::kLowpass, Troam2::kHipass})
    {
        SCOPED_TRACE(which);
        const float on = which == Troam2::kLowpass ? 0.4f : 0.6f;
        const float off = which == Troam2::kLowpass ? 1.0f : 0.0f;
        Seeded<Troam2::Troam2> used;
        used.setParameter(which, on);
        runDouble(used, in);
        used.setParameter(which, off);
        // These three frames let the effect process audio with the filter off. Without them, off
        // would be set and taken back between two runs with no frame in between.
        runDouble(used, std::vector<double>(3, 0.25));
        used.setParameter(which, on);
        Seeded<Troam2::Troam2> freshOne;
        freshOne.setParameter(which, on);
        // By now one instance has run 803 frames and the other none, so an exact match means that
        // nothing left over from those frames reaches the output.
        EXPECT_EQ(runDouble(used, in).left, runDouble(freshOne, in).left);
    }
}

// ---- Treiroar -------------------------------------------------------------------------

class TreiroarProbe : public Probe<Treiroar::Treiroar>
{
public:
    double slowBlend(int channel) const { return slowStage[channel].k[0]; }
    double fastBlend(int channel) const { return fastStage[channel].k[0]; }
};

TEST(Treiroar, OutputAndBlendsStayBoundedOnAnyInput)
{
    for (float rate : {32000.0f, 44100.0f, 192000.0f})
    {
        SCOPED_TRACE(rate);
        TreiroarProbe fx;
        fx.sampleRate = rate;
        const std::vector<double> in = scaled(noise(3000, 5u), 1000.0);
        // Runs of one sample allow the blends to be checked after every frame. In a single long
        // run, an excursion that came back before the end would go unseen.
        std::vector<double> block(1);
        for (double x : in)
        {
            block[0] = x;
            const double y = runDouble(fx, block).left[0];
            ASSERT_LE(std::fabs(y), 1.2589);
            for (int ch = 0; ch < 2; ++ch)
            {
                ASSERT_LE(std::fabs(fx.slowBlend(ch)), 1.0);
                ASSERT_LE(std::fabs(fx.fastBlend(ch)), 1.0);
            }
        }
    }
}

TEST(Treiroar, ATonePassesAndTheSampleRateMovesTheBand)
{
    std::vector<double> sine(20000);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.3 * std::sin(2.0 * 3.141592653589793 * 1000.0 * static_cast<double>(i) / 44100.0);
    auto peakAt = [&](float rate)
    {
        Seeded<Treiroar::Treiroar> fx(rate);
        const std::vector<double> out = runDouble(fx, sine).left;
        double peak = 0.0;
        // The first 10000 samples, half of the run, are left out so that the start-up does not
        // count as the peak.
        for (std::size_t i = 10000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
        return peak;
    };
    EXPECT_GT(peakAt(44100.0f), 0.01);
    // Both rates get the same samples, so the difference comes from sampleRate alone. Samples that
    // make 1000 Hz at 44.1 kHz stand for about 2177 Hz at 96 kHz.
    EXPECT_NE(peakAt(44100.0f), peakAt(96000.0f));
}

} // namespace
} // namespace taviromnivar::testing
