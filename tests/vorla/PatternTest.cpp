#include "engine/Pattern.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

using namespace vorla;

namespace
{
// A pattern with one segment from (0, y1) to (1, y2) shaped by the first point.
struct OneSegment
{
    Pattern p{-1};
    OneSegment(double y1, double y2, double tension, int type)
    {
        p.insertPoint(0.0, y1, tension, type, true);
        p.insertPoint(1.0, y2, 0.0, Curve, true);
        p.buildSegments();
    }
};
} // namespace

TEST(Pattern, EmptyAndSinglePointPatternsAreFlatOverTheirWrapRange)
{
    Pattern p(0);
    EXPECT_EQ(p.get(0.5), -1.0) << "segments were never built";
    p.buildSegments();
    for (double x : {-1.0, 0.0, 0.3, 1.0, 2.0}) EXPECT_EQ(p.get(x), 0.5);
    EXPECT_EQ(p.get(-1.01), -1.0);
    EXPECT_EQ(p.get(2.01), -1.0);
    EXPECT_EQ(p.get(std::numeric_limits<double>::quiet_NaN()), -1.0);

    p.insertPoint(0.4, 0.7, 0.9, Pulse, true);
    p.buildSegments();
    for (double x : {-1.0, 0.1, 0.4, 0.9, 2.0}) EXPECT_EQ(p.get(x), 0.7);
}

TEST(Pattern, TwoCurvePointsWrapAroundTheCycle)
{
    Pattern p(0);
    p.insertPoint(0.25, 0.2, 0.0, Curve, true);
    p.insertPoint(0.75, 0.8, 0.0, Curve, true);
    p.buildSegments();
    EXPECT_NEAR(p.get(0.5), 0.5, 1e-12);
    EXPECT_NEAR(p.get(0.1), 0.8 - 0.6 * 0.7, 1e-12);
    EXPECT_NEAR(p.get(0.0), 0.5, 1e-12);
    EXPECT_NEAR(p.get(0.9), 0.8 - 0.6 * 0.3, 1e-12);

    Pattern q(0);
    q.insertPoint(0.0, 0.2, 0.0, Curve, true);
    q.insertPoint(1.0, 0.8, 0.0, Curve, true);
    q.buildSegments();
    EXPECT_DOUBLE_EQ(q.get(0.0), 0.2);
    EXPECT_DOUBLE_EQ(q.get(1.0), 0.8);
}

// A level curve keeps its level to the bit at every phase, whatever its own and the
// global tension, down to the sign of a zero level (a bent curve at +0 reads +0).
TEST(Pattern, LevelCurvesKeepTheirLevelToTheBitUnderAnyTension)
{
    for (double y : {0.0, 0.25, 1.0})
        for (double tension : {-1.0, -0.3, 0.0, 0.6, 1.0})
            for (double global : {-0.5, 0.0, 0.8})
            {
                OneSegment s(y, y, tension, Curve);
                s.p.setTension(global, 0.0, 0.0, false);
                PatternExponentMemo memo;
                for (double x : {0.0, 1e-9, 0.3, 0.5, 0.77, 1.0})
                    for (double v : {s.p.get(x), s.p.get(x, memo)})
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(y))
                            << "y " << y << " tension " << tension << " global " << global << " x " << x;
            }
}

struct ShapeCase
{
    const char* name;
    int type;
    double tension;
    double y1, y2;
    double x;
    double expected;
};

class PointTypeEvaluation : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(PointTypeEvaluation, ValueAtPhase)
{
    const auto& c = GetParam();
    OneSegment s(c.y1, c.y2, c.tension, c.type);
    EXPECT_NEAR(s.p.get(c.x), c.expected, 1e-9) << c.name;
}

const double p03 = std::pow(1.1, 50.0 * 0.3);

