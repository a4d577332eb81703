// The hall on the conference matrix: its tick cadence, the early lengths that "Positin"
// picks, the matrix and the distance stages worked out by hand, the priming of those
// stages, the bounded regeneration and typed settings beyond the controls' ranges.
#include "unit/EffectTestSupport.h"

#include "host/effects/roomreverbs/dKvouglolt2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Hall2 = dKvouglolt2::dKvouglolt2;

class Hall2Probe : public Probe<Hall2>
{
public:
    double phase() const { return tickPhase; }
    double gain() const { return walk.regenGain; }
    int32 primed() const { return distancePrimed; }
    const ::taviromnivar::dKvouglolt2::DistanceFilter& tickStages() const { return distanceTickL; }
    const ::taviromnivar::dKvouglolt2::DistanceFilter& frameStages() const { return distanceOutL; }
    std::vector<int32> earlyLengths() const
    {
        std::vector<int32> lengths;
        for (std::size_t cell = 0; cell < 9; ++cell) lengths.push_back(chains.earlyL.lengthOf(cell));
        return lengths;
    }
};

std::vector<long> ticksOf(float rate, float downRez, long frames)
{
    auto fx = makeAt<Hall2Probe>(rate, {{Hall2::kDownRez, downRez}});
    std::vector<long> ticks;
    for (long frame = 0; frame < frames; ++frame)
    {
        runDouble(*fx, constant(1, 0.1));
        if (fx->phase() == 0.0) ticks.push_back(frame);
    }
    return ticks;
}

TEST(dKvouglolt2, ATickEveryNFramesFromDownRezAndTheRate)
{
    struct Case
    {
        float rate;
        float downRez;
        long frames;
        std::vector<long> ticks;
    };
    const Case cases[] = {
        {48000.0f, 1.0f, 4, {0, 1, 2, 3}}, {44100.0f, 1.0f, 4, {0, 1, 2, 3}},
        {96000.0f, 1.0f, 5, {0, 2, 4}},    {192000.0f, 1.0f, 9, {0, 4, 8}},
        {48000.0f, 0.5f, 7, {0, 3, 6}},    {48000.0f, 0.0f, 2001, {0, 2000}},
        {44100.0f, 5.0f, 3, {0, 1, 2}}, // typed far above 1: still every frame
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.downRez));
        EXPECT_EQ(ticksOf(c.rate, c.downRez, c.frames), c.ticks);
    }
}

TEST(dKvouglolt2, TheEarlyCellsMoveToTheLengthsOfPositinOnlyWhenQuiet)
{
    const std::vector<int32> longest = {1090, 1682, 1695, 938, 1558, 1645, 600, 800, 1580};
    auto fresh = makeAt<Hall2Probe>(48000.0f);
    EXPECT_EQ(fresh->earlyLengths(), longest);
    EXPECT_EQ(fresh->gain(), 0.0006);

    struct Case
    {
        float positin;
        std::vector<int32> lengths;
    };
    const Case cases[] = {
        {0.75f, {179, 600, 800, 173, 204, 372, 157, 157, 215}}, // the default: window 20
        {0.0f, {28, 60, 61, 17, 29, 40, 6, 11, 32}},
        {1.0f, longest},
        {-2.0f, {28, 60, 61, 17, 29, 40, 6, 11, 32}}, // typed beyond the range
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.positin);
        auto quiet = makeAt<Hall2Probe>(48000.0f, {{Hall2::kPositin, c.positin}});
        runDouble(*quiet, constant(9, 0.0));
        EXPECT_EQ(quiet->earlyLengths(), c.lengths);
    }

    // |inL| + |inR| of 0.06125 or more keeps every cell where it was.
    auto loud = makeAt<Hall2Probe>(48000.0f, {{Hall2::kPositin, 0.0f}});
    runDouble(*loud, constant(300, 0.031));
    EXPECT_EQ(loud->earlyLengths(), longest);
}

TEST(dKvouglolt2, TheMixingMatrixKeepsItsSignsAndSquaresToFive)
{
    double out[6];
    dKvouglolt2::conferenceMix({1, 2, 3, 4, 5, 6}, out);
    EXPECT_EQ(out[1], 1.0 + 3.0 - 4.0 - 5.0 + 6.0);
    EXPECT_EQ(out[0], 2.0 + 3.0 + 4.0 + 5.0 + 6.0);
    for (std::size_t k = 0; k < 6; ++k)
    {
        double unit[6] = {};
        unit[k] = 1.0;
        double once[6];
        double twice[6];
        dKvouglolt2::conferenceMix(unit, once);
        dKvouglolt2::conferenceMix(once, twice);
        for (std::size_t r = 0; r < 6; ++r) EXPECT_EQ(twice[r], r == k ? 5.0 : 0.0) << k << " " << r;
    }
}

TEST(dKvouglolt2, TheDistanceFilterAveragesThroughItsStagesFromTheHighest)
{
    dKvouglolt2::DistanceFilter f;
    // "Distnce" 0: no fraction, yet stage 0 still halves the step.
    EXPECT_EQ(f.apply(1.0, 0, 0.0, 1.0), 0.5);
    EXPECT_EQ(f.average, 0.5);
    // The default 0.25: d = 1.5625, stages 1 and 0, the fraction 0.5625 of the average.
    const double y = 0.75 * 0.5625 + 1.0 * 0.4375;
    EXPECT_EQ(f.apply(1.0, 1, 0.5625, 0.4375), ((y + 0.0) * 0.5 + 0.5) * 0.5);
    EXPECT_EQ(f.stages[1], y * 0.5);
}

