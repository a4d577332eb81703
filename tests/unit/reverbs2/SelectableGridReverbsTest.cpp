/*
 * Drives two reverbs built on a selectable sixteen-line grid, using probes that read their clock
 * phase and chosen row, and exercises the grid on its own. Each effect is created at a given
 * sample rate with a list of parameter index and value pairs, then fed in blocks or, where tick
 * timing matters, one frame per call. The last test runs two grids in step on the same inputs, so
 * both must get the same row selections in the same order.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs2/BryfaskJoal.h"
#include "host/effects/reverbs2/SkifliaskJoal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
class SkifliaskProbe : public Probe<SkifliaskJoal::SkifliaskJoal>
{
public:
    double phase() const { return clockPhase; }
    int32 selected() const { return grid.prevSelect; }
    const int32* lastPositions() const { return grid.lastPos; }
    int32 preDelayPosition() const { return writePosPre; }
};

class BryfaskProbe : public Probe<BryfaskJoal::BryfaskJoal>
{
public:
    double phase() const { return clockPhase; }
    int32 selected() const { return grid.prevSelect; }
};

// The frames, from construction on, on which a tick ran (the phase is 0 after it).
template <class P> std::vector<int> tickFrames(P& fx, int frames)
{
    std::vector<int> ticks;
    for (int i = 0; i < frames; ++i)
    {
        // The samples are set afresh for each call because the same pointers serve as input and
        // output, so the effect writes over them.
        double l = 0.1, r = 0.1;
        double* ch[2] = {&l, &r};
        fx.processDoubleReplacing(ch, ch, 1);
        // The exact comparison finds a tick only where the tick sets the phase to 0; a phase that
        // keeps its remainder would show none here.
        if (fx.phase() == 0.0) ticks.push_back(i);
    }
    return ticks;
}

TEST(SelectableGrid, TraversalWalksRowsOnTheLeftAndColumnsFromTheLastOnTheRight)
{
    using G = reverbs2::SelectableGrid;
    // Left: line = 4 * first + second, so (3, 2) gives 14. Right: line = 4 * second + 3 - first,
    // so (3, 1) gives 4 + 3 - 3 = 4.
    EXPECT_EQ(G::lineAt(G::kLeft, 0, 0), 0);
    EXPECT_EQ(G::lineAt(G::kLeft, 3, 2), 14);
    EXPECT_EQ(G::lineAt(G::kRight, 0, 0), 3);
    EXPECT_EQ(G::lineAt(G::kRight, 0, 3), 15);
    EXPECT_EQ(G::lineAt(G::kRight, 3, 1), 4);
    // Strictly below the size: a line whose last position equals its length needs one slot more
    // than that length.
    for (int row = 0; row < reverbs2::kGridRows; ++row)
        for (int k = 0; k < 16; ++k)
            EXPECT_LT(taviromnivar::kGridLengths[row][k], taviromnivar::kGridLineSizes[k]);
}

TEST(SkifliaskJoal, SelectorRowsAndTheirLoading)
{
    // The row is truncated, not rounded: 0.05 * 16 = 0.8 still gives row 0. Values outside 0 to 1
    // are held at the end rows, so 2 gives 16 and -1 gives 0.
    const std::pair<float, int32> cases[] = {{0.5f, 8}, {1.0f, 16}, {0.05f, 0},
                                             {0.0f, 0}, {2.0f, 16}, {-1.0f, 0}};
    for (const auto& [select, row] : cases)
    {
        SCOPED_TRACE(select);
        auto fx = makeAt<SkifliaskProbe>(44100.0f, {{0, select}});
        runEmpty(*fx); // a block of no frames still loads the row
        EXPECT_EQ(fx->selected(), row);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(fx->lastPositions()[k], taviromnivar::kGridLengths[row][k]);
    }
}

TEST(SkifliaskJoal, ClockTicksFollowRateAndControl)
{
    struct Case
    {
        float rate;
        float poarkViark;
        int spacing;
    };
    // The spacings fit a phase that has to pass 1, not just reach it: a step of 1 takes 2 frames,
    // 1/2 takes 3 and 1/2000 takes 2001. At 352.8 kHz the slowest clock needs 2000 * 7.35 = 14700
    // frames.
    for (const Case c : {Case{44100.0f, 1.0f, 2}, Case{48000.0f, 1.0f, 2}, Case{96000.0f, 1.0f, 3},
                         Case{88200.0f, 1.0f, 3}, Case{44100.0f, 0.0f, 2001}, Case{48000.0f, 0.0f, 2001},
                         // From 48 kHz up the slowest clock keeps its time at 48 kHz.
                         Case{96000.0f, 0.0f, 4001}, Case{352800.0f, 0.0f, 14700}})
    {
        SCOPED_TRACE(c.rate);
        auto fx = makeAt<SkifliaskProbe>(c.rate, {{2, c.poarkViark}});
        // Frames 0 to 2 * spacing hold exactly three ticks, and comparing the whole list also
        // catches an extra tick in between.
        const auto ticks = tickFrames(*fx, 2 * c.spacing + 1);
        EXPECT_EQ(ticks, (std::vector<int>{0, c.spacing, 2 * c.spacing}));
    }
}

TEST(SkifliaskJoal, WetnessZeroPassesTheInputAndTheWetPathIsClamped)
{
    const auto in = testSignal(3000);
    auto dryOnly = makeAt<SkifliaskProbe>(44100.0f, {{4, 0.0f}, {1, 1.0f}});
    const auto passed = runDouble(*dryOnly, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(passed.left[i], in[i]) << i;

    // Wetness 1 is wet only; the network output never leaves −1..1 however loud the input.
    auto wetOnly = makeAt<SkifliaskProbe>(44100.0f, {{4, 1.0f}, {1, 1.0f}});
    const auto loud = runDouble(*wetOnly, constant(6000, 50.0));
    for (double v : loud.left) ASSERT_LE(std::fabs(v), 1.0);
    // Silence would meet the bound as well, so the last sample has to show that the network is
    // sounding.
    EXPECT_GT(std::fabs(loud.left.back()), 0.01);
}

TEST(SkifliaskJoal, PredelayStaysInsideItsLineForAnyStoredValue)
{
    // The 40000 frames make about 20000 ticks at 44.1 kHz, enough for a position that is not held
    // to run past 15000.
    auto fx = makeAt<SkifliaskProbe>(44100.0f, {{3, 7.0f}});
    const auto out = runDouble(*fx, constant(40000, 0.2));
    EXPECT_LE(fx->preDelayPosition(), 15000);
    EXPECT_TRUE(std::isfinite(out.left.back()));
}

TEST(SkifliaskJoal, PredelayDelaysTheNetworkInput)
{
    // "Predlay" 0.0625 is 937 ticks (the product truncated), 0.0001 one tick: two frames
    // per tick at 44.1 kHz.
    auto without = makeAt<SkifliaskProbe>(44100.0f, {{4, 1.0f}, {3, 0.0001f}});
    auto with = makeAt<SkifliaskProbe>(44100.0f, {{4, 1.0f}, {3, 0.0625f}});
    auto in = constant(8000, kQuiet, kQuiet);
    in.left[0] = in.right[0] = 1.0;
    const auto a = runDouble(*without, in);
    const auto b = runDouble(*with, in);
    const auto firstAudible = [](const std::vector<double>& x)
    {
        // The threshold has to lie above what the quiet background leaves in the output, or a
        // frame before the impulse arrives could be reported.
        for (std::size_t i = 0; i < x.size(); ++i)
            if (std::fabs(x[i]) > 1e-9) return static_cast<int>(i);
        return -1;
    };
    // A result of -1 means that nothing was heard, so it is ruled out before the subtraction. The
    // expected gap is 936 ticks, or 1872 frames.
    ASSERT_GE(firstAudible(a.left), 0) << firstAudible(b.left);
    EXPECT_EQ(firstAudible(b.left) - firstAudible(a.left), 2 * (937 - 1));
}

TEST(BryfaskJoal, FirstFrameTicksEvenWhenTheClockStands)
{
    auto fx = makeAt<BryfaskProbe>(44100.0f, {{2, 0.0f}, {3, 0.5f}});
    const auto in = testSignal(500);
    // Added on each of these 500 frames, a nudge of 0.001 would bring the phase to 0.5.
    const auto out = runDouble(*fx, in);
    // The nudge of the first frame is the only movement: the clock stops after it.
    EXPECT_NEAR(fx->phase(), 0.001, 1e-15);
    // The wet part is silenced and "Dry/Wet" 0.5 leaves the dry gain at 1.
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]) << i;
}

TEST(BryfaskJoal, DryWetZeroPassesAndTheWetPathIsClamped)
{
    auto dryOnly = makeAt<BryfaskProbe>(44100.0f, {{3, 0.0f}, {1, 1.0f}});
    const auto in = testSignal(2000);
    const auto passed = runDouble(*dryOnly, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(passed.right[i], in[i]) << i;

    // "Dry/Wet" stays at its default here, so the bound of 1 also relies on that default keeping
    // the input of 40 out of the output.
    auto wetOnly = makeAt<BryfaskProbe>(44100.0f, {{1, 1.0f}});
    const auto loud = runDouble(*wetOnly, constant(6000, 40.0));
    for (double v : loud.left) ASSERT_LE(std::fabs(v), 1.0);
}

TEST(BryfaskJoal, FastClockTicksEveryFrameAndSelectorHoldsItsRows)
{
    // At 22050 Hz the step alone passes 1: every frame ticks, and the phase grows.
    auto fx = makeAt<BryfaskProbe>(22050.0f, {{0, 3.0f}});
    runDouble(*fx, testSignal(100));
    EXPECT_EQ(fx->selected(), 16);
    // More than 90 after 100 frames means a net gain of about 0.9 or more per frame, so a tick
    // does not clear this phase as tickFrames expects.
    EXPECT_GT(fx->phase(), 90.0);
}
// Both channels' ticks side by side give what the two single ticks give, on every row
// and for inputs that are not numbers too.
TEST(SelectableGrid, PairedTickGivesEachChannelItsOwnTick)
{
    using G = reverbs2::SelectableGrid;
    // Both grids live through all rows, so what one row leaves behind is carried into the next and
    // has to match there too.
    const auto single = std::make_unique<G>();
    const auto paired = std::make_unique<G>();
    // Compared as bits because a NaN is unequal to itself as a double; this also tells 0.0 from
    // -0.0.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (int row = 0; row < reverbs2::kGridRows; ++row)
    {
        single->select(row);
        paired->select(row);
        for (int t = 0; t < 2000; ++t)
        {
            double inL = std::sin(0.37 * t) * 0.8;
            double inR = std::cos(0.11 * t) * 1.7;
            // The NaN enters on the right only, and 499 more ticks of the row follow it, in which
            // the left sums must still agree as well.
            if (t == 1500) inR = std::numeric_limits<double>::quiet_NaN();
            // The scale cycles with the row through one third, two thirds and the whole of 0.0625.
            const double feedScale = 0.0625 * ((row % 3) + 1) / 3.0;
            const double sumL = single->tick(G::kLeft, inL, feedScale);
            const double sumR = single->tick(G::kRight, inR, feedScale);
            const StereoPair sum = paired->tickBoth(StereoPair{inL, inR}, feedScale);
            ASSERT_EQ(bits(sum[0]), bits(sumL)) << row << " tick " << t;
            ASSERT_EQ(bits(sum[1]), bits(sumR)) << row << " tick " << t;
        }
        // Equal sums alone could hide write positions that have drifted apart, so these are
        // compared before the next row is selected.
        for (int k = 0; k < 16; ++k)
        {
            ASSERT_EQ(paired->writePosL[k], single->writePosL[k]);
            ASSERT_EQ(paired->writePosR[k], single->writePosR[k]);
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