INSTANTIATE_TEST_SUITE_P(
    Shapes, PointTypeEvaluation,
    testing::Values(
        ShapeCase{"hold keeps the start", Hold, 0.0, 0.2, 0.8, 0.7, 0.2},
        ShapeCase{"curve at tension 0 is linear", Curve, 0.0, 0.2, 0.8, 0.25, 0.35},
        ShapeCase{"curve positive tension bends late", Curve, 0.3, 0.0, 1.0, 0.5, std::pow(0.5, p03)},
        ShapeCase{"curve negative tension bends early", Curve, -0.3, 0.0, 1.0, 0.5, 1.0 - std::pow(0.5, p03)},
        ShapeCase{"s-curve passes its middle", SCurve, 0.5, 0.0, 1.0, 0.5, 0.5},
        ShapeCase{"s-curve first half", SCurve, 0.0, 0.0, 1.0, 0.25, 0.25},
        ShapeCase{"pulse T=0 first half", Pulse, 0.0, 0.2, 0.8, 0.25, 0.2},
        ShapeCase{"pulse T=0 second half", Pulse, 0.0, 0.2, 0.8, 0.75, 0.8},
        ShapeCase{"pulse ends at y2", Pulse, 0.0, 0.2, 0.8, 1.0, 0.8},
        ShapeCase{"pulse T=-0.1 swaps halves", Pulse, -0.1, 0.2, 0.8, 0.25, 0.8},
        ShapeCase{"pulse T=-0.1 swaps halves, second", Pulse, -0.1, 0.2, 0.8, 0.75, 0.2},
        ShapeCase{"wave T=0 one raised cosine", Wave, 0.0, 0.0, 1.0, 0.5, 0.5},
        ShapeCase{"wave T=0 quarter", Wave, 0.0, 0.0, 1.0, 0.25, 0.5 * (1.0 - std::cos(M_PI * 0.25))},
        ShapeCase{"wave T=0.1 three half cycles", Wave, 0.1, 0.0, 1.0, 1.0 / 3.0, 1.0},
        ShapeCase{"triangle T=0 is a line", Triangle, 0.0, 0.0, 1.0, 0.3, 0.3},
        ShapeCase{"triangle T=0.1 zigzags", Triangle, 0.1, 0.0, 1.0, 1.0 / 3.0, 1.0},
        ShapeCase{"stairs T=0 first half", Stairs, 0.0, 0.2, 0.8, 0.4, 0.2},
        ShapeCase{"stairs T=0 second half", Stairs, 0.0, 0.2, 0.8, 0.6, 0.8},
        ShapeCase{"stairs positive, 4 steps", Stairs, std::sqrt(4.0 / 150.0) + 1e-12, 0.0, 0.9, 0.3, 0.3},
        ShapeCase{"smooth stairs midpoint of a step", SmoothStairs, 0.0, 0.0, 1.0, 0.5, 0.5},
        ShapeCase{"smooth stairs quarter", SmoothStairs, 0.0, 0.0, 1.0, 0.25, 0.5 * std::pow(0.5, 4.0)},
        ShapeCase{"half sine middle", HalfSine, 0.0, 0.0, 1.0, 0.5, 0.5},
        ShapeCase{"half sine quarter", HalfSine, 0.0, 0.0, 1.0, 0.25, 0.5 - std::cos(M_PI * 0.25) / 2.0},
        ShapeCase{"unknown type is -1", 9, 0.0, 0.0, 1.0, 0.5, -1.0}));

TEST(Pattern, StairsWithNegativeTensionReachTheEndOnlyAtTheEnd)
{
    // T = -0.2: L = floor(150 * 0.04) = 6, steps of width w / 5 and height d / 6.
    OneSegment s(0.0, 1.0, -0.2, Stairs);
    EXPECT_NEAR(s.p.get(0.1), 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(s.p.get(0.99), 5.0 / 6.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.p.get(1.0), 1.0);
}

TEST(Pattern, GlobalTensionIsAddedByDirectionAndClamped)
{
    // Falling segment (y grows): +tension; rising: -tension.
    OneSegment falling(0.0, 1.0, 0.8, Curve);
    falling.p.setTension(0.5, 0.0, 0.0, false);
    EXPECT_NEAR(falling.p.get(0.5), std::pow(0.5, std::pow(1.1, 50.0)), 1e-12);

    OneSegment rising(1.0, 0.0, 0.8, Curve);
    rising.p.setTension(0.5, 0.0, 0.0, false);
    EXPECT_NEAR(rising.p.get(0.5), 1.0 - std::pow(0.5, p03), 1e-12);

    // Dual tension: rising takes -atk, falling +rel.
    OneSegment dualRising(1.0, 0.0, 0.0, Curve);
    dualRising.p.setTension(0.9, 0.3, -0.7, true);
    EXPECT_NEAR(dualRising.p.get(0.5), 1.0 - (1.0 - std::pow(0.5, p03)), 1e-12);
    OneSegment dualFalling(0.0, 1.0, 0.0, Curve);
    dualFalling.p.setTension(0.9, 0.7, 0.3, true);
    EXPECT_NEAR(dualFalling.p.get(0.5), std::pow(0.5, p03), 1e-12);
}

// Curves at zero tension skip pow: the exponent is then one, and the library's pow gives
// the base back unchanged, also where the number just below it is only half a step away.
TEST(Pattern, LibraryPowToThePowerOneGivesTheBaseBack)
{
    std::vector<double> bases = {0.0,
                                 1.0,
                                 0.5,
                                 std::nextafter(1.0, 0.0),
                                 std::nextafter(0.0, 1.0),
                                 std::numeric_limits<double>::min()};
    for (int e = -1074; e <= 0; ++e) bases.push_back(std::ldexp(1.0, e));
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i)
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        bases.push_back(static_cast<double>(s >> 11) * 0x1.0p-53);
    }
    for (const double u : bases) ASSERT_EQ(std::pow(u, 1.0), u) << u;
    EXPECT_EQ(std::pow(1.1, 0.0), 1.0);
}

