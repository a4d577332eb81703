#include "KeshEditor.hpp"
#include "KeshMultiband.hpp"

#include <gtest/gtest.h>

namespace
{

TEST(KeshMeters, GainReductionLeds)
{
    struct Case
    {
        float db;
        int leds;
    };
    const Case cases[] = {{0.5f, 0},   {0.99f, 0},  {1.0f, 1},   {7.0f, 6},    {8.0f, 7}, {19.9f, 9},
                          {20.0f, 10}, {39.0f, 11}, {40.0f, 12}, {400.0f, 12}, {-3.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(kesh::gainReductionLeds(c.db), c.leds) << c.db;
}

TEST(KeshMeters, OutputLeds)
{
    struct Case
    {
        float db;
        int leds;
    };
    const Case cases[] = {{-45.0f, 0}, {-40.0f, 1}, {-30.5f, 1}, {-6.0f, 7},  {-0.5f, 12},
                          {0.0f, 13},  {3.0f, 15},  {10.0f, 18}, {20.0f, 19}, {60.0f, 19}};
    for (const Case& c : cases) EXPECT_EQ(kesh::outputLeds(c.db), c.leds) << c.db;
}

TEST(KeshMultibandCurves, VisibleCurvesFollowTheSolos)
{
    struct Case
    {
        bool listen[3];
        bool visible[3];
    };
    const Case cases[] = {{{0, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}},
                          {{0, 0, 1}, {0, 0, 1}}, {{1, 1, 0}, {0, 0, 0}}, {{1, 1, 1}, {0, 0, 0}}};
    for (const Case& c : cases)
    {
        bool visible[3];
        kesh::visibleCurves(c.listen, visible);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(visible[b], c.visible[b]) << b;
    }
}

TEST(KeshMultibandCurves, StepsAreCutToTheCurveArea)
{
    // The area 430 < x < 575, 42 < y < 187, as the editors use it.
    struct Case
    {
        kesh::CurvePoint a, c;
        bool drawn;
        kesh::CurvePoint a2, c2;
    };
    const Case cases[] = {
        {{440, 100}, {450, 90}, true, {440, 100}, {450, 90}},   // inside: unchanged
        {{570, 60}, {580, 50}, true, {570, 60}, {575, 55}},     // out through the right edge
        {{560, 47}, {570, 37}, true, {560, 47}, {565, 42}},     // out through the top
        {{420, 197}, {440, 177}, true, {430, 187}, {440, 177}}, // in through the bottom left corner
        {{400, 100}, {420, 90}, false, {}, {}},                 // left of the area
        {{440, 42}, {460, 42}, false, {}, {}},                  // along the top edge
        {{NAN, 100}, {440, 90}, false, {}, {}},                 // not a number
    };
    for (const Case& k : cases)
    {
        kesh::CurvePoint a = k.a, c = k.c;
        ASSERT_EQ(kesh::clipToArea(a, c, 430, 42, 575, 187), k.drawn) << k.a.x << " " << k.a.y;
        if (!k.drawn) continue;
        EXPECT_NEAR(a.x, k.a2.x, 1e-3);
        EXPECT_NEAR(a.y, k.a2.y, 1e-3);
        EXPECT_NEAR(c.x, k.c2.x, 1e-3);
        EXPECT_NEAR(c.y, k.c2.y, 1e-3);
    }
}

TEST(KeshMultibandCurves, CurvePointsAndLevelDots)
{
    // Band off: the identity line shifted up by the trim.
    const auto off = kesh::multibandCurvePoint(0.1f, 0, -20, 4, 9, 3, false);
    EXPECT_NEAR(off.x, (-20.0f + 1.0f) / 55.0f + 1.0f, 1e-6);
    EXPECT_NEAR(off.y, 1.0f + (3.0f + 1.0f - 20.0f) / 55.0f, 1e-6);
    // Band on, 10 dB over a -30 dB threshold at 2:1: 5 dB out over the threshold, plus makeup.
    const float x = std::pow(10.0f, -20.0f / 20.0f);
    const auto on = kesh::multibandCurvePoint(x, 0, -30, 2, 6, 0, true);
    EXPECT_NEAR(on.y, 1.0f + (6.0f + (-25.0f) + 1.0f) / 55.0f, 1e-5);
    // The level dot sits at the level minus the band's reduction.
    const auto dot = kesh::multibandLevelDot(x, 5.0f, 6.0f, 0.0f, true);
    EXPECT_NEAR(dot.y, on.y, 1e-5);
    // Silence: level -160, off the area to the left.
    EXPECT_LT(kesh::multibandCurvePoint(0.0f, 0, -20, 4, 0, 0, true).x, 0.0f);
}

} // namespace
