// The noise sources: what each leaves of its input at the settings that should leave
// it, their noise worked out by hand where it is short, the ranges the generators keep
// to, typed values beyond 0..1 that would reach past their tables, and the float
// operation ending with the dither to float.
#include "AllDitherEffects.h"
#include "EveryWord.h"
#include "unit/AtHostRates.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
constexpr double kQuarter = 1.57079633;

double unit(uint32 seed)
{
    return static_cast<double>(seed) / 4294967295.0;
}

template <class Effect>
Stereo<double> runSeeded(const Stereo<double>& in, std::initializer_list<std::pair<int32, float>> params = {},
                         float rate = 44100.0f)
{
    Seeded<Effect> fx(rate);
    for (const auto& [i, v] : params) fx.setParameter(i, v);
    return runDouble(fx, in);
}

Stereo<double> music()
{
    std::vector<double> l = noise(2000, 11u);
    std::vector<double> r = noise(2000, 12u);
    for (std::size_t j = 0; j < l.size(); ++j)
    {
        l[j] = 0.5 * std::sin(0.01 * static_cast<double>(j)) + 0.1 * l[j];
        r[j] = 0.4 * std::sin(0.013 * static_cast<double>(j)) + 0.1 * r[j];
    }
    return {l, r};
}

void expectSame(const Stereo<double>& a, const Stereo<double>& b, double tolerance = 0.0)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t j = 0; j < a.size(); ++j)
    {
        ASSERT_NEAR(a.left[j], b.left[j], tolerance) << j;
        ASSERT_NEAR(a.right[j], b.right[j], tolerance) << j;
    }
}

void expectFiniteWithin(const Stereo<double>& out, double bound)
{
    for (std::size_t j = 0; j < out.size(); ++j)
    {
        ASSERT_TRUE(std::isfinite(out.left[j]) && std::isfinite(out.right[j])) << j;
        ASSERT_LE(std::fabs(out.left[j]), bound) << j;
        ASSERT_LE(std::fabs(out.right[j]), bound) << j;
    }
}

// The loudest sample of both channels of a generator fed silence in blocks of 512 frames,
// from frame `from` on, with control `control` at `before` until frame `at` and at `after`
// from there.
template <class Effect>
double peakAfterMove(int32 control, float before, float after, std::size_t at, std::size_t from,
                     std::size_t frames, std::initializer_list<std::pair<int32, float>> others = {})
{
    Seeded<Effect> fx(48000.0f);
    for (const auto& [i, v] : others) fx.setParameter(i, v);
    fx.setParameter(control, before);
    Stereo<double> head = constant(at, 0.0, 0.0);
    processInBlocks(fx, head, {512});
    fx.setParameter(control, after);
    Stereo<double> tail = constant(frames - at, 0.0, 0.0);
    processInBlocks(fx, tail, {512});
    double peak = 0.0;
    for (std::size_t j = std::max(from, at); j < frames; ++j)
        peak = std::max({peak, std::fabs(tail.left[j - at]), std::fabs(tail.right[j - at])});
    for (std::size_t j = from; j < at; ++j)
        peak = std::max({peak, std::fabs(head.left[j]), std::fabs(head.right[j])});
    return peak;
}

// ---- Settings that leave the input --------------------------------------------------

TEST(NoiseSources, SettingsThatPassTheInput)
{
    const Stereo<double> in = music();
    expectSame(runSeeded<Treidwaevaerk::Treidwaevaerk>(in), in);
    expectSame(runSeeded<SnoumDeflian::SnoumDeflian>(in, {{3, 0.0f}}), in);
    expectSame(runSeeded<Deflian::Deflian>(in, {{5, 0.0f}}), in);
    expectSame(runSeeded<GiaskBlorv::GiaskBlorv>(in), in);
    expectSame(runSeeded<PoarkDeflian::PoarkDeflian>(in), in, 1e-12);
    expectSame(runSeeded<PenuTeilt::PenuTeilt>(in, {{4, 0.0f}}), in);
    expectSame(runSeeded<Vroskabek::Vroskabek>(in, {{2, 0.0f}}), in);
    expectSame(runSeeded<VroskabekBB::VroskabekBB>(in, {{2, 0.0f}, {5, 0.0f}}), in, 1e-15);
}

TEST(NoiseSources, PoarkDeflianAtNoDryWetGivesOnlyWhatTheGatesChanged)
{
    const Stereo<double> in = music();
    const Stereo<double> open = runSeeded<PoarkDeflian::PoarkDeflian>(in, {{7, 0.0f}});
    expectFiniteWithin(open, 1e-12);
    // Thresholds at the top gate away a quiet signal once the gates have fallen.
    const Stereo<double> quiet = constant(30000, 1e-4, -1e-4);
    const Stereo<double> gated = runSeeded<PoarkDeflian::PoarkDeflian>(
        quiet, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {4, 1.0f}, {5, 1.0f}});
    EXPECT_LT(std::fabs(gated.left.back()), 1e-6);
}