// One reader keeps the exponent it made last: every value it reads is the one a fresh read
// gives, across segments of other tensions and directions, every curved type, and global
// tensions that change between reads.
TEST(Pattern, ReadsWithAnExponentMemoGiveTheValuesOfFreshReads)
{
    Pattern p(-1);
    const int types[] = {Curve, SCurve, HalfSine, Curve, Hold, SCurve, Curve};
    const double ys[] = {0.1, 0.9, 0.4, 0.4, 0.8, 0.0, 0.6};
    const double tensions[] = {0.3, -0.6, 0.0, 0.3, 0.9, -0.2, 0.45};
    for (int i = 0; i < 7; ++i) p.insertPoint(i / 7.0, ys[i], tensions[i], types[i], true);
    p.buildSegments();
    const double globals[][4] = {{0.0, 0.0, 0.0, 0.0},
                                 {0.25, 0.0, 0.0, 0.0},
                                 {-0.7, 0.0, 0.0, 0.0},
                                 {0.1, 0.6, -0.3, 1.0},
                                 {0.1, -0.3, 0.6, 1.0}};
    PatternExponentMemo memo;
    for (const auto& g : globals)
    {
        p.setTension(g[0], g[1], g[2], g[3] != 0.0);
        // Forward, then back and forth over segment borders.
        for (int i = 0; i <= 1000; ++i)
        {
            const double x = (i % 2 == 0 ? i : 1000 - i) / 1000.0;
            const double expected = p.get(x);
            ASSERT_EQ(p.get(x, memo), expected) << "x " << x << ", tension " << g[0];
        }
    }
}

// A reader, held or not, starts from the segment its last read fell in; every value is
// still the one a fresh search gives, with points out of order (the segments then
// overlap), points stacked at one phase, and phases that jump back, land on borders or
// leave the segments.
TEST(Pattern, ReadsFromTheLastSegmentGiveTheValuesOfFreshReads)
{
    struct Case
    {
        const char* name;
        std::vector<double> xs;
        bool sorted;
    };
    const Case cases[] = {{"in order", {0.0, 0.2, 0.45, 0.7, 0.9}, true},
                          {"out of order", {0.6, 0.1, 0.8, 0.3, 0.45}, false},
                          {"stacked", {0.0, 0.3, 0.3, 0.3, 0.75}, true}};
    const double ys[] = {0.1, 0.9, 0.4, 0.7, 0.2};
    const int types[] = {Curve, SCurve, Hold, Curve, Triangle};
    for (const Case& c : cases)
    {
        Pattern p(-1);
        for (std::size_t i = 0; i < c.xs.size(); ++i)
            p.insertPoint(c.xs[i], ys[i], 0.1 * static_cast<double>(i) - 0.2, types[i], c.sorted);
        p.buildSegments();
        PatternExponentMemo memo, heldMemo;
        std::vector<double> phases;
        for (int i = 0; i <= 400; ++i) phases.push_back(i / 400.0);
        for (double x : {0.3, 0.05, 0.3, 0.95, 0.45, 0.45, -0.5, 0.5, 1.5, 0.7, 0.2}) phases.push_back(x);
        phases.push_back(std::numeric_limits<double>::quiet_NaN());
        Pattern::HeldRead held;
        held.hold(&p);
        for (const double x : phases)
        {
            const double expected = p.get(x);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(p.get(x, memo)), std::bit_cast<std::uint64_t>(expected))
                << c.name << ", x " << x;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(held.get(x, heldMemo)),
                      std::bit_cast<std::uint64_t>(expected))
                << c.name << ", held, x " << x;
        }
    }
}

