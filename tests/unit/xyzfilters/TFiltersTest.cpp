// The distorted digital filters and the staggered distorted band-passes: the input gain
// law, the stages that "Nuke" brings in, the blend, the frequency maps and the clip of
// the high-pass.
#include "XyzTestSupport.h"
#include "unit/SettingJumps.h"

#include "host/effects/xyzfilters/TBoagraem.h"
#include "host/effects/xyzfilters/TPapulm.h"
#include "host/effects/xyzfilters/TSnotux.h"
#include "host/effects/xyzfilters/TVaebliand.h"
#include "host/effects/xyzfilters/TZaekias.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
using xyzfilters::DirectBiquadStage;

// One stage of the band-pass at its defaults written out by hand: drive, filter sum,
// limit, sine memory and scaled output.
TEST(TSnotux, DefaultsRunOneSaturatingBandPassAt1250Hz)
{
    auto fx = fresh<TSnotux::TSnotux>(44100.0f);
    const std::vector<double> in = testSignal(300);
    const std::vector<double> out = runMono(fx, in);

    const double f = 1250.0 / 44100.0;
    const double K = std::tan(3.141592653589793 * f);
    const double norm = 1.0 / (1.0 + K / 0.7071 + K * K);
    const double a0 = K / 0.7071 * norm;
    const double b1 = 2.0 * (K * K - 1.0) * norm;
    const double b2 = (1.0 - K / 0.7071 + K * K) * norm;
    const double d = 0.768;
    const double s = std::sqrt(f) * 6.4;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const double x = in[i] * d;
        const double y = a0 * x - a0 * x2 - b1 * y1 - b2 * y2;
        x2 = x1;
        x1 = x;
        const double z = std::fmax(-1.57079633, std::fmin(1.57079633, y));
        y2 = y1;
        y1 = std::sin(z);
        EXPECT_NEAR(out[i], z / s, 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(fx.filterStage[0].fraction, f);
}

// With a quiet signal the high-pass never reaches its clip, so its output scales with
// the input gain: 0.0625 at "Gain" 0 and 5.0625 at 1 against unity at 0.5.
TEST(TBoagraem, InputGainFollowsTheFourthPowerLaw)
{
    const std::vector<double> in = testSignal(400);
    std::vector<double> quiet = in;
    for (double& v : quiet) v *= 0.01;
    auto unity = fresh<TBoagraem::TBoagraem>(44100.0f, {{TBoagraem::kFreq, 0.6f}});
    const std::vector<double> reference = runMono(unity, quiet);
    for (const auto& [gain, factor] : {std::pair{0.0f, 0.0625}, std::pair{1.0f, 5.0625}})
    {
        auto fx = fresh<TBoagraem::TBoagraem>(44100.0f, {{TBoagraem::kFreq, 0.6f}, {TBoagraem::kGain, gain}});
        const std::vector<double> out = runMono(fx, quiet);
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], reference[i] * factor, 1e-12) << i;
    }
}

// "Nuke" brings stages in one by one; at exactly 1, 2 and 3 stages the next one rests.
TEST(TFilters, NukeBringsTheStagesInOneByOne)
{
    const std::vector<double> in = testSignal(200);
    const std::pair<float, int> cases[] = {{0.0f, 1}, {0.1f, 2},  {0.25f, 2}, {0.3f, 3}, {0.5f, 3},
                                           {0.6f, 4}, {0.75f, 4}, {0.8f, 5},  {1.0f, 5}};
    for (const auto& [nuke, running] : cases)
    {
        SCOPED_TRACE(nuke);
        auto a = fresh<TSnotux::TSnotux>(44100.0f, {{TSnotux::kNuke, nuke}});
        runMono(a, in);
        auto b = fresh<TZaekias::TZaekias>(44100.0f, {{TZaekias::kNuke, nuke}});
        runMono(b, in);
        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ(untouched(a.filterStage[static_cast<std::size_t>(k)]), k >= running) << k;
            EXPECT_EQ(untouched(b.bandStage[static_cast<std::size_t>(k)]), k >= running) << k;
        }
    }
}

// A stage that rests keeps its memories and resumes from them.
TEST(TFilters, RestingStageKeepsItsMemories)
{
    auto fx = fresh<TVaebliand::TVaebliand>(44100.0f, {{TVaebliand::kNuke, 0.6f}, {TVaebliand::kFreq, 0.5f}});
    runMono(fx, testSignal(100));
    const DirectBiquadStage held = fx.filterStage[3];
    ASSERT_FALSE(untouched(held));
    fx.setParameter(TVaebliand::kNuke, 0.2f);
    runMono(fx, testSignal(100));
    EXPECT_TRUE(sameMemories(fx.filterStage[3], held));
    EXPECT_FALSE(sameMemories(fx.filterStage[1], DirectBiquadStage{}));
}