TEST(NoiseSources, PoarkDeflianAtFullSpeedAndALowRateStaysFinite)
{
    const Stereo<double> out =
        runSeeded<PoarkDeflian::PoarkDeflian>(music(), {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {6, 1.0f}}, 8000.0f);
    for (std::size_t j = 0; j < out.size(); ++j) ASSERT_TRUE(std::isfinite(out.left[j])) << j;
}

// The gate speed is divided by the rate: below 44.1 kHz the gates' own feedback turns
// negative, and at 22.05 kHz a gate that opened and closed in turn grew without end. At
// every host rate, with every threshold and the speed at the top, full-scale noise comes
// out no louder than at 44.1 kHz and the gates fall silent after it.
TEST(NoiseSources, PoarkDeflianAtEveryHostRateStaysAsLoudAsAt44kAndFallsSilent)
{
    for (const HostSetting& setting : {HostSetting{1.0f}, HostSetting{0.8f, {{6, 1.0f}}}})
    {
        SCOPED_TRACE(describeSetting(setting));
        const NoiseThenSilence reference = noiseThenSilence("PoarkDeflian", 44100.0f, setting, 0.25, 0.25);
        for (const float rate : kHostRates)
        {
            SCOPED_TRACE(rate);
            const NoiseThenSilence out = noiseThenSilence("PoarkDeflian", rate, setting, 0.25, 0.25);
            EXPECT_TRUE(out.finite);
            EXPECT_LE(decibels(out.peak), decibels(reference.peak) + 1.0);
            EXPECT_LT(decibels(out.endRms), -100.0);
            EXPECT_LT(out.endOffset, 1e-6);
        }
    }
}

// ---- Treidwaevaerk ------------------------------------------------------------------

TEST(NoiseSources, TreidwaevaerkFirstSampleByHand)
{
    Seeded<Treidwaevaerk::Treidwaevaerk> fx;
    fx.setParameter(0, 1.0f);
    const Stereo<double> out = runDouble(fx, {0.6}, {-0.3});
    const double shape = 1.0 - std::cos(0.6 * kQuarter);
    const double noiseL = shape * (unit(kSeedL) - 0.5) * 2.0;
    const double w = std::sin(std::fmin(std::fabs(noiseL) * kQuarter, kQuarter));
    EXPECT_DOUBLE_EQ(out.left[0], (noiseL > 0.0 ? w : -w) * 0.5);
    EXPECT_EQ(fx.seedL(), advancedBy(kSeedL, 2));
}

TEST(NoiseSources, TreidwaevaerkKeepsToTheSineLimit)
{
    const Stereo<double> out =
        runSeeded<Treidwaevaerk::Treidwaevaerk>(constant(2000, 3.0, -3.0), {{0, 1.0f}});
    expectFiniteWithin(out, 1.0);
}

// ---- SnoumDeflian -------------------------------------------------------------------

TEST(NoiseSources, SnoumDeflianRawNoiseOfTheFirstSample)
{
    // At "Freq" 0.5 the target length is 1024 (noise scale 1/32); the first sample grows
    // the reservoir to 2 and swaps a 0.5 entry for the last draw, 0.
    const Stereo<double> out = runSeeded<SnoumDeflian::SnoumDeflian>(constant(1, 0.0, 0.0), {{1, 0.0f}});
    EXPECT_EQ(out.left[0], -0.5 / 32.0 * 0.5);
    EXPECT_EQ(out.right[0], -0.5 / 32.0 * 0.5);
}

TEST(NoiseSources, SnoumDeflianMakesBoundedNoiseAtEveryFreq)
{
    for (float freq : {0.0f, 0.3f, 1.0f, 5.0f, -2.0f})
    {
        SCOPED_TRACE(freq);
        const Stereo<double> out =
            runSeeded<SnoumDeflian::SnoumDeflian>(constant(20000, 0.0, 0.0), {{0, freq}});
        expectFiniteWithin(out, 2.0);
        double energy = 0.0;
        for (double v : out.left) energy += v * v;
        EXPECT_GT(energy, 0.0);
    }
}