// A held read keeps the part of the segment it read last and reads the next phases inside it
// from there; every value is still, to the bit, the one a fresh search and evaluation give:
// for every point type, both signs of the segment's and the added tension, one and dual
// tensions, zero-width and level segments, points out of order, phases that walk in fine
// steps both ways, land on borders and on the middle of S-curves, jump or are NaN, and
// tensions taken anew between reads. A memo a plain read moves on in between, and one kept
// over a rebuild and a new hold, give the fresh values too.
TEST(Pattern, HeldReadsInsideTheKeptSegmentGiveTheValuesOfFreshReads)
{
    struct Points
    {
        const char* name;
        std::vector<double> xs;
        bool sorted;
    };
    const Points layouts[] = {{"in order", {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, true},
                              {"stacked", {0.0, 0.1, 0.1, 0.25, 0.4, 0.5, 0.5, 0.5, 0.8, 0.9}, true},
                              {"out of order", {0.5, 0.1, 0.8, 0.3, 0.45, 0.0, 0.9, 0.2, 0.6, 0.7}, false}};
    const double ys[] = {0.1, 0.9, 0.4, 0.4, 0.8, 0.0, 0.6, 0.3, 0.3, 1.0};
    const std::vector<std::vector<int>> typeSets = {
        {Curve, SCurve, Curve, Curve, SCurve, Hold, Curve, SCurve, Curve, HalfSine},
        {Pulse, Wave, Triangle, Stairs, SmoothStairs, HalfSine, Hold, Curve, SCurve, Stairs},
        {SCurve, SCurve, SCurve, Curve, Curve, Curve, Hold, Hold, Wave, SmoothStairs}};
    const double tensionSets[][10] = {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                                      {0.3, -0.6, 0.9, -0.2, 0.45, 0.0, -1.0, 0.7, -0.35, 0.15},
                                      {-0.8, 0.25, -0.05, 1.0, -0.5, 0.6, 0.2, -0.9, 0.0, 0.4}};
    const double globals[][4] = {{0.0, 0.0, 0.0, 0.0}, {0.25, 0.0, 0.0, 0.0}, {-0.7, 0.0, 0.0, 0.0},
                                 {1.5, 0.0, 0.0, 0.0}, {0.1, 0.6, -0.3, 1.0}, {0.1, -0.3, 0.6, 1.0},
                                 {0.0, -1.2, 0.9, 1.0}};
    std::vector<double> phases;
    for (int i = 0; i <= 2000; ++i) phases.push_back(i / 2000.0);
    for (int i = 2000; i >= 0; i -= 3) phases.push_back(i / 2000.0);
    for (double x : {0.05,
                     0.15,
                     0.25,
                     0.35,
                     0.5,
                     0.45,
                     0.45,
                     0.125,
                     0.175,
                     0.3,
                     0.95,
                     0.0,
                     1.0,
                     -0.5,
                     0.5,
                     1.5,
                     0.7,
                     0.2,
                     std::numeric_limits<double>::quiet_NaN(),
                     0.2,
                     0.2000001})
        phases.push_back(x);
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };

    for (const Points& layout : layouts)
        for (const auto& types : typeSets)
            for (const auto& tensions : tensionSets)
            {
                Pattern p(-1);
                for (std::size_t i = 0; i < layout.xs.size(); ++i)
                    p.insertPoint(layout.xs[i], ys[i], tensions[i], types[i], layout.sorted);
                p.buildSegments();
                PatternExponentMemo memo, shared;
                Pattern::HeldRead held;
                held.hold(&p);
                for (const auto& g : globals)
                {
                    p.setTension(g[0], g[1], g[2], g[3] != 0.0);
                    held.takeTension();
                    for (std::size_t i = 0; i < phases.size(); ++i)
                    {
                        const double x = phases[i];
                        const double expected = p.get(x);
                        ASSERT_EQ(bits(held.get(x, memo)), bits(expected))
                            << layout.name << ", tension " << g[0] << ", x " << x;
                        // Every seventh read the plain path moves the shared memo on.
                        if (i % 7 == 3)
                        {
                            const double other = phases[(i * 31) % phases.size()];
                            ASSERT_EQ(bits(p.get(other, shared)), bits(p.get(other)));
                        }
                        ASSERT_EQ(bits(held.get(x, shared)), bits(expected))
                            << layout.name << ", shared memo, tension " << g[0] << ", x " << x;
                    }
                }
                // A rebuild with other points, then a new hold: the kept part is made again.
                held.release();
                p.insertPoint(0.33, 0.95, -0.4, Curve, true);
                p.insertPoint(0.66, 0.05, 0.4, SCurve, true);
                p.buildSegments();
                held.hold(&p);
                for (const double x : phases)
                    ASSERT_EQ(bits(held.get(x, memo)), bits(p.get(x))) << layout.name << ", rebuilt, x " << x;
            }
}