// "Dry/Wet" 0 gives the guarded input exactly while the cascade keeps running.
TEST(TFilters, DryOnlyPassesTheInputWhileTheStagesRun)
{
    const std::vector<double> in = testSignal(100);
    auto fx = fresh<TPapulm::TPapulm>(44100.0f, {{TPapulm::kDryWet, 0.0f}, {TPapulm::kGain, 1.0f}});
    EXPECT_EQ(runMono(fx, in), in);
    EXPECT_FALSE(untouched(fx.filterStage[0]));
    auto z = fresh<TZaekias::TZaekias>(44100.0f, {{TZaekias::kDryWet, 0.0f}});
    EXPECT_EQ(runMono(z, in), in);
}

// "Freq" 0 gives each member its own lowest normalised frequency.
TEST(TFilters, LowestFrequencies)
{
    auto a = fresh<TSnotux::TSnotux>(44100.0f, {{1, 0.0f}});
    auto b = fresh<TBoagraem::TBoagraem>(44100.0f, {{1, 0.0f}});
    auto c = fresh<TVaebliand::TVaebliand>(44100.0f, {{1, 0.0f}});
    auto d = fresh<TPapulm::TPapulm>(44100.0f, {{1, 0.0f}});
    runEmpty(a);
    runEmpty(b);
    runEmpty(c);
    runEmpty(d);
    EXPECT_EQ(a.filterStage[4].fraction, 5e-5);
    EXPECT_EQ(b.filterStage[4].fraction, 0.001);
    EXPECT_EQ(c.filterStage[4].fraction, 0.001);
    EXPECT_EQ(d.filterStage[4].fraction, 0.0003);
    // The maps: the fifth, second and third power of "Freq" times 20 kHz.
    auto e = fresh<TBoagraem::TBoagraem>(44100.0f, {{1, 0.8f}});
    runEmpty(e);
    EXPECT_NEAR(e.filterStage[0].fraction * 44100.0, std::pow(0.8, 5) * 20000.0, 1e-3);
    auto g = fresh<TVaebliand::TVaebliand>(44100.0f, {{1, 0.8f}});
    runEmpty(g);
    EXPECT_NEAR(g.filterStage[0].fraction * 44100.0, 0.64 * 20000.0, 1e-3);
    auto h = fresh<TPapulm::TPapulm>(44100.0f, {{1, 0.8f}});
    runEmpty(h);
    EXPECT_NEAR(h.filterStage[0].fraction * 44100.0, 0.512 * 20000.0, 1e-3);
}