TEST(NoiseSources, SnoumDeflianFreqTurnedDownKeepsToTheLevelsOfItsEnds)
{
    // The longest reservoir's sum deviates by some 26 from its middle; the shortest
    // reservoir's scale (1/sqrt 2) brought that out at once at +22 dBFS where either
    // setting held peaks near -9 dBFS.
    for (const auto& [from, to] : {std::pair{1.0f, 0.0f}, std::pair{1.0f, 0.3f}, std::pair{0.5f, 0.0f}})
    {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        constexpr std::size_t kAt = 24576, kFrames = 48000;
        using Effect = SnoumDeflian::SnoumDeflian;
        const double moved = peakAfterMove<Effect>(0, from, to, kAt, kAt, kFrames);
        const double heldFrom = peakAfterMove<Effect>(0, from, from, kAt, kAt, kFrames);
        const double heldTo = peakAfterMove<Effect>(0, to, to, kAt, kAt, kFrames);
        EXPECT_LE(moved, std::max(heldFrom, heldTo) * 4.0) << heldFrom << " " << heldTo;
    }
}

TEST(NoiseSources, SnoumDeflianFreqTurnedDownLeavesNoOffset)
{
    // The entries that leave a shrinking reservoir take their share of the sum with them:
    // scaled instead, the sum and the entry left at the top kept what the longer reservoir
    // held, an offset of 0.07 to 0.14 that the short walk never replaced.
    for (const auto& [from, to] : {std::pair{0.518f, 0.048f}, std::pair{1.0f, 0.0f}, std::pair{0.5f, 0.2f}})
    {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        Seeded<SnoumDeflian::SnoumDeflian> fx(48000.0f);
        fx.setParameter(0, from);
        Stereo<double> before = constant(24576, 0.0, 0.0);
        processInBlocks(fx, before, {512});
        fx.setParameter(0, to);
        // A quarter of a second to shrink (at most 8190 samples), then two seconds.
        Stereo<double> after = constant(12288 + 96000, 0.0, 0.0);
        processInBlocks(fx, after, {512});
        double sumL = 0.0, sumR = 0.0;
        for (std::size_t j = 12288; j < after.size(); ++j)
        {
            sumL += after.left[j];
            sumR += after.right[j];
        }
        EXPECT_LT(std::fabs(sumL) / 96000.0, 0.01);
        EXPECT_LT(std::fabs(sumR) / 96000.0, 0.01);
    }
}

// ---- Deflian ------------------------------------------------------------------------

TEST(NoiseSources, DeflianDistanceAveragesTheLastTenMixes)
{
    Stereo<double> in = constant(20, kQuiet, kQuiet);
    in.left[0] = 1.0;
    const Stereo<double> out = runSeeded<Deflian::Deflian>(in, {{4, 1.0f}, {5, 0.0f}});
    for (std::size_t j = 0; j < 10; ++j) EXPECT_NEAR(out.left[j], 0.1, 1e-12) << j;
    EXPECT_NEAR(out.left[10], 0.0, 1e-12);
}

TEST(NoiseSources, DeflianAddsAtMostALittleNoise)
{
    const Stereo<double> in = music();
    const Stereo<double> out = runSeeded<Deflian::Deflian>(in, {{3, 0.5f}});
    for (std::size_t j = 0; j < in.size(); ++j) ASSERT_LT(std::fabs(out.left[j] - in.left[j]), 0.2) << j;
}

TEST(NoiseSources, DeflianStaysStableForTypedValuesOutsideTheRange)
{
    for (float highCut : {-1.0f, 300.0f})
    {
        SCOPED_TRACE(highCut);
        const Stereo<double> out = runSeeded<Deflian::Deflian>(
            music(), {{0, highCut}, {1, -1.0f}, {2, -1.0f}, {3, -1.0f}, {4, -1.0f}});
        for (std::size_t j = 0; j < out.size(); ++j) ASSERT_TRUE(std::isfinite(out.left[j])) << j;
    }
}

// ---- ShianeskGrindDriarPrushalm -----------------------------------------------------

TEST(NoiseSources, ShianeskNeverReadsItsInput)
{
    for (float algorithm : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(algorithm);
        const Stereo<double> a =
            runSeeded<ShianeskGrindDriarPrushalm::ShianeskGrindDriarPrushalm>(music(), {{1, algorithm}});
        const Stereo<double> b = runSeeded<ShianeskGrindDriarPrushalm::ShianeskGrindDriarPrushalm>(
            constant(2000, 0.0, 0.0), {{1, algorithm}});
        expectSame(a, b);
        expectFiniteWithin(a, 1.0);
        EXPECT_NE(a.left[1999], 0.0);
    }
}