// A held read gives what a fresh read gives, and keeps the segments it holds alive: a
// rebuild on another thread waits until it lets go, and the held read goes on reading the
// old segments meanwhile.
TEST(Pattern, HeldReadKeepsItsSegmentsUntilItLetsGo)
{
    Pattern p(-1);
    p.insertPoint(0.0, 0.2, 0.4, Curve, true);
    p.insertPoint(0.5, 0.9, -0.3, SCurve, true);
    p.buildSegments();
    PatternExponentMemo memo, heldMemo;
    Pattern::HeldRead held;
    held.hold(&p);
    for (int i = 0; i <= 100; ++i) ASSERT_EQ(held.get(i / 100.0, heldMemo), p.get(i / 100.0, memo));
    const double before = held.get(0.25, heldMemo);

    std::atomic<bool> rebuilt{false};
    std::thread writer(
        [&]
        {
            p.insertPoint(0.25, 1.0, 0.0, Hold, true);
            p.buildSegments();
            rebuilt.store(true);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(rebuilt.load()) << "the rebuild went ahead under a held read";
    EXPECT_EQ(held.get(0.25, heldMemo), before);
    held.release();
    writer.join();
    EXPECT_TRUE(rebuilt.load());
    held.hold(&p);
    EXPECT_EQ(held.get(0.25, heldMemo), 1.0) << "a new hold reads the new segments";
}

TEST(Pattern, ZeroWidthSegmentHoldGivesStartOthersGiveEnd)
{
    for (int type : {Hold, Curve, SCurve, Wave, Triangle, HalfSine, SmoothStairs})
    {
        Pattern p(0);
        p.insertPoint(0.0, 0.5, 0.0, Curve, true);
        p.insertPoint(0.5, 0.1, 0.0, type, true);
        p.insertPoint(0.5, 0.9, 0.0, Curve, true);
        p.insertPoint(1.0, 0.5, 0.0, Curve, true);
        p.buildSegments();
        // The search meets segment [0.5, 0.5] first at x = 0.5 (four segments + two wraps).
        const double v = p.get(0.5);
        EXPECT_DOUBLE_EQ(v, type == Hold ? 0.1 : 0.9) << type;
    }
}

TEST(Pattern, InsertReturnsSortedPositionOrLastIndex)
{
    Pattern p(0);
    p.insertPoint(0.2, 0.0, 0.0, Curve, true);
    p.insertPoint(0.8, 0.0, 0.0, Curve, true);
    EXPECT_EQ(p.insertPoint(0.5, 0.0, 0.0, Curve, true), 1);
    EXPECT_EQ(p.insertPoint(0.1, 0.0, 0.0, Curve, false), 3);
}

TEST(Pattern, IdentifiersAndVersionsAreUniqueAndVersionChangesOnlyOnWholeOperations)
{
    Pattern p(0);
    const auto v0 = p.getVersion();
    p.insertPoint(0.2, 0.3, 0.0, Curve, true);
    p.insertPoint(0.6, 0.3, 0.0, Curve, true);
    EXPECT_EQ(p.getVersion(), v0) << "single inserts keep the version";
    const auto pts = p.getPoints();
    EXPECT_NE(pts[0].id, pts[1].id);
    EXPECT_GT(pts[0].id, 0);

    std::int64_t last = p.getVersion();
    auto renewed = [&](const char* what)
    {
        EXPECT_GT(p.getVersion(), last) << what;
        last = p.getVersion();
    };
    p.invert();
    renewed("invert");
    p.reverse();
    renewed("reverse");
    p.rotate(0.1);
    renewed("rotate");
    p.doublePattern();
    renewed("double");
    p.setAverage(0.4);
    renewed("setAverage");
    p.pushUndo();
    p.clear();
    renewed("clear");
    p.undo();
    renewed("undo");
    p.redo();
    renewed("redo");
    Pattern other(1);
    EXPECT_GT(other.getVersion(), 0);
}

TEST(Pattern, UndoStackKeeps101EntriesAndPushEmptiesRedo)
{
    Pattern p(0);
    for (int i = 0; i < 150; ++i)
    {
        p.insertPoint(i / 150.0, 0.5, 0.0, Curve, true);
        p.pushUndo();
    }
    EXPECT_EQ(p.undoCount(), 101u);
    p.undo();
    EXPECT_EQ(p.redoCount(), 1u);
    p.pushUndo();
    EXPECT_EQ(p.redoCount(), 0u);

    Pattern q(0);
    q.pushUndo(); // the empty list, dropped later
    for (int i = 0; i < 101; ++i)
    {
        q.insertPoint(0.5, 0.5, 0.0, Curve, true);
        q.pushUndo();
    }
    EXPECT_EQ(q.undoCount(), 101u);
    for (int i = 0; i < 101; ++i) q.undo();
    EXPECT_EQ(q.pointCount(), 1u) << "the first push (no points) was dropped";
}

TEST(Pattern, UndoRedoRestoreAndRebuild)
{
    Pattern p(0);
    p.insertPoint(0.0, 0.2, 0.0, Curve, true);
    p.buildSegments();
    p.pushUndo();
    p.invert();
    p.buildSegments();
    EXPECT_DOUBLE_EQ(p.get(0.5), 0.8);
    p.undo();
    EXPECT_DOUBLE_EQ(p.get(0.5), 0.2);
    p.redo();
    EXPECT_DOUBLE_EQ(p.get(0.5), 0.8);
}

TEST(Pattern, LevelScalingWorksFromTheSnapshot)
{
    Pattern p(0);
    p.insertPoint(0.2, 0.2, 0.0, Curve, true);
    p.insertPoint(0.7, 0.6, 0.0, Curve, true);
    p.setAverage(0.7);
    auto pts = p.getPoints();
    EXPECT_NEAR(pts[0].y, 0.15, 1e-12);
    EXPECT_NEAR(pts[1].y, 0.45, 1e-12);
    p.setAverage(0.5);
    pts = p.getPoints();
    EXPECT_NEAR(pts[0].y, 0.2 + 0.8 / 6.0, 1e-12);
    EXPECT_NEAR(pts[1].y, 0.6 + 0.4 / 6.0, 1e-12);
    EXPECT_NEAR(p.getAverage(), 0.5, 1e-12);

    Pattern empty(0);
    empty.setAverage(0.3);
    EXPECT_DOUBLE_EQ(empty.get(0.5), 0.7);
    EXPECT_DOUBLE_EQ(empty.getAverage(), 0.3);
}

TEST(Pattern, ClearKeepsTheMeanAsFlatValue)
{
    Pattern p(0);
    p.insertPoint(0.2, 0.2, 0.0, Curve, true);
    p.insertPoint(0.7, 0.6, 0.0, Curve, true);
    p.clear();
    p.buildSegments();
    EXPECT_EQ(p.pointCount(), 0u);
    EXPECT_NEAR(p.get(0.3), 0.4, 1e-12);
}

TEST(Pattern, WholePatternBuilders)
{
    Pattern p(0);
    p.buildSine();
    auto pts = p.getPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_DOUBLE_EQ(pts[0].x, 0.25 + 1e-9);
    EXPECT_DOUBLE_EQ(pts[1].x, 0.75);
    EXPECT_EQ(pts[0].type, SCurve);

    Pattern r(0);
    r.insertPoint(0.2, 0.1, 0.5, Curve, true);
    r.insertPoint(0.6, 0.9, -0.3, Pulse, true);
    r.reverse();
    pts = r.getPoints();
    EXPECT_DOUBLE_EQ(pts[0].x, 0.4);
    EXPECT_DOUBLE_EQ(pts[0].y, 0.9);
    EXPECT_DOUBLE_EQ(pts[0].tension, -0.5);
    EXPECT_EQ(pts[0].type, Curve);
    EXPECT_DOUBLE_EQ(pts[1].x, 0.8);
    EXPECT_DOUBLE_EQ(pts[1].tension, 0.3);
    EXPECT_EQ(pts[1].type, Pulse);

    Pattern d(0);
    d.insertPoint(0.0, 0.1, 0.0, Curve, true);
    d.insertPoint(0.5, 0.2, 0.0, Curve, true);
    d.insertPoint(1.0, 0.3, 0.0, Curve, true);
    d.doublePattern();
    pts = d.getPoints();
    const double xs[] = {0.0, 0.25, 0.5, 0.5, 0.75, 1.0};
    ASSERT_EQ(pts.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(pts[i].x, xs[i]);

    Pattern rot(0);
    rot.insertPoint(0.0, 0.1, 0.0, Curve, true);
    rot.insertPoint(0.4, 0.2, 0.0, Curve, true);
    rot.insertPoint(1.0, 0.3, 0.0, Curve, true);
    rot.rotate(2.0);
    pts = rot.getPoints();
    EXPECT_NEAR(pts[0].x, 1e-9, 1e-15);
    EXPECT_NEAR(pts[1].x, 0.4, 1e-15);
    EXPECT_NEAR(pts[2].x, 1.0 - 1e-9, 1e-15);

    Pattern rnd(0);
    rnd.randomize(0);
    pts = rnd.getPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].y, pts[1].y);
    rnd.randomize(16);
    pts = rnd.getPoints();
    ASSERT_EQ(pts.size(), 18u);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
    {
        EXPECT_GE(pts[i].x, 1e-6);
        EXPECT_LE(pts[i].x, 0.9999999);
    }
    // Random values stay on the pattern's 0..1 scale whatever the platform's generator range.
    for (const auto& point : pts)
    {
        EXPECT_GE(point.y, 0.0);
        EXPECT_LE(point.y, 1.0);
    }
}

TEST(Pattern, PasteWithEmptyClipboardChangesNothing)
{
    Pattern a(0), b(1);
    b.copy(); // empty
    a.insertPoint(0.3, 0.3, 0.0, Curve, true);
    const auto v = a.getVersion();
    a.paste();
    EXPECT_EQ(a.pointCount(), 1u);
    EXPECT_EQ(a.getVersion(), v);
    a.copy();
    b.paste();
    EXPECT_EQ(b.getPoints(), a.getPoints());
}

struct TextCase
{
    PointList points;
    const char* text;
};

class PointTextFormat : public testing::TestWithParam<TextCase>
{
};

TEST_P(PointTextFormat, WritesStreamDefaults)
{
    EXPECT_EQ(writePointText(GetParam().points), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, PointTextFormat,
                         testing::Values(TextCase{{}, ""},
                                         TextCase{{{0, 0.25, 0.75, 0.0, 1}, {0, 0.75, 0.25, 0.0, 1}},
                                                  "0.25 0.75 0 1 0.75 0.25 0 1 "},
                                         TextCase{{{0, 0.250000001, 1.0, -0.0, 2}}, "0.25 1 -0 2 "},
                                         TextCase{{{0, 1e-10, 0.9999999, 1.0 / 3.0, 0}},
                                                  "1e-10 1 0.333333 0 "},
                                         TextCase{{{0, 2.5e-05, 0.5, 0.2, 7}}, "2.5e-05 0.5 0.2 7 "}));

TEST(PointText, ReadingStopsAtTheFirstIncompleteGroup)
{
    EXPECT_EQ(parsePatternPoints("0.1 0.2 0 1 0.5 0.6").size(), 1u);
    EXPECT_EQ(parsePatternPoints("0.1 0.2 0 1 0.5 x 0 1 0.7 0.7 0 1").size(), 1u);
    EXPECT_EQ(parsePatternPoints("").size(), 0u);
    EXPECT_EQ(parsePatternPoints("nan 0.2 0 1").size(), 0u);
    EXPECT_EQ(parsePatternPoints("0.1 inf 0 1").size(), 0u);
    EXPECT_EQ(parsePatternPoints("0.1 1e999 0 1").size(), 0u);
    EXPECT_EQ(parsePatternPoints("0.1 0.2 0 99999999999").size(), 0u) << "type beyond int";
    EXPECT_EQ(parsePatternPoints("0 1 0 1\r\n").size(), 1u);
    const auto pts = parsePatternPoints(" 0.5\t0.25\n0 1 ");
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0].id, 0);
    EXPECT_DOUBLE_EQ(pts[0].y, 0.25);
}