TEST(dKvouglolt2, TheFirstFramePrimesTheStagesTheDefaultDistanceUses)
{
    auto fx = makeAt<Hall2Probe>(48000.0f);
    runDouble(*fx, constant(1, 0.4));
    EXPECT_EQ(fx->phase(), 0.0); // the first frame ran a tick
    EXPECT_EQ(fx->primed(), 1);
    for (int32 k = 1; k < 26; ++k)
    {
        EXPECT_EQ(fx->tickStages().stages[k], 0.0) << k;
        EXPECT_EQ(fx->frameStages().stages[k], 0.0) << k; // the first output is silence
    }

    // Below 0.2 there is one stage and priming never happens.
    auto near = makeAt<Hall2Probe>(48000.0f, {{Hall2::kDistnce, 0.1f}});
    runDouble(*near, noise(500, 3));
    EXPECT_EQ(near->primed(), 0);
}

TEST(dKvouglolt2, DryWetAtItsEnds)
{
    const std::vector<double> in = noise(4000, 4);
    auto dry = makeAt<Hall2Probe>(48000.0f, {{Hall2::kDryWet, 0.0f}});
    EXPECT_EQ(runDouble(*dry, in).left, in);

    // Until the first reflection or tap arrives the wet output is silence, and the mixed
    // output is half the input.
    auto half = makeAt<Hall2Probe>(48000.0f);
    const Stereo<double> out = runDouble(*half, in);
    for (std::size_t i = 0; i < 30; ++i) ASSERT_EQ(out.left[i], 0.5 * in[i]) << i;
    auto wet = makeAt<Hall2Probe>(48000.0f, {{Hall2::kDryWet, 1.0f}});
    const Stereo<double> tail = runDouble(*wet, in);
    double energy = 0.0;
    for (double v : tail.left) energy += v * v;
    EXPECT_GT(energy, 0.0);
}

TEST(dKvouglolt2, TheRegenerationStaysBoundedAtFullRegen)
{
    // 15625 x gain^2 stays below 1 at the ceiling of 1/128: an impulse dies away.
    auto fx = makeAt<Hall2Probe>(48000.0f, {{Hall2::kRegen, 1.0f}, {Hall2::kDryWet, 1.0f}});
    Stereo<double> in = impulse(240000, 0.8, -0.8);
    for (std::size_t i = 1; i < 2000; ++i) in.left[i] = in.right[i] = 0.5 * std::sin(0.01 * i);
    const Stereo<double> out = runDouble(*fx, in);
    double early = 0.0;
    double late = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        (i < 48000 ? early : late) += out.left[i] * out.left[i];
    }
    EXPECT_GT(early, 0.0);
    EXPECT_LT(late, early);
    EXPECT_LE(fx->gain(), 0.0078125 + 1e-5);
}

TEST(dKvouglolt2, TypedSettingsBeyondTheRangesActAsTheirEnds)
{
    // A "Distnce" above 1 would ask for stages the filter does not have; a "Regen" below
    // 0 would aim the feedback gain below zero, where the loop grows without end.
    const std::vector<double> in = noise(96000, 5);
    struct Case
    {
        int32 index;
        float typedValue;
        float end;
    };
    for (const Case& c : {Case{Hall2::kDistnce, 3.0f, 1.0f}, Case{Hall2::kRegen, -1.0f, 0.0f}})
    {
        SCOPED_TRACE(c.typedValue);
        auto beyond = makeAt<Hall2Probe>(48000.0f, {{c.index, c.typedValue}, {Hall2::kDryWet, 1.0f}});
        auto atEnd = makeAt<Hall2Probe>(48000.0f, {{c.index, c.end}, {Hall2::kDryWet, 1.0f}});
        beyond->setSeeds(11u << 20, 7u << 24);
        atEnd->setSeeds(11u << 20, 7u << 24);
        const Stereo<double> a = runDouble(*beyond, in);
        EXPECT_EQ(a.left, runDouble(*atEnd, in).left);
        for (double v : a.left) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(dKvouglolt2, TheFloatOperationIsTheDoubleOneFinelyDithered)
{
    const std::vector<double> signal = testSignal(400);
    auto wide = makeAt<Hall2Probe>(48000.0f);
    auto narrow = makeAt<Hall2Probe>(48000.0f);
    wide->setSeeds(kSeedL, kSeedR);
    narrow->setSeeds(kSeedL, kSeedR);
    std::vector<float> f(signal.begin(), signal.end());
    std::vector<double> d(f.begin(), f.end());
    const Stereo<double> a = runDouble(*wide, d, d);
    const Stereo<float> b = runFloat(*narrow, f, f);
    uint32 seedL = kSeedL;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        seedL = xorshift32(seedL);
        ASSERT_EQ(b.left[i], static_cast<float>(ditheredByHand(a.left[i], seedL, 3.553e-44))) << i;
    }
    EXPECT_EQ(wide->seedR(), narrow->seedR());
    expectNoFramesChangeNothing<Hall2>();
}
} // namespace
} // namespace taviromnivar::testing