// The walks, smoothers and box filters as written out one channel at a time, with the
// whole chain of squares and remainders run at every interval: the effect gives them bit
// for bit, for algorithms whose last modulus is 1 and others, across blocks.
TEST(NoiseSources, ShianeskFollowsItsWalksChannelByChannel)
{
    using ShianeskGrindDriarPrushalm::kDistanceTaps;
    struct Case
    {
        int algorithm;
        int32 m1, m2;
        float filter;
    };
    for (const Case& k : {Case{0, 11, 1, 0.5f}, Case{5, 67, 6, 0.2f}, Case{16, 11517, 1151, 0.9f}})
    {
        Seeded<ShianeskGrindDriarPrushalm::ShianeskGrindDriarPrushalm> fx;
        fx.setParameter(0, k.filter);
        fx.setParameter(1, static_cast<float>(ShianeskGrindDriarPrushalm::algorithmFromText(k.algorithm)));
        Stereo<double> out = constant(3000, 0.0, 0.0);
        processInBlocks(fx, out, {100, 1, 37});

        const double filter = static_cast<double>(k.filter);
        const double u = std::min(1.0, std::pow(filter * 0.89 + 0.1, 3.0));
        const double v = 1.0 - u;
        const double d = (1.0 - filter) * 9.0 + 1.0;
        double weights[11] = {};
        dithers::staircase(d, weights, kDistanceTaps);
        for (int t = 0; t < kDistanceTaps; ++t) weights[t] /= std::max(d, 1.0);
        const double gain = 0.1 * v / std::sqrt(static_cast<double>(k.m2));
        const auto square = [](int32 h)
        { return static_cast<int32>(static_cast<uint32>(h) * static_cast<uint32>(h)); };
        uint32 seeds[2] = {kSeedL, kSeedR};
        double noise[2] = {}, smoothA[2] = {}, smoothB[2] = {}, distance[2][11] = {};
        bool direction[2] = {false, false};
        int32 position = 99999999, countdown = 0;
        bool alternate = false;
        for (std::size_t j = 0; j < out.size(); ++j)
        {
            if (--countdown < 0)
            {
                position = static_cast<int32>(static_cast<uint32>(position) + 1u);
                const int32 x1 = square(position) % 170003;
                const int32 x2 = square(x1) % 17011;
                const int32 x3 = square(x2) % 1709;
                const int32 x4 = square(x3) % k.m1;
                countdown = square(x4) % k.m2;
                for (int ch = 0; ch < 2; ++ch) direction[ch] = noise[ch] < 0.0;
            }
            for (int ch = 0; ch < 2; ++ch)
            {
                const double step = unit(seeds[ch]);
                noise[ch] = direction[ch] ? noise[ch] + step : noise[ch] - step;
                double& smooth = alternate ? smoothA[ch] : smoothB[ch];
                smooth = v * smooth + noise[ch] * u;
                direction[ch] = !direction[ch];
                for (int t = kDistanceTaps - 1; t >= 1; --t) distance[ch][t] = distance[ch][t - 1];
                distance[ch][0] = smooth;
            }
            alternate = !alternate;
            for (int ch = 0; ch < 2; ++ch)
            {
                double sum = 0.0;
                for (int t = 0; t < kDistanceTaps; ++t) sum += weights[t] * distance[ch][t];
                const double expected = sum * gain;
                const double got = ch == 0 ? out.left[j] : out.right[j];
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                    << k.algorithm << " " << ch << " " << j;
            }
            seeds[0] = xorshift32(seeds[0]);
            seeds[1] = xorshift32(seeds[1]);
        }
    }
}

TEST(NoiseSources, ShianeskStartsAChangedAlgorithmFromSilence)
{
    Seeded<ShianeskGrindDriarPrushalm::ShianeskGrindDriarPrushalm> fx;
    fx.setParameter(0, 1.0f); // one box weight: the output is the smoother times the gain
    runDouble(fx, constant(500, 0.0, 0.0));
    fx.setParameter(1, 1.0f);
    const Stereo<double> out = runDouble(fx, constant(1, 0.0, 0.0));
    // One walk step from zero, smoothed once: |noise| = u(seed) at most, times u and the gain.
    const double u = std::pow(0.99, 3.0);
    EXPECT_LE(std::fabs(out.left[0]), u * 0.1 * (1.0 - u) / std::sqrt(1151.0) + 1e-15);
}

