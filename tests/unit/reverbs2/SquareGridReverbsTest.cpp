/*
 * Measures the square-grid reverbs from outside, mostly by sending an impulse into one channel and
 * finding the first audible frame at each output, which gives the shortest path through the
 * network. Other tests run instances that start alike on the same signal and compare them sample
 * by sample, to show what an empty block or the float operation changes. The last test steps the
 * grid's delay lines directly, one cell at a time, without an effect around them.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs2/SnaerkDwagrerv.h"
#include "host/effects/reverbs2/SnaerkReifolm.h"

#include <gtest/gtest.h>

#include <vector>

namespace taviromnivar::testing
{
namespace
{
// An impulse on one channel over a quiet background that the guard leaves alone.
Stereo<double> impulseOn(bool left, std::size_t frames)
{
    Stereo<double> s = constant(frames, kQuiet, kQuiet);
    (left ? s.left : s.right)[0] = 1.0;
    return s;
}

// Returns -1 for a channel that stays below the threshold, which fails against the positive frame
// numbers the callers expect.
int firstAudible(const std::vector<double>& x)
{
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > 1e-12) return static_cast<int>(i);
    return -1;
}

// The expected arrivals are counted in frames, not in ticks.
struct PathCase
{
    float rate;
    bool leftIn;
    int leftOut;
    int rightOut;
};

TEST(SnaerkReifolm, ImpulsePathsReachEachOutputAtTheirShortestLength)
{
    // At 96 kHz each arrival is one frame short of double: 2 * 1275 - 1 = 2549 and 2 * 1220 - 1 =
    // 2439.
    const PathCase cases[] = {{48000.0f, true, 1275, 1383},
                              {44100.0f, true, 1275, 1383},
                              {48000.0f, false, 1379, 1220},
                              {96000.0f, true, 2549, 2765},
                              {96000.0f, false, 2757, 2439}};
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + (c.leftIn ? " left" : " right"));
        auto fx = makeAt<Probe<SnaerkReifolm::SnaerkReifolm>>(c.rate);
        const auto out = runDouble(*fx, impulseOn(c.leftIn, 3000));
        EXPECT_EQ(firstAudible(out.left), c.leftOut);
        EXPECT_EQ(firstAudible(out.right), c.rightOut);
    }
}

TEST(SnaerkReifolm, FirstSampleIsSilentAndAnEmptyBlockChangesNothing)
{
    const auto in = testSignal(4000);
    // Only b gets the empty blocks between the two halves. If they moved a position or a seed, its
    // second half would part from that of a.
    auto a = probeAt<SnaerkReifolm::SnaerkReifolm>(48000.0f);
    auto b = probeAt<SnaerkReifolm::SnaerkReifolm>(48000.0f);
    Stereo<double> first{std::vector<double>(in.begin(), in.begin() + 1000),
                         std::vector<double>(in.begin(), in.begin() + 1000)};
    Stereo<double> rest{std::vector<double>(in.begin() + 1000, in.end()),
                        std::vector<double>(in.begin() + 1000, in.end())};
    const auto a1 = runDouble(*a, first);
    const auto b1 = runDouble(*b, first);
    EXPECT_EQ(a1.left[0], 0.0);
    for (int32 frames : {0, -4})
    {
        double l = 0.3, r = 0.3;
        // The buffers hold a single sample, so a count of 0 or -4 must not start the loop even
        // once; l keeping 0.3 shows that nothing was written.
        double* ch[2] = {&l, &r};
        b->processDoubleReplacing(ch, ch, frames);
        EXPECT_EQ(l, 0.3);
    }
    const auto a2 = runDouble(*a, rest);
    const auto b2 = runDouble(*b, rest);
    for (std::size_t i = 0; i < a2.left.size(); ++i) ASSERT_EQ(a2.left[i], b2.left[i]) << i;
    // Two silent outputs would agree as well, so the middle or the last sample has to be non-zero.
    EXPECT_GT(std::fabs(a2.left.back()) + std::fabs(a2.left[a2.left.size() / 2]), 0.0);
}

TEST(SnaerkReifolm, FloatOperationAddsOnlyItsFineDither)
{
    const auto in = testSignal(6000);
    auto a = probeAt<SnaerkReifolm::SnaerkReifolm>(44100.0f);
    auto b = probeAt<SnaerkReifolm::SnaerkReifolm>(44100.0f);
    const Stereo<double> stereo{in, in};
    const auto d = runDouble(*a, stereo);
    // Float-exact inputs: the two operations see the same samples.
    Stereo<double> rounded = stereo;
    // Going through float and back leaves values that runFloat can narrow without loss. Otherwise
    // the comparison would mix input rounding with the dither.
    for (double& v : rounded.left) v = static_cast<float>(v);
    for (double& v : rounded.right) v = static_cast<float>(v);
    auto c = probeAt<SnaerkReifolm::SnaerkReifolm>(44100.0f);
    const auto dr = runDouble(*c, rounded);
    const auto f = runFloat(*b, rounded);
    // The tolerance scales with the output: at 0.5 it is about 5e-8, near the float spacing of
    // 6e-8 there. The 1e-15 covers outputs around zero.
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(f.left[i], dr.left[i], 1e-15 + 1e-7 * std::fabs(dr.left[i])) << i;
    // Both ran the same number of frames on slightly different samples, so the seed must advance
    // independently of the sample values.
    EXPECT_EQ(a->seedR(), c->seedR());
    EXPECT_EQ(d.left.size(), in.size());
}

TEST(SnaerkReifolm, TickDivisorFollowsTheRate)
{
    // Ticks on every frame up to 48 kHz; every second at 96 kHz, every fourth at 192 kHz.
    for (const auto& [rate, divisor] : {std::pair{44100.0f, 1}, {48000.0f, 1}, {96000.0f, 2}, {192000.0f, 4}})
    {
        auto fx = makeAt<Probe<SnaerkReifolm::SnaerkReifolm>>(rate);
        // The length grows with the divisor so that the arrival fits in: at divisor 4 it is
        // expected between frames 5096 and 5101 of 5600.
        const auto in = impulseOn(true, 1400 * divisor);
        const auto out = runDouble(*fx, in);
        const int first = firstAudible(out.left);
        EXPECT_GE(first, 1274 * divisor) << rate;
        EXPECT_LE(first, 1275 * divisor + 1) << rate;
    }
}

TEST(SnaerkDwagrerv, ImpulsePathsAt44k)
{
    auto l = makeAt<Probe<SnaerkDwagrerv::SnaerkDwagrerv>>(44100.0f);
    const auto fromLeft = runDouble(*l, impulseOn(true, 21000));
    EXPECT_EQ(firstAudible(fromLeft.left), 19563);
    // A fresh instance, since the tail of the first impulse would still be in the lines of the
    // other one.
    auto r = makeAt<Probe<SnaerkDwagrerv::SnaerkDwagrerv>>(44100.0f);
    const auto fromRight = runDouble(*r, impulseOn(false, 21000));
    EXPECT_EQ(firstAudible(fromRight.right), 14815);
}

TEST(SnaerkDwagrerv, OutputChangesOnlyBetweenTicksAtTheLowestDivisor)
{
    auto fx = probeAt<SnaerkDwagrerv::SnaerkDwagrerv>(48000.0f);
    const auto in = testSignal(40000);
    const auto out = runDouble(*fx, in);
    EXPECT_EQ(out.left[0], 0.0);
    // From the second tick on, a tick frame (even) repeats the frame before it.
    for (std::size_t i = 4; i < out.left.size(); i += 2) ASSERT_EQ(out.left[i], out.left[i - 1]) << i;
    // The repeat check also holds for silence. Energy is therefore summed from frame 30000, well
    // after the 19563 frames that the left path takes at 44.1 kHz.
    double energy = 0.0;
    for (std::size_t i = 30000; i < out.left.size(); ++i) energy += out.left[i] * out.left[i];
    EXPECT_GT(energy, 0.0);
}

TEST(SquareGrid, EveryLineDelaysByItsLength)
{
    using Grid = reverbs2::SquareGrid<4, SnaerkReifolm::kFourLengths>;
    static Grid grid;
    for (int cell = 0; cell < 16; ++cell)
    {
        const int32 n = SnaerkReifolm::kFourLengths[cell];
        int seen = -1;
        // The impulse goes in at t = 0 and must come back whole at t = n. The two extra ticks
        // reveal a line that is slightly too long, and keeping the last match reveals a repeat.
        for (int t = 0; t <= n + 2; ++t)
            if (Grid::operate(grid.linesL, grid.posL, cell, t == 0 ? 1.0 : 0.0) == 1.0) seen = t;
        EXPECT_EQ(seen, n) << cell;
    }
    // The right channel starts from the last column: 4 * second + 3 - first gives 3 for (0, 0) and
    // 12 for (3, 3).
    EXPECT_EQ(Grid::rightCell(0, 0), 3);
    EXPECT_EQ(Grid::rightCell(3, 3), 12);
}
} // namespace
} // namespace taviromnivar::testing
