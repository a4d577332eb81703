// The sampler-style resonant filters, plain and smoothed, and the sampler-style
// staggered band-passes: the frequency maps, the staging by "Poles", the stage limit,
// the output section and the glide of the smoothed members.
#include "XyzTestSupport.h"
#include "unit/SettingJumps.h"

#include "host/effects/xyzfilters/LBoagraem.h"
#include "host/effects/xyzfilters/LBoagraem2.h"
#include "host/effects/xyzfilters/LPapulm.h"
#include "host/effects/xyzfilters/LPapulm2.h"
#include "host/effects/xyzfilters/LSnotux.h"
#include "host/effects/xyzfilters/LSnotux2.h"
#include "host/effects/xyzfilters/LVaebliand.h"
#include "host/effects/xyzfilters/LVaebliand2.h"
#include "host/effects/xyzfilters/LZaekias.h"
#include "host/effects/xyzfilters/LZaekias2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
namespace l = xyzfilters::lseries;

template <class Effect> double frequencyAt(float freq)
{
    auto fx = fresh<Effect>(44100.0f, {{l::kFreq, freq}});
    runEmpty(fx);
    return fx.filterStage[0].fraction * 44100.0;
}

// The frequency maps at "Freq" 0, 0.5 and 1 at 44100 Hz, as the catalogue gives them.
TEST(LFilters, FrequencyMaps)
{
    struct Case
    {
        double (*at)(float);
        double hz[3];
    };
    const Case cases[] = {
        {&frequencyAt<LSnotux::LSnotux>, {34.8, 928.6, 14334.8}},
        {&frequencyAt<LBoagraem::LBoagraem>, {33.5, 627.3, 9533.5}},
        {&frequencyAt<LVaebliand::LVaebliand>, {71.4, 2437.7, 19001.4}},
        {&frequencyAt<LPapulm::LPapulm>, {43.9, 631.4, 4743.9}},
        {&frequencyAt<LSnotux2::LSnotux2>, {34.8, 928.6, 14334.8}},
        {&frequencyAt<LPapulm2::LPapulm2>, {43.9, 631.4, 4743.9}},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.at(0.0f), c.hz[0], 0.06);
        EXPECT_NEAR(c.at(0.5f), c.hz[1], 0.06);
        EXPECT_NEAR(c.at(1.0f), c.hz[2], 0.06);
    }
}

// P = poles² × 4: below 1 it fades the filter in against the dry input, from 1 on the
// further stages come in; at the defaults (P = 1) stage 0 runs alone, fully wet.
TEST(LFilters, PolesBringTheStagesIn)
{
    const std::vector<double> in = testSignal(200);
    const std::pair<float, int> cases[] = {{0.0f, 1}, {0.3f, 1}, {0.5f, 1}, {0.6f, 2}, {0.8f, 3}, {0.95f, 4}};
    for (const auto& [poles, running] : cases)
    {
        SCOPED_TRACE(poles);
        auto fx = fresh<LSnotux::LSnotux>(44100.0f, {{l::kPoles, poles}});
        runMono(fx, in);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(untouched(fx.filterStage[k]), static_cast<int>(k) >= running);
    }
    // "Poles" 0: the dry input alone, while stage 0 and the output section keep running.
    auto dry = fresh<LPapulm::LPapulm>(44100.0f, {{l::kPoles, 0.0f}});
    EXPECT_EQ(runMono(dry, in), in);
    EXPECT_FALSE(untouched(dry.outputLowpassB));
}

// Every resonant stage holds its output within ±1, however hot its input.
TEST(LFilters, StagesNeverBuildUpPastFullScale)
{
    auto fx =
        fresh<LVaebliand::LVaebliand>(44100.0f, {{l::kInput, 1.0f}, {l::kPoles, 1.0f}, {l::kFreq, 0.3f}});
    auto sm =
        fresh<LVaebliand2::LVaebliand2>(44100.0f, {{l::kInput, 1.0f}, {l::kPoles, 1.0f}, {l::kFreq, 0.3f}});
    const std::vector<double> in = noise(3000, 9u);
    for (std::size_t i = 0; i < in.size(); i += 50)
    {
        runMono(fx, {in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(i + 50)});
        runMono(sm, {in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(i + 50)});
        for (const auto& stage : fx.filterStage)
            for (const auto& m : stage.channel) ASSERT_LE(std::fabs(m.y1), 1.0);
    }
}