TEST(NoiseSources, ShianeskFilterMovedDownKeepsToItsLevel)
{
    // Near the top of Filter the smoothers follow the walk closely under a small gain;
    // moved down, they let its last values out at a gain up to 33 times larger, some 20 dB
    // above what either end gives held, and 8 dB above the loudest either gives anywhere. Moves at many
    // points of the walk, at algorithm 14.
    using Effect = ShianeskGrindDriarPrushalm::ShianeskGrindDriarPrushalm;
    const float algorithm = static_cast<float>(ShianeskGrindDriarPrushalm::algorithmFromText(14.0));
    for (const float to : {0.0f, 0.1f})
    {
        double moved = 0.0, held = 0.0;
        for (std::size_t at = 4096; at < 4096 + 40 * 512; at += 512)
        {
            moved = std::max(moved, peakAfterMove<Effect>(0, 1.0f, to, at, at, at + 4800, {{1, algorithm}}));
            held = std::max({held, peakAfterMove<Effect>(0, to, to, at, at, at + 4800, {{1, algorithm}}),
                             peakAfterMove<Effect>(0, 1.0f, 1.0f, at, at, at + 4800, {{1, algorithm}})});
        }
        EXPECT_LE(moved, held * 2.0) << to << ": moved " << moved << ", held " << held;
    }
}

TEST(NoiseSources, ShianeskMovedToAQuickerAlgorithmKeepsToItsLevel)
{
    // An interval of the slowest algorithm (up to 1150 samples) carried into the quickest
    // one left the walk unaimed under the quickest one's gain, some 20 dB above what either
    // algorithm gives held. Moves at many points of the slow intervals, down to 0 and to 4.
    using Effect = ShianeskGrindDriarPrushalm::ShianeskGrindDriarPrushalm;
    for (const double quick : {0.0, 4.0})
    {
        const float to = static_cast<float>(ShianeskGrindDriarPrushalm::algorithmFromText(quick));
        double moved = 0.0, held = 0.0;
        for (std::size_t at = 4096; at < 4096 + 40 * 512; at += 512)
        {
            moved = std::max(moved, peakAfterMove<Effect>(1, 1.0f, to, at, at, at + 4800));
            held = std::max(held, peakAfterMove<Effect>(1, to, to, at, at, at + 4800));
        }
        EXPECT_LE(moved, held * 4.0) << quick;
    }
}

// ---- GiaskBlorv ---------------------------------------------------------------------

TEST(NoiseSources, GiaskBlorvSmoothsWithinTheRecentInputs)
{
    std::vector<double> in(3000);
    for (std::size_t j = 0; j < in.size(); ++j) in[j] = (j / 50) % 2 == 0 ? 0.5 : -0.5;
    const Stereo<double> out = runSeeded<GiaskBlorv::GiaskBlorv>({in, in}, {{0, 1.0f}});
    for (std::size_t j = 0; j < in.size(); ++j) ASSERT_LE(std::fabs(out.left[j]), 0.5 + 0.01) << j;
    // The square's edges are smeared over up to eight samples.
    EXPECT_GT(out.left[51], -0.5 + 1e-3);
}

// With dust the box lengths vary, and the effect follows the erosion as written out one
// channel at a time: the draws left then right, the staircase of weights over each
// length, the alternating slew noise and the nine taps, bit for bit, across blocks.
TEST(NoiseSources, GiaskBlorvWithDustFollowsTheErosionChannelByChannel)
{
    const std::vector<double> inL = music().left;
    const std::vector<double> inR = music().right;
    for (const float dust : {1.0f, 0.37f})
    {
        Seeded<GiaskBlorv::GiaskBlorv> fx(44100.0f);
        fx.setParameter(0, dust);
        fx.setParameter(1, 0.8f);
        restartLegacyRand();
        Stereo<double> out{inL, inR};
        processInBlocks(fx, out, {100, 1, 37});

        restartLegacyRand();
        const double a = std::pow(static_cast<double>(dust), 2.0) * 5.0;
        const double base = a * 0.4 + 1.0;
        const double c = a * 0.002;
        const double wet = static_cast<double>(0.8f);
        constexpr int kTaps = GiaskBlorv::kTaps;
        double history[2][kTaps] = {};
        double weights[2][11] = {};
        bool flip = true;
        for (std::size_t j = 0; j < inL.size(); ++j)
        {
            const double in[2] = {inL[j], inR[j]};
            double r[2] = {};
            for (int ch = 0; ch < 2; ++ch)
            {
                for (int k = kTaps - 1; k >= 1; --k) history[ch][k] = history[ch][k - 1];
                history[ch][0] = in[ch];
            }
            for (int ch = 0; ch < 2; ++ch)
            {
                r[ch] = static_cast<double>(legacyRand()) / 32767.0;
                const double w = r[ch] * a + base;
                dithers::staircase(w, weights[ch], kTaps);
                for (int k = 0; k < kTaps; ++k) weights[ch][k] /= w;
            }
            for (int ch = 0; ch < 2; ++ch)
            {
                const double n = (1.0 - std::fabs(history[ch][0] - history[ch][1])) * c * r[ch];
                double expected = flip ? -n : n;
                for (int k = 0; k < kTaps; ++k) expected += weights[ch][k] * history[ch][k];
                expected = expected * wet + (1.0 - wet) * in[ch];
                const double got = ch == 0 ? out.left[j] : out.right[j];
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                    << dust << " " << ch << " " << j;
            }
            flip = !flip;
        }
    }
}

