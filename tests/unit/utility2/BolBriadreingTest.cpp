/*
 * Drives the click generators BolBriadreing, BolBriadreing2 and BolBriadreing3 and reads their
 * shared kind of clock after chosen numbers of frames. ClockProbe gives access to that clock: a
 * test sets parameters, calls step, then looks at tick index, levels, delays or click level. A
 * parameter reaches the clock when a block is processed, so a step has to follow each change, and
 * step(0) is enough to build the bar without moving time. The later tests cover the groove that
 * BolBriadreing3 derives from its tempo, and its seeds.
 */
#include "unit/EffectTestSupport.h"
#include "host/effects/utility/BolBriadreing.h"
#include "host/effects/utility/BolBriadreing2.h"
#include "host/effects/utility/BolBriadreing3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace taviromnivar::testing
{
namespace
{
// About 0.618: the level of position 0 and of the bar's last position in the default bar of six.
// Positions in between take a share of it, such as 2/6 at position 2.
constexpr double kEnd = 1.0 / 1.618033988749894;

// The clock's state, read by the tests.
template <class Effect> class ClockProbe : public Seeded<Effect>
{
public:
    using Seeded<Effect>::Seeded;
    const BolBriadreingCommon::ClickClock& clockState() const { return this->clock; }
    // Feeds silence and drops the output, since only the clock matters to the callers.
    void step(int32 frames)
    {
        // Keeps at least one element, so that the channel pointers still refer to real storage
        // when frames is 0.
        std::vector<double> l(static_cast<std::size_t>(frames > 0 ? frames : 1));
        std::vector<double> r(l.size());
        double* io[2] = {l.data(), r.data()};
        this->processDoubleReplacing(io, io, frames);
    }
};

TEST(BolBriadreing, DefaultsBuildTheBarOfSix)
{
    ClockProbe<BolBriadreing::BolBriadreing> fx;
    // A block of no frames fills in the levels and delays but leaves the clock at its start.
    fx.step(0);
    const auto& clock = fx.clockState();
    const double levels[] = {kEnd, 1.0, 2.0 * kEnd / 6.0, 0.0, 0.9, 4.0 * kEnd / 6.0, kEnd};
    for (int i = 0; i <= 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(clock.tickLevel[i], levels[i], 1e-15);
        EXPECT_EQ(clock.tickDelay[i], 0.0);
    }
}

TEST(BolBriadreing, FirstClickRisesAtPositionZero)
{
    ClockProbe<BolBriadreing::BolBriadreing> fx;
    const Stereo<double> out = runDouble(fx, constant(3, 0.0, 0.0));
    // r = 0.000096 and the target (1 - m) * 0.618 + m with m = 0.25.
    const double r = 0.5 * 0.00016 + 0.000016;
    const double target = 0.75 * kEnd + 0.25;
    double level = 0.0;
    double phase = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        // The level closes the fraction r of its gap to the target on each sample: the first step
        // gives 0.7135 * 0.000096 = 6.85e-5. The phase then grows by the new level, so this order
        // matters for the very first output.
        level = target * r + (1.0 - r) * level;
        phase += level;
        // The tolerance is this small because the outputs are: the first is about 8 * (6.85e-5)^2
        // = 3.8e-8.
        EXPECT_NEAR(out.left[static_cast<std::size_t>(i)], std::sin(std::sin(phase) * level * 8.0), 1e-18);
    }
    EXPECT_NEAR(fx.clockState().clickLevel, 2.0547561e-4, 1e-11); // 6.849845e-5 * (3 - 3r + r^2)
    EXPECT_EQ(out.left, out.right);
}

struct TickCase
{
    const char* what;
    float tempo;
    float tuple;
    int32 tickFrames;
};

TEST(BolBriadreing, TickLastsTheWholeTickLengthPlusOne)
{
    // The tempos fit 40 plus the whole part of 200.99 times the parameter: 0.2 gives 40 + 40 = 80.
    // The note value fits the whole part of 16.99 times its parameter, so 0.2 gives 3 and a tick
    // of 4/3 beats, 33075 * 4 / 3 = 44100 samples. The extra 0.1 in 80.1 and 4.1 keeps float
    // rounding from dropping to the number below.
    const TickCase cases[] = {
        {"80 bpm in thirds: 44100 samples", 0.2f, 0.2f, 44101},
        {"240 bpm in sixteenths: 2756.25 samples", 1.0f, 1.0f, 2757},
        {"40 bpm, note value 0: eight beats", 0.0f, 0.0f, 529201},
        {"120 bpm quarters", 80.1f / 200.99f, 4.1f / 16.99f, 22051},
    };
    for (const TickCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ClockProbe<BolBriadreing::BolBriadreing> fx;
        fx.setParameter(BolBriadreing::kTempo, c.tempo);
        fx.setParameter(BolBriadreing::kTuple, c.tuple);
        // Stops one frame short of the change, so that the single frame after it shows exactly
        // where the tick ends.
        fx.step(c.tickFrames - 1);
        EXPECT_EQ(fx.clockState().tickIndex, 0);
        fx.step(1);
        EXPECT_EQ(fx.clockState().tickIndex, 1);
        // The counter restarts at zero and carries no fraction over, so the second tick is as long
        // as the first: 2756.25 samples take 2757 frames both times.
        EXPECT_EQ(fx.clockState().tickSamples, 0.0);
        fx.step(c.tickFrames);
        EXPECT_EQ(fx.clockState().tickIndex, 2);
    }
}

TEST(BolBriadreing, BarWrapsToPositionOne)
{
    ClockProbe<BolBriadreing::BolBriadreing> fx;
    fx.setParameter(BolBriadreing::kTempo, 1.0f);
    fx.setParameter(BolBriadreing::kTuple, 1.0f);
    fx.setParameter(BolBriadreing::kCount, 3.1f / 32.99f); // bar of 3
    // Three ticks lead from position 0 to position 3, the last of this bar. The next tick goes to
    // 1, so position 0 is passed at the start but not on the wrap.
    fx.step(2757 * 3);
    EXPECT_EQ(fx.clockState().tickIndex, 3);
    fx.step(2757);
    EXPECT_EQ(fx.clockState().tickIndex, 1);
}

TEST(BolBriadreing, OutputIgnoresTheInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ClockProbe<BolBriadreing::BolBriadreing> quiet;
    ClockProbe<BolBriadreing::BolBriadreing> loud;
    ClockProbe<BolBriadreing::BolBriadreing> broken;
    const Stereo<double> a = runDouble(quiet, constant(5000, 0.0, 0.0));
    const Stereo<double> b = runDouble(loud, constant(5000, 1.0, -1.0));
    const Stereo<double> c = runDouble(broken, constant(5000, nan, nan));
    EXPECT_EQ(a.left, b.left);
    // NaN is unequal to itself, so this comparison also shows that no NaN from the input got into
    // the output.
    EXPECT_EQ(a.left, c.left);
    EXPECT_EQ(a.left, a.right);
    // Guards the equalities above against holding merely because all outputs are silent.
    EXPECT_NE(a.left[4000], 0.0);
}

TEST(BolBriadreing, NoBoostNoClick)
{
    ClockProbe<BolBriadreing::BolBriadreing> fx;
    fx.setParameter(BolBriadreing::kBoost, 0.0f);
    // Longer than the default tick of 44101 frames, so the click at position 1 is covered as well
    // as the opening one.
    const Stereo<double> out = runDouble(fx, constant(50000, 0.0, 0.0));
    for (double v : out.left) ASSERT_EQ(v, 0.0);
}

TEST(BolBriadreing, BarOfZeroKeepsTheLastLevelOfPositionOne)
{
    ClockProbe<BolBriadreing::BolBriadreing> fresh;
    fresh.setParameter(BolBriadreing::kCount, 0.0f);
    fresh.step(0);
    // An empty bar writes no level for position 1. A fresh clock still has 0 there, while a used
    // one keeps the value of its former bar: 1.0 here, 0.9 in BolBriadreing2.
    EXPECT_EQ(fresh.clockState().tickLevel[1], 0.0);
    // Levels within a bar are shares of its length, so a length of zero must not reach the result
    // as a division by zero.
    EXPECT_TRUE(std::isfinite(fresh.clockState().tickLevel[0]));

    ClockProbe<BolBriadreing::BolBriadreing> used;
    used.step(0);
    used.setParameter(BolBriadreing::kCount, 0.0f);
    used.step(0);
    EXPECT_EQ(used.clockState().tickLevel[1], 1.0);

    ClockProbe<BolBriadreing2::BolBriadreing2> later;
    later.step(0);
    later.setParameter(BolBriadreing2::kCount, 0.0f);
    later.step(0);
    EXPECT_EQ(later.clockState().tickLevel[1], 0.9);

    // Position 0 of an empty bar still opens with a finite click.
    const Stereo<double> out = runDouble(fresh, constant(2000, 0.0, 0.0));
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    EXPECT_NE(out.left[1000], 0.0);
}

TEST(BolBriadreing, CountOutsideItsRangeStillPicksABar)
{
    // Converting a NaN or a float beyond the integer's range to an integer is undefined in C++, so
    // Count has to be held in range before it can pick a bar. The test asks for finite output and
    // leaves open which bar is picked.
    for (float count : {-4.0f, 1.5f, 1e9f, std::nanf("")})
    {
        SCOPED_TRACE(count);
        ClockProbe<BolBriadreing::BolBriadreing> fx;
        fx.setParameter(BolBriadreing::kCount, count);
        const Stereo<double> out = runDouble(fx, constant(3000, 0.0, 0.0));
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
    }
}

struct DelayCase
{
    const char* what;
    int32 position;
    double delay;
};

TEST(BolBriadreing, DelaysOfSwingAndGroupStarts)
{
    // Bar of 9 (Count 9): group starts 4 (0.9) and 7 (0.8); tick length 44100 samples.
    const double h = 44100.0;
    ClockProbe<BolBriadreing::BolBriadreing> fx;
    fx.setParameter(BolBriadreing::kCount, 9.1f / 32.99f);
    fx.setParameter(BolBriadreing::kSwing, 0.5f);
    fx.setParameter(BolBriadreing::kBigBeat, 0.25f);
    fx.step(0);
    // Swing delays even positions by up to about two thirds of a tick: 0.5 * 44100 * 0.66666 =
    // 14699.85 samples. Position 4 is even as well, but as a group start it takes the BigBeat
    // delay instead, 0.25 * 44100 * 0.33333 = 3674.96.
    const DelayCase cases[] = {
        {"position 0, even", 0, 0.5 * h * 0.66666},
        {"position 1", 1, 0.0},
        {"odd positions", 3, 0.0},
        {"even positions", 2, 0.5 * h * 0.66666},
        {"group start 4", 4, 0.25 * h * 0.33333},
        {"group start 7", 7, 0.25 * h * 0.33333},
        {"last position 9 is odd", 9, 0.0},
    };
    for (const DelayCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(fx.clockState().tickDelay[c.position], c.delay, 1e-9);
    }
    EXPECT_EQ(fx.clockState().tickLevel[4], 0.9);
    EXPECT_EQ(fx.clockState().tickLevel[7], 0.8);

    ClockProbe<BolBriadreing2::BolBriadreing2> later;
    later.setParameter(BolBriadreing2::kCount, 9.1f / 32.99f);
    later.setParameter(BolBriadreing2::kPeak, 0.5f);
    later.setParameter(BolBriadreing2::kValley, 0.75f);
    later.step(0);
    // BolBriadreing2 delays position 1 by Peak and the group start by Valley, each by up to a
    // third of a tick.
    EXPECT_NEAR(later.clockState().tickDelay[1], 0.5 * h * 0.33333, 1e-9);
    EXPECT_NEAR(later.clockState().tickDelay[4], 0.75 * h * 0.33333, 1e-9);
    EXPECT_EQ(later.clockState().tickLevel[1], 0.9);
}

TEST(BolBriadreing, DelayedClickWaitsForItsWindow)
{
    // With swing the first click (position 0) starts only after its delay.
    ClockProbe<BolBriadreing::BolBriadreing> fx;
    fx.setParameter(BolBriadreing::kSwing, 0.01f); // delay 0.01 * 44100 * 0.66666 = 293.99
    // After 293 frames the delay of 293.99 has not passed; the 294th frame is the first to sound.
    fx.step(293);
    EXPECT_EQ(fx.clockState().clickLevel, 0.0);
    fx.step(1);
    EXPECT_GT(fx.clockState().clickLevel, 0.0);
}

struct GrooveCase
{
    int32 bpm;
    double swing;
    double delay;
};

TEST(BolBriadreing3, GrooveDerivedFromTheTempo)
{
    // The values neither rise nor fall steadily with the tempo, 80 having the largest swing of the
    // four, so one tempo's numbers can't be estimated from its neighbours.
    const GrooveCase cases[] = {
        {40, 0.5114999999999843, 0.24076262476136398},
        {80, 0.7380000000000146, 0.08786349843178871},
        {120, 0.598499999999988, 0.1752937865239514},
        {240, 0.6329999999998677, 0.15157642813376146},
    };
    for (const GrooveCase& c : cases)
    {
        SCOPED_TRACE(c.bpm);
        const BolBriadreing3::Groove g = BolBriadreing3::deriveGroove(c.bpm, 0.5);
        EXPECT_NEAR(g.swing, c.swing, 1e-9);
        EXPECT_NEAR(g.delay, c.delay, 1e-9);
    }
}

TEST(BolBriadreing3, TripletDelaysEvenPositionsBeforeItShows)
{
    ClockProbe<BolBriadreing3::BolBriadreing3> fx;
    fx.setParameter(BolBriadreing3::kTriplet, 0.3f);
    char text[32] = {};
    fx.getParameterDisplay(BolBriadreing3::kTriplet, text);
    // The display still reads 0 at 0.3 although the triplet already acts on the delays below. At
    // 0.25, further down, it does not act.
    EXPECT_STREQ(text, "0");
    fx.step(0);
    const auto& clock = fx.clockState();
    const double h = 44100.0;
    const BolBriadreing3::Groove g = BolBriadreing3::deriveGroove(80, 0.5);
    // Bar of 6: positions 0, 2 and 6 are even and no group start; 4 is the group start.
    for (int i : {0, 2, 6})
    {
        SCOPED_TRACE(i);
        // The triplet adds a third of a tick to the groove's own delay: (1 + 0.08786) * 44100 *
        // 0.33333 is about 15991 samples, against about 1292 without it.
        EXPECT_NEAR(clock.tickDelay[i], (1.0 + g.delay) * h * 0.33333, 1e-9);
        EXPECT_GE(clock.tickDelay[i], h * 0.33333);
    }
    EXPECT_EQ(clock.tickDelay[4], 0.0);
    EXPECT_EQ(clock.tickDelay[1], 0.0);
    // The tick length does not enter here, so these odd positions are delayed by the bare groove
    // fraction, weighted by how far their level lies below 1.
    EXPECT_NEAR(clock.tickDelay[3], (1.0 - clock.tickLevel[3]) * g.delay, 1e-15);
    EXPECT_NEAR(clock.tickDelay[5], (1.0 - clock.tickLevel[5]) * g.delay, 1e-15);

    ClockProbe<BolBriadreing3::BolBriadreing3> off;
    off.setParameter(BolBriadreing3::kTriplet, 0.25f);
    off.step(0);
    EXPECT_NEAR(off.clockState().tickDelay[2], g.delay * h * 0.33333, 1e-9);
}

TEST(BolBriadreing3, FlavorReachesTheGrooveOnlyWithATempoChange)
{
    ClockProbe<BolBriadreing3::BolBriadreing3> fx;
    fx.step(0);
    const double before = fx.clockState().tickDelay[2];
    fx.setParameter(BolBriadreing3::kFlavor, 1.0f);
    fx.step(0);
    EXPECT_EQ(fx.clockState().tickDelay[2], before);
    // Moving the tempo away and back between two blocks changes nothing, because the clock
    // compares tempos when a block runs. Below, a block at the other tempo in between makes the
    // return to 80 count as a change, and the new Flavor takes effect.
    fx.setParameter(BolBriadreing3::kTempo, 0.3f);
    fx.setParameter(BolBriadreing3::kTempo, 0.2f);
    fx.step(0); // same whole-number tempo: nothing new
    EXPECT_EQ(fx.clockState().tickDelay[2], before);
    fx.setParameter(BolBriadreing3::kTempo, 0.3f);
    fx.step(0);
    fx.setParameter(BolBriadreing3::kTempo, 0.2f);
    fx.step(0);
    const BolBriadreing3::Groove g = BolBriadreing3::deriveGroove(80, 1.0);
    EXPECT_NEAR(fx.clockState().tickDelay[2], g.delay * 44100.0 * 0.33333, 1e-9);
}

TEST(BolBriadreing3, SeedsSpreadInBothOperations)
{
    ClockProbe<BolBriadreing3::BolBriadreing3> a(44100.0f, 0x12345678u, 0x12345679u);
    ClockProbe<BolBriadreing3::BolBriadreing3> b(44100.0f, 0x12345678u, 0x12345679u);
    runDouble(a, constant(64, 0.0, 0.0));
    runFloat(b, constant(64, 0.0, 0.0));
    EXPECT_EQ(a.seedL(), b.seedL());
    EXPECT_EQ(a.seedR(), b.seedR());
    uint32 l = 0x12345678u;
    uint32 r = 0x12345679u;
    // Repeats the per-frame seed work by hand: the seeds are advanced first and spread second,
    // once per frame in the double and the float path alike.
    for (int i = 0; i < 64; ++i)
    {
        advanceSeeds(l, r);
        spreadSeeds(l, r);
    }
    EXPECT_EQ(a.seedL(), l);
    EXPECT_EQ(a.seedR(), r);
}
} // namespace
} // namespace taviromnivar::testing