// With "Freq" and "Nuke" at 1 the clip level of the high-pass is 0: the cascade is
// silent and only the dry share of the blend remains.
TEST(TBoagraem, FullFreqAndNukeClipEverythingAway)
{
    const std::vector<double> in = testSignal(200);
    auto fx = fresh<TBoagraem::TBoagraem>(44100.0f, {{TBoagraem::kNuke, 1.0f}});
    for (double v : runMono(fx, in)) EXPECT_EQ(v, 0.0);
    auto half = fresh<TBoagraem::TBoagraem>(44100.0f, {{TBoagraem::kNuke, 1.0f}, {TBoagraem::kDryWet, 0.5f}});
    const std::vector<double> out = runMono(half, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_DOUBLE_EQ(out[i], 0.5 * in[i]);
}

// The final sine keeps the staggered cascade within ±1, however far apart its ends lie.
TEST(TZaekias, FinalFoldBoundsTheOutput)
{
    auto fx = fresh<TZaekias::TZaekias>(44100.0f, {{TZaekias::kFirst, 0.0f},
                                                   {TZaekias::kLast, 1.0f},
                                                   {TZaekias::kNuke, 1.0f},
                                                   {TZaekias::kGain, 1.0f}});
    const std::vector<double> out = runMono(fx, noise(4000, 77u));
    EXPECT_LE(peak(out), 1.0);
    EXPECT_GT(peak(out), 0.5);
}

// The ladder from "First" to "Last": evenly spaced in the cube-root domain, a floor of
// 9e-5, and an output scale that shrinks a thousandfold when the ends lie apart.
TEST(TZaekias, StaggeredTuning)
{
    const xyzfilters::StaggeredTuning t = xyzfilters::staggeredTuning(0.0, 1.0, 0.0, 44100.0);
    EXPECT_EQ(t.fraction[0], 9e-5);
    EXPECT_NEAR(t.fraction[2] * 44100.0, 0.125 * 20000.0, 1e-9);
    EXPECT_NEAR(t.fraction[3] * 44100.0, 0.75 * 0.75 * 0.75 * 20000.0, 1e-9);
    EXPECT_NEAR(t.fraction[4] * 44100.0, 20000.0, 1e-9);
    const xyzfilters::StaggeredTuning same = xyzfilters::staggeredTuning(1.0, 1.0, 0.0, 44100.0);
    EXPECT_NEAR(same.scale[4] / t.scale[4], 1.001 / 0.001, 1e-6);
    EXPECT_EQ(t.drive[1], 0.75);
    const xyzfilters::StaggeredTuning driven = xyzfilters::staggeredTuning(0.5, 0.5, 1.0, 44100.0);
    EXPECT_DOUBLE_EQ(driven.drive[0], 2500.0 / 44100.0 * 37.0 + 0.75);
}

// Silence in gives the tiny values of the denormal guard out, not zeros.
TEST(TFilters, SilenceIsNotDigitalSilence)
{
    auto fx = fresh<TVaebliand::TVaebliand>(44100.0f);
    const std::vector<double> out = runMono(fx, constant(64, 0.0));
    EXPECT_GT(peak(out), 0.0);
    EXPECT_LT(peak(out), 1e-6);
}
// With every control at the top, Freq dropping from its top to its bottom on full-scale
// noise is heard as a move: the stages' memories, carried to the slow recursion the
// bottom gives, hold no more than the noise drives them to there.
TEST(TVaebliand, FreqDroppingAtFullDriveStaysWithinTheEnds)
{
    const std::vector<float> top(4, 1.0f);
    std::vector<float> bottom = top;
    bottom[TVaebliand::kFreq] = 0.0f;
    const int32 jumpAt = 24000 / kSettingBlock * kSettingBlock;
    const int32 frames = jumpAt + 24000;
    const double moved =
        peakOfSettingRun("TVaebliand", top, TVaebliand::kFreq, 0.0f, jumpAt, 48000.0f, 1.0, jumpAt, frames);
    const double heldTop = peakOfSettingRun("TVaebliand", top, -1, 0.0f, 0, 48000.0f, 1.0, jumpAt, frames);
    const double heldBottom =
        peakOfSettingRun("TVaebliand", bottom, -1, 0.0f, 0, 48000.0f, 1.0, jumpAt, frames);
    EXPECT_LE(moved, std::max(heldTop, heldBottom) + kSettingBoundDb)
        << "held from the start the output peaks at " << heldTop << " and " << heldBottom << " dBFS";
}
// Where a stage lifts what passes it more than twice, the five stages lift what silence
// stands in for many thousand times: TVaebliand where its drive lifts a steady input (the
// bottom of Freq with Gain and Nuke at the top; every control at the top at the highest
// rates, where the top of Freq lies low in the band), TSnotux at the bottom of Freq, whose
// make-up lifts its 2 Hz band some 25 dB, TZaekias with First and Last at opposite ends,
// whose make-up divides by a thousandth of its usual scale. In digital silence the stages
// take silence in its place, so it comes out neither as an offset held for ever nor as a
// hiss or a rumble that goes on; what they ring out on their own plays out first. TSnotux
// rings so there for some seconds, far below 20 Hz (peaks near -34 dBFS two seconds on,
// nothing in the audible band), before what is left is let go: it is judged two seconds
// later.
TEST(TFilters, SilenceAfterNoiseWhereTheStagesLiftWhatPassesFallsSilent)
{
    const struct
    {
        const char* effect;
        float rate;
        std::vector<float> values;
        std::size_t seconds; // of the render, whose last one is judged
    } cases[] = {{"TVaebliand", 48000.0f, {1.0f, 0.0f, 1.0f, 1.0f}, 4},
                 {"TVaebliand", 192000.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 4},
                 {"TVaebliand", 352800.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 4},
                 {"TSnotux", 48000.0f, {0.58f, 0.0f, 1.0f, 1.0f}, 6},
                 {"TSnotux", 48000.0f, {1.0f, 0.1f, 1.0f, 1.0f}, 6},
                 {"TZaekias", 48000.0f, {0.5f, 0.02f, 1.0f, 0.96f, 1.0f}, 4},
                 {"TZaekias", 48000.0f, {1.0f, 0.0f, 1.0f, 1.0f, 1.0f}, 4},
                 {"TZaekias", 48000.0f, {1.0f, 1.0f, 0.0f, 1.0f, 1.0f}, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " at " + std::to_string(static_cast<int>(c.rate)) + " Hz");
        const TavirRegistry::tqReg* record = recordOf(c.effect);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, c.rate);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            fx->setParameter(static_cast<int32>(i), c.values[i]);
        const auto second = static_cast<std::size_t>(c.rate);
        const std::size_t frames = c.seconds * second;
        Stereo<double> buffers{signNoise(frames, 0x2545f491u), signNoise(frames, 0x9e3779b9u)};
        for (std::size_t n = second; n < frames; ++n) buffers.left[n] = buffers.right[n] = 0.0;
        for (std::size_t done = 0; done < frames; done += kSettingBlock)
        {
            double* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
            fx->processDoubleReplacing(
                channels, channels, static_cast<int32>(std::min<std::size_t>(kSettingBlock, frames - done)));
        }
        double last = 0.0;
        for (std::size_t n = frames - second; n < frames; ++n)
            last = std::max({last, std::fabs(buffers.left[n]), std::fabs(buffers.right[n])});
        EXPECT_LT(dbOf(last), -120.0);
    }
}
} // namespace
} // namespace taviromnivar::testing