// ---- PenuTeilt ----------------------------------------------------------------------

TEST(NoiseSources, PenuTeiltSilenceGivesSilence)
{
    for (float mode : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f})
    {
        const Stereo<double> out = runSeeded<PenuTeilt::PenuTeilt>(constant(500, 0.0, 0.0), {{0, mode}});
        for (double v : out.left) ASSERT_EQ(v, 0.0);
    }
}

TEST(NoiseSources, PenuTeiltSynHatPulsesAreWholeOutputSteps)
{
    const Stereo<double> out =
        runSeeded<PenuTeilt::PenuTeilt>(constant(500, 1.0, -1.0), {{2, 0.0f}, {3, 0.25f}});
    int pulses = 0;
    for (std::size_t j = 0; j < out.size(); ++j)
    {
        const double steps = out.left[j] / 0.25;
        ASSERT_EQ(steps, std::round(steps)) << j;
        ASSERT_LE(std::fabs(steps), 2.0) << j;
        EXPECT_EQ(out.left[j], out.right[j]); // the pulse follows the magnitude only
        pulses += steps != 0.0;
    }
    EXPECT_GT(pulses, 0);
}

TEST(NoiseSources, PenuTeiltAboveSixtyFourKilohertzStepsEverySecondSample)
{
    const Stereo<double> out =
        runSeeded<PenuTeilt::PenuTeilt>(constant(2, 1.0, 1.0), {{0, 0.2f}, {2, 0.0f}, {3, 0.25f}}, 96000.0f);
    EXPECT_EQ(out.left[1], 2.0 * out.left[0]);
}

TEST(NoiseSources, PenuTeiltTrimThatWrapsThePeriodToZero)
{
    // "Electro" with this trim gives h = 4: the period's product is 2^40, 0 in 32 bits.
    const float trim = static_cast<float>((4.0 - 3.01) / 0.98);
    const Stereo<double> out = runSeeded<PenuTeilt::PenuTeilt>(music(), {{0, 0.2f}, {1, trim}});
    for (std::size_t j = 0; j < out.size(); ++j) ASSERT_TRUE(std::isfinite(out.left[j])) << j;
}

// The pattern as written out frame by frame, remainders by the divider and the sign
// turned by a branch, one channel after the other: the effect gives it bit for bit for
// each kind of hi-hat, at both rates, with the dry share in.
TEST(NoiseSources, PenuTeiltFollowsThePatternFrameByFrame)
{
    const Stereo<double> in = music();
    for (const float rate : {44100.0f, 96000.0f})
        for (const float mode : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f})
        {
            Seeded<PenuTeilt::PenuTeilt> fx(rate);
            const float trim = 0.3f, bright = 0.6f, output = 0.25f, dryWet = 0.7f;
            for (const auto& [index, value] :
                 {std::pair{0, mode}, {1, trim}, {2, bright}, {3, output}, {4, dryWet}})
                fx.setParameter(index, value);
            Stereo<double> out = in;
            processInBlocks(fx, out, {300, 77});

            int type = 1;
            double t = trim, b = bright;
            switch (modeIndex(mode, 5.999))
            {
            case 1:
                type = 2;
                break;
            case 2:
                type = 3;
                break;
            case 3:
                t = 0.411;
                b = 0.87;
                break;
            case 4:
                type = 2;
                t = 0.111;
                b = 1.0;
                break;
            case 5:
                type = 2;
                t = 0.299;
                b = 0.359;
                break;
            default:
                break;
            }
            const double h = t * 0.98 + 0.01 + static_cast<double>(type + 1);
            int32 p[7] = {};
            double power = h;
            for (int n = 1; n <= 6; ++n)
            {
                p[n] = std::max(truncateToInt(power), 1);
                power *= h;
            }
            const auto wrap = [](int32 x, int32 y)
            { return static_cast<int32>(static_cast<uint32>(x) * static_cast<uint32>(y)); };
            int32 period = wrap(wrap(wrap(wrap(p[6], p[5]), p[4]), p[3]), p[2]);
            if (period == 0 || period == -1) period = 1;
            int32 position = 3746926, lastStep = 0;
            bool tick = true;
            double held[2] = {}, lastOut[2] = {};
            for (std::size_t j = 0; j < in.size(); ++j)
            {
                const double x[2] = {in.left[j], in.right[j]};
                double stage[2] = {held[0], held[1]};
                if (tick)
                {
                    position = static_cast<int32>(static_cast<uint32>(position) + 1u) % period;
                    int32 step = position;
                    for (int n = 6; n >= 1; --n) step = wrap(step, step) % p[n];
                    const bool turns = std::llabs(static_cast<int64_t>(lastStep) - step) <
                                       std::llabs(static_cast<int64_t>(lastStep) + step);
                    for (int ch = 0; ch < 2; ++ch)
                    {
                        double pulse =
                            std::fabs(x[ch]) * static_cast<double>(output) * static_cast<double>(step);
                        if (turns && (type == 1 || type == 3)) pulse *= -static_cast<double>(step);
                        stage[ch] = pulse - b * held[ch];
                        held[ch] = pulse;
                    }
                    lastStep = step;
                }
                tick = rate > 64000.0f ? !tick : true;
                for (int ch = 0; ch < 2; ++ch)
                {
                    double expected = stage[ch] + lastOut[ch];
                    lastOut[ch] = stage[ch];
                    expected =
                        expected * static_cast<double>(dryWet) + (1.0 - static_cast<double>(dryWet)) * x[ch];
                    const double got = ch == 0 ? out.left[j] : out.right[j];
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                        << rate << " " << mode << " " << ch << " " << j;
                }
            }
        }
}