// "Input" 0 leaves nothing to filter: the fully wet output is exactly silent.
TEST(LFilters, NoInputNoOutput)
{
    auto fx = fresh<LBoagraem::LBoagraem>(44100.0f, {{l::kInput, 0.0f}});
    for (double v : runMono(fx, testSignal(300))) EXPECT_EQ(v, 0.0);
}

// The high-pass has its own output low-pass and soft clip; the others share theirs.
TEST(LFilters, OutputSections)
{
    auto hp = fresh<LBoagraem::LBoagraem>(44100.0f);
    runEmpty(hp);
    EXPECT_DOUBLE_EQ(hp.outputLowpassA.fraction, 15160.0 / 44100.0);
    EXPECT_EQ(hp.outputLowpassB.q, 0.7071);
    auto hp2 = fresh<LBoagraem2::LBoagraem2>(44100.0f);
    runEmpty(hp2);
    EXPECT_DOUBLE_EQ(hp2.outputLowpassA.fraction, 15500.0 / 44100.0);
    EXPECT_EQ(hp2.outputLowpassB.q, 0.935);
    EXPECT_DOUBLE_EQ(LBoagraem::LBoagraem::clip(0.5), 0.5 - 0.0625 * 0.1768);
    EXPECT_DOUBLE_EQ(LBoagraem::LBoagraem::clip(-0.5), -0.5 + 0.0625 * 0.1768);
    EXPECT_DOUBLE_EQ(LSnotux::LSnotux::clip(-0.5), -0.5 + 0.03125 * 0.1768);
    EXPECT_DOUBLE_EQ(LSnotux::LSnotux::clip(3.0), 1.0 - 0.1768);
}

// The same filter in direct form I and in transposed form: the smoothed low-pass, notch
// and staggered band-pass, run in blocks of one frame (block-end values only), follow the
// plain ones up to rounding. The tuning stays put (the two forms only agree while the
// coefficients do); gains, staging and blend move between the blocks.
template <class Plain, class Smoothed>
void expectSameFilter(std::initializer_list<std::pair<int32, float>> tuning, std::vector<int32> moving)
{
    Seeded<Plain> a;
    Seeded<Smoothed> b;
    for (const auto& [index, value] : tuning)
    {
        a.setParameter(index, value);
        b.setParameter(index, value);
    }
    const std::vector<double> in = noise(2000, 3u);
    for (std::size_t i = 0; i < in.size(); i += 250)
    {
        for (std::size_t m = 0; m < moving.size(); ++m)
        {
            const float v = static_cast<float>((i / 250 + m * 3) % 8) / 7.0f;
            a.setParameter(moving[m], v);
            b.setParameter(moving[m], v);
        }
        Stereo<double> x{{in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(i + 250)}, {}};
        x.right = x.left;
        Stereo<double> y = x;
        processInBlocks(a, x, {1});
        processInBlocks(b, y, {1});
        for (std::size_t k = 0; k < 250; ++k) ASSERT_NEAR(x.left[k], y.left[k], 1e-9) << i + k;
    }
}

TEST(LFilters, SmoothedMembersInOneFrameBlocksFollowThePlainOnes)
{
    expectSameFilter<LVaebliand::LVaebliand, LVaebliand2::LVaebliand2>({{l::kFreq, 0.4f}},
                                                                       {l::kInput, l::kOutput, l::kPoles});
    expectSameFilter<LPapulm::LPapulm, LPapulm2::LPapulm2>({{l::kFreq, 0.7f}},
                                                           {l::kInput, l::kOutput, l::kPoles});
    expectSameFilter<LZaekias::LZaekias, LZaekias2::LZaekias2>({{1, 0.3f}, {2, 0.7f}}, {0, 3, 4});
}