// A level asked for from the audio thread is heard at once, by plain and held reads alike,
// as the very values the points give once the message thread has scaled them: for levels up
// and down from the pattern's own, to the top and the bottom, for an empty pattern, a single
// point and many of every type, and for a second level asked for after the first was folded.
TEST(Pattern, ALevelAskedForReadsAsTheScaledPointsWillToTheBit)
{
    struct Layout
    {
        const char* name;
        std::vector<double> xs, ys;
        std::vector<int> types;
    };
    const Layout layouts[] = {
        {"empty", {}, {}, {}},
        {"one point", {0.3}, {0.6}, {Curve}},
        {"every type",
         {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8},
         {0.1, 0.9, 0.4, 0.4, 0.8, 0.0, 0.6, 0.3, 1.0},
         {Hold, Curve, SCurve, Pulse, Wave, Triangle, Stairs, SmoothStairs, HalfSine}},
        {"all at the top", {0.2, 0.7}, {0.0, 0.0}, {Curve, SCurve}},
        {"all at the bottom", {0.2, 0.7}, {1.0, 1.0}, {Curve, Curve}},
    };
    std::vector<double> phases;
    for (int i = 0; i <= 1000; ++i) phases.push_back(i / 1000.0);
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const Layout& l : layouts)
        for (const std::vector<double>& levels :
             {std::vector<double>{0.8}, {0.15}, {1.0}, {0.0}, {0.3, 0.9}, {0.7, 0.7}})
        {
            Pattern asked(-1), folded(-1);
            for (Pattern* p : {&asked, &folded})
            {
                for (std::size_t i = 0; i < l.xs.size(); ++i)
                    p->insertPoint(l.xs[i], l.ys[i], 0.3 - 0.1 * static_cast<double>(i), l.types[i], true);
                p->setTension(0.2, 0.0, 0.0, false);
                p->buildSegments();
            }
            for (std::size_t k = 0; k < levels.size(); ++k)
            {
                const double v = levels[k];
                asked.requestLevel(v);
                folded.setAverage(v);
                PatternExponentMemo memo, heldMemo;
                Pattern::HeldRead held;
                held.hold(&asked);
                for (double x : phases)
                {
                    const double expected = folded.get(x);
                    ASSERT_EQ(bits(asked.get(x, memo)), bits(expected))
                        << l.name << ", level " << v << ", x " << x;
                    ASSERT_EQ(bits(held.get(x, heldMemo)), bits(expected))
                        << l.name << ", held, level " << v << ", x " << x;
                }
                held.release();
                EXPECT_EQ(bits(asked.getPublishedAverage()), bits(folded.getPublishedAverage())) << l.name;
                EXPECT_EQ(asked.getSegments().size(), folded.getSegments().size());
                // Folding gives the same points; the reads go on unchanged.
                EXPECT_TRUE(asked.foldRequestedLevel());
                EXPECT_FALSE(asked.foldRequestedLevel()) << "nothing left to fold";
                const PointList a = asked.getPoints(), f = folded.getPoints();
                ASSERT_EQ(a.size(), f.size());
                for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(bits(a[i].y), bits(f[i].y)) << l.name;
                for (double x : phases) ASSERT_EQ(bits(asked.get(x)), bits(folded.get(x))) << l.name;
            }
        }
}