// The chunks of pattern steps worked out ahead meet the frames the same way whatever the
// block sizes: every frame alone, chunk-sized blocks and ragged ones, at the rate that
// steps every frame and at the one that steps every second frame, and on through a change
// of hi-hat and trim, where the counter meets a new period.
TEST(NoiseSources, PenuTeiltGivesTheSameOutputForAnyBlockSizes)
{
    for (const float rate : {44100.0f, 96000.0f})
        for (const float mode : {0.0f, 0.4f, 0.8f})
        {
            const auto run = [&](const std::vector<int32>& sizes)
            {
                Seeded<PenuTeilt::PenuTeilt> fx(rate);
                fx.setParameter(0, mode);
                Stereo<double> buffers = music();
                Stereo<double> first{{buffers.left.begin(), buffers.left.begin() + 1000},
                                     {buffers.right.begin(), buffers.right.begin() + 1000}};
                Stereo<double> second{{buffers.left.begin() + 1000, buffers.left.end()},
                                      {buffers.right.begin() + 1000, buffers.right.end()}};
                processInBlocks(fx, first, sizes);
                fx.setParameter(0, 1.0f - mode);
                fx.setParameter(1, 0.05f);
                processInBlocks(fx, second, sizes);
                first.left.insert(first.left.end(), second.left.begin(), second.left.end());
                first.right.insert(first.right.end(), second.right.begin(), second.right.end());
                return first;
            };
            const Stereo<double> whole = run({1 << 20});
            for (const std::vector<int32>& sizes :
                 {std::vector<int32>{1}, std::vector<int32>{64}, std::vector<int32>{63, 65, 1, 128, 7}})
            {
                const Stereo<double> out = run(sizes);
                for (std::size_t j = 0; j < whole.size(); ++j)
                {
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(out.left[j]),
                              std::bit_cast<std::uint64_t>(whole.left[j]))
                        << rate << " " << mode << " " << sizes.size() << " " << j;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(out.right[j]),
                              std::bit_cast<std::uint64_t>(whole.right[j]))
                        << rate << " " << mode << " " << sizes.size() << " " << j;
                }
            }
        }
}

// The remainder by a fixed divisor is the language's x % d: for every x there is by a few
// divisors, and for a spread of x by divisors across the whole positive range; the form
// for dividends that are not negative too, for those.
TEST(NoiseSources, RemainderByAFixedDivisorIsTheLanguagesRemainder)
{
    const auto firstDifference = [](int32 d, std::uint64_t stride)
    {
        const dithers::RemainderBy by(d);
        return firstWordFailing(stride,
                                [&](std::uint32_t u)
                                {
                                    const auto x = static_cast<int32>(u);
                                    return by.of(x) == x % d && (x < 0 || by.ofNonNegative(x) == x % d);
                                });
    };
    constexpr std::uint64_t kNone = kEveryWord;
    constexpr std::uint64_t kEvery = kWordStride;
    for (const int32 d : {1, 3, 244, 2147483647}) EXPECT_EQ(firstDifference(d, kEvery), kNone) << d;
    for (const int32 d :
         {2, 5, 6, 7, 15, 39, 97, 641, 4096, 65535, 65536, 83074680, 1073741824, 1234567891, 2147483646})
        EXPECT_EQ(firstDifference(d, 4099 * kEvery), kNone) << d;
    for (const int32 d : {1, 2, 7, 97, 65536, 2147483647})
        for (const int32 x : {std::numeric_limits<int32>::min(), std::numeric_limits<int32>::min() + 1, -1, 0,
                              1, std::numeric_limits<int32>::max()})
            EXPECT_EQ(dithers::RemainderBy(d).of(x), x % d) << d << " " << x;
}