// A fresh instance starts at its setting rather than gliding there from the constructor's
// values: at the defaults P is 1 from the first frame on, so stage 1 never runs, and every
// glide pair starts where its control is. A block of no frames moves the pairs on as well.
TEST(LFilters, FirstSmoothedBlockStartsAtItsSetting)
{
    auto fx = fresh<LSnotux2::LSnotux2>(44100.0f);
    runMono(fx, testSignal(64));
    EXPECT_FALSE(untouched(fx.filterStage[0]));
    EXPECT_TRUE(untouched(fx.filterStage[1]));
    EXPECT_EQ(fx.inputPair.paramFrom, fx.inputPair.paramTo);
    EXPECT_EQ(fx.polesPair.paramFrom, fx.polesPair.paramTo);
    EXPECT_DOUBLE_EQ(fx.outputPair.paramFrom, 10.0);
    EXPECT_DOUBLE_EQ(fx.outputPair.paramTo, 10.0);
    fx.setParameter(l::kOutput, 0.5f);
    runEmpty(fx);
    EXPECT_DOUBLE_EQ(fx.outputPair.paramFrom, 10.0);
    EXPECT_DOUBLE_EQ(fx.outputPair.paramTo, 5.0);
}

// A jump of "Input" between blocks glides: the first frame of the next block still runs
// close to the old gain, the last one at the new gain.
TEST(LFilters, SmoothedInputGainGlides)
{
    auto fx = fresh<LVaebliand2::LVaebliand2>(44100.0f, {{l::kInput, 0.0f}});
    runEmpty(fx);
    runMono(fx, constant(64, 0.0));
    fx.setParameter(l::kInput, 0.1f);
    const std::vector<double> out = runMono(fx, constant(64, 0.5));
    EXPECT_LT(std::fabs(out[0]), 1e-3);
    EXPECT_GT(std::fabs(out[63]), std::fabs(out[1]));
}

// The staggered band-pass: at the defaults all five stages sit at 2500 Hz and P = 2,
// so stages 0 to 2 run and 3 and 4 rest; "Dry/Wet" 0 gives the input exactly.
TEST(LZaekias, DefaultsAndBlend)
{
    auto fx = fresh<LZaekias::LZaekias>(44100.0f);
    runMono(fx, testSignal(100));
    for (std::size_t k = 0; k < 5; ++k)
    {
        EXPECT_NEAR(fx.bandStage[k].fraction * 44100.0, 2500.0, 1e-9);
        EXPECT_EQ(untouched(fx.bandStage[k]), k >= 3) << k;
    }
    auto dry = fresh<LZaekias2::LZaekias2>(44100.0f, {{4, 0.0f}});
    runEmpty(dry); // the dry/wet pair reaches 0 before the block
    const std::vector<double> in = testSignal(100);
    EXPECT_EQ(runMono(dry, in), in);
    auto floor = fresh<LZaekias::LZaekias>(44100.0f, {{1, 0.0f}, {2, 0.0f}});
    runEmpty(floor);
    EXPECT_EQ(floor.bandStage[2].fraction, 0.00009);
}

// A glide of Freq across one block passes through the filters of the frequencies between:
// the coefficients blended straight from the top of the range to the bottom made, near the
// low end, a peak of Q 4 and more, and the output rang up to the soft clip's ceiling, 12 dB
// above what either end gives held.
TEST(LFilters, AGlideOfFreqRingsNoLouderThanItsEnds)
{
    constexpr float kRate = 96000.0f;
    constexpr int32 kBlock = 2048;
    constexpr int32 kFrames = 47 * kBlock; // a second
    constexpr int32 kJumpAt = 23 * kBlock; // about half a second in
    const auto peakAfterTheJump = [&](float from, float to)
    {
        std::vector<float> values = defaultsOf("LVaebliand2");
        values[l::kInput] = 0.0813f;
        values[l::kFreq] = from;
        values[l::kOutput] = 0.66f;
        values[l::kPoles] = 1.0f;
        return peakOfSettingRun("LVaebliand2", values, l::kFreq, to, kJumpAt, kRate, 1.0, kJumpAt, kFrames,
                                kBlock);
    };
    const double heldLoudest = std::max(peakAfterTheJump(0.0f, 0.0f), peakAfterTheJump(1.0f, 1.0f));
    for (const auto& [from, to] : {std::pair{1.0f, 0.0f}, std::pair{0.0f, 1.0f}})
        EXPECT_LE(peakAfterTheJump(from, to), heldLoudest + 6.0)
            << "Freq " << from << " to " << to << "; held, the louder end peaks at " << heldLoudest;
}
} // namespace
} // namespace taviromnivar::testing