// An edit made while a level is only asked for is scaled by it too, as the points are once
// the level is folded; a level set directly stands in for the ones asked for before it.
TEST(Pattern, EditsWhileALevelIsAskedForAreScaledByItAndASetLevelReplacesIt)
{
    Pattern p(-1);
    p.insertPoint(0.25, 0.75, 0.0, Curve, true);
    p.insertPoint(0.75, 0.25, 0.0, Curve, true);
    p.buildSegments();
    p.requestLevel(0.9);
    p.insertPoint(0.5, 0.5, 0.0, Curve, true);
    p.buildSegments();
    const double heard = p.get(0.5);
    EXPECT_LT(heard, 0.5) << "the new point is raised with the others";
    p.foldRequestedLevel();
    EXPECT_EQ(p.get(0.5), heard);
    EXPECT_NEAR(p.getAverage(), 0.9, 1e-12);

    p.requestLevel(0.1);
    p.setAverage(0.6);
    EXPECT_NEAR(p.getPublishedAverage(), 0.6, 1e-12);
    EXPECT_FALSE(p.foldRequestedLevel());
}

// A standby is read from the moment it is put in use, as the points it holds once they are
// put back, with the levels asked for since they were taken; dropping it unused changes
// nothing.
TEST(Pattern, AStandbyInUseReadsAsThePointsPutBack)
{
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    Pattern p(-1), expected(-1);
    for (Pattern* q : {&p, &expected})
    {
        q->insertPoint(0.1, 0.2, 0.4, Curve, true);
        q->insertPoint(0.6, 0.9, -0.3, SCurve, true);
        q->buildSegments();
    }
    const PointList kept = p.getPoints();
    const std::uint64_t mark = p.levelMark();
    p.prepareStandby(kept, mark);
    // Something else takes the pattern's place meanwhile, scaled by a knob.
    p.clear();
    p.insertPoint(0.3, 0.5, 0.0, Stairs, true);
    p.buildSegments();
    p.requestLevel(0.4);
    p.foldRequestedLevel();
    const double replaced = p.get(0.3);
    p.dropStandby();
    EXPECT_EQ(p.get(0.3), replaced) << "an unused standby changes nothing";

    p.prepareStandby(kept, mark);
    p.useStandby();
    EXPECT_TRUE(p.standbyInUse());
    expected.setAverage(0.4);
    for (int i = 0; i <= 200; ++i)
    {
        const double x = i / 200.0;
        ASSERT_EQ(bits(p.get(x)), bits(expected.get(x))) << "in use, x " << x;
    }
    p.restorePoints(kept, mark);
    EXPECT_FALSE(p.standbyInUse());
    for (int i = 0; i <= 200; ++i)
    {
        const double x = i / 200.0;
        ASSERT_EQ(bits(p.get(x)), bits(expected.get(x))) << "put back, x " << x;
    }
    p.foldRequestedLevel();
    EXPECT_NEAR(p.getAverage(), 0.4, 1e-12);
}

// The sequencer's Apply prepares the standby again while the audio thread may put it in use:
// one in use stays in use and reads as the new points, never as the pattern's own.
TEST(Pattern, AStandbyPreparedAgainWhileInUseStaysInUse)
{
    Pattern p(-1), applied(-1);
    p.insertPoint(0.5, 0.9, 0.0, Stairs, true);
    p.buildSegments();
    const PointList first = p.getPoints();
    applied.insertPoint(0.2, 0.1, 0.0, Curve, true);
    applied.insertPoint(0.7, 0.6, 0.0, Curve, true);
    applied.buildSegments();
    p.prepareStandby(first, p.levelMark());
    p.clear(); // what the sequencer writes into the pattern while it is open
    p.insertPoint(0.4, 0.3, 0.0, Stairs, true);
    p.buildSegments();
    p.useStandby();
    p.prepareStandby(applied.getPoints(), p.levelMark());
    EXPECT_TRUE(p.standbyInUse());
    for (int i = 0; i <= 100; ++i)
    {
        const double x = i / 100.0;
        ASSERT_EQ(p.get(x), applied.get(x)) << "x " << x;
    }
}