// ---- Vroskabek ----------------------------------------------------------------------

TEST(NoiseSources, VroskabekTextureStaysSmallAndLetsGoInSilence)
{
    const Stereo<double> in = music();
    const Stereo<double> out = runSeeded<Vroskabek::Vroskabek>(in, {{2, 1.0f}});
    expectFiniteWithin(out, 1.0);
    // Silence closes the slew gate once the stored level has followed it down, which left
    // the texture's last value as an offset for good; it lets go of it instead, within a
    // tenth of a second.
    Seeded<Vroskabek::Vroskabek> fx;
    fx.setParameter(2, 1.0f);
    runDouble(fx, in);
    const Stereo<double> faded = runDouble(fx, constant(4410, kQuiet, kQuiet));
    EXPECT_NE(faded.left[0], 0.0);
    EXPECT_LT(std::fabs(faded.left.back()), 1e-6 * std::fabs(faded.left[0]));
    EXPECT_LT(std::fabs(faded.right.back()), 1e-6 * std::max(std::fabs(faded.right[0]), 1e-3));
}

TEST(NoiseSources, VroskabekBBSideVoiceIsSilentForMono)
{
    const std::vector<double> mono = music().left;
    const Stereo<double> out = runSeeded<VroskabekBB::VroskabekBB>({mono, mono}, {{2, 0.0f}, {5, 1.0f}});
    for (std::size_t j = 0; j < mono.size(); ++j)
    {
        ASSERT_DOUBLE_EQ(out.left[j], mono[j]) << j;
        ASSERT_DOUBLE_EQ(out.right[j], mono[j]) << j;
    }
}

// ---- Float operation ----------------------------------------------------------------

// Same seeds, float-exact inputs: each float output is the double output dithered to
// float with the seed as it stands after the sample.
template <class Effect>
void expectFloatDithered(int stepsPerFrame, std::initializer_list<std::pair<int32, float>> params = {})
{
    SCOPED_TRACE(Effect::effectName);
    const Stereo<double> source = music();
    std::vector<float> leftF(source.left.begin(), source.left.end());
    std::vector<float> rightF(source.right.begin(), source.right.end());
    const std::vector<double> left(leftF.begin(), leftF.end());
    const std::vector<double> right(rightF.begin(), rightF.end());
    Seeded<Effect> a;
    Seeded<Effect> b;
    for (const auto& [i, v] : params)
    {
        a.setParameter(i, v);
        b.setParameter(i, v);
    }
    const Stereo<double> d = runDouble(a, left, right);
    const Stereo<float> f = runFloat(b, leftF, rightF);
    for (std::size_t j = 0; j < left.size(); ++j)
    {
        const std::size_t steps = static_cast<std::size_t>(stepsPerFrame) * (j + 1);
        ASSERT_EQ(f.left[j], static_cast<float>(ditheredByHand(d.left[j], advancedBy(kSeedL, steps)))) << j;
        ASSERT_EQ(f.right[j], static_cast<float>(ditheredByHand(d.right[j], advancedBy(kSeedR, steps)))) << j;
    }
}

TEST(NoiseSourcesFloatOperation, EndsWithTheDitherToFloat)
{
    expectFloatDithered<Treidwaevaerk::Treidwaevaerk>(2, {{0, 0.8f}});
    expectFloatDithered<SnoumDeflian::SnoumDeflian>(1, {{3, 0.5f}});
    expectFloatDithered<Deflian::Deflian>(2);
    expectFloatDithered<ShianeskGrindDriarPrushalm::ShianeskGrindDriarPrushalm>(1);
    expectFloatDithered<PoarkDeflian::PoarkDeflian>(1, {{0, 0.6f}, {3, 0.4f}});
    expectFloatDithered<PenuTeilt::PenuTeilt>(1, {{4, 0.7f}});
    expectFloatDithered<Vroskabek::Vroskabek>(1);
    expectFloatDithered<VroskabekBB::VroskabekBB>(1);
}
} // namespace
} // namespace taviromnivar::testing
