/*
 * Drives the selection box and the paint brush of the pattern view with simulated mouse gestures
 * and compares the resulting points, undo counts and brush state with hand-computed numbers. Both
 * halves build on ViewFixture: setPoints() loads a pattern, px() turns pattern coordinates into
 * pixels and gesture() plays a press, drag and release. The drawing area is 600 x 300 px with its
 * corner at (15, 25) and y grows downward, so 60 px right is +0.1 in x and 30 px down is +0.1 in
 * y. Where a test drags the selection twice, it calls tick() and recomputeBox() in between.
 */
#include "EditorTestSupport.h"

namespace vorla::test
{
namespace
{

using SelectionTest = ViewFixture;

// Selects every point and returns the handle's centre.
juce::Point<int> selectAllAndFind(View& view, int handle)
{
    // The selection comes first because a handle's position follows from the box around the
    // selected points.
    view.selection.selectAll();
    return view.selection.handleCentre(handle);
}

// Two points at the same x span only a height, which leaves handles 2 and 7; two at the same y
// span only a width, which leaves 4 and 5. A single point spans neither, and points differing in
// both coordinates give the full set of eight.
TEST_F(SelectionTest, HandlesDependOnHowTheSelectedPointsLieUp)
{
    setPoints({{0.2, 0.3}, {0.2, 0.6}});
    view.selection.selectAll();
    EXPECT_EQ(view.selection.existingHandles(), (std::vector<int>{2, 7}));
    setPoints({{0.2, 0.3}, {0.6, 0.3}});
    view.selection.selectAll();
    EXPECT_EQ(view.selection.existingHandles(), (std::vector<int>{4, 5}));
    setPoints({{0.2, 0.3}});
    view.selection.selectAll();
    EXPECT_TRUE(view.selection.existingHandles().empty());
    setPoints({{0.2, 0.3}, {0.6, 0.7}});
    view.selection.selectAll();
    EXPECT_EQ(view.selection.existingHandles().size(), 8u);
}

TEST_F(SelectionTest, DraggingInsideTheBoxMovesEveryPointWithOneUndoStep)
{
    setPoints({{0.2, 0.3}, {0.4, 0.6}});
    view.selection.selectAll();
    // The press lies in the middle of the box (x 0.2 to 0.4, y 0.3 to 0.6), so the drag shifts
    // both points by (+0.1, -0.1) and keeps their distance.
    gesture(at(px(0.3, 0.45)), px(0.4, 0.35));
    const auto pts = pattern().getPoints();
    EXPECT_NEAR(pts[0].x, 0.3, 1e-6);
    EXPECT_NEAR(pts[0].y, 0.2, 1e-6);
    EXPECT_NEAR(pts[1].x, 0.5, 1e-6);
    EXPECT_NEAR(pts[1].y, 0.5, 1e-6);
    EXPECT_EQ(pattern().undoCount(), 1u);
}

TEST_F(SelectionTest, ASinglePointHasNoHandleButMovesWithItsBox)
{
    setPoints({{0.0, 0.5}, {0.5, 0.5}});
    // The entry is written by hand because selectAll() would take the point at 0.0 as well.
    // recomputeBox() then has to bring the box in line with the new entry.
    view.selection.entries = {{pattern().getPoints()[1].id, 0.5, 0.5, 0.0, 0.0}};
    view.selection.recomputeBox();
    // A press 5 px right of and below the point still hits its box; the 60 px drag moves it by 60
    // / 600 = 0.1.
    gesture(at({px(0.5, 0.5).x + 5, px(0.5, 0.5).y + 5}), {px(0.5, 0.5).x + 65, px(0.5, 0.5).y + 5});
    EXPECT_NEAR(pattern().getPoints()[1].x, 0.6, 1e-6);
}

TEST_F(SelectionTest, DraggingTheRightHandlePastTheLeftEdgeMirrorsAndStaysMirrored)
{
    setPoints({{0.2, 0.3}, {0.4, 0.6}});
    const auto h = selectAllAndFind(view, 5);
    const auto leftId = pattern().getPoints()[0].id;
    // The right edge goes from 0.4 to 0.1: the box is mirrored about its old left edge.
    gesture(at(h), {h.x - 180, h.y});
    // Points are kept sorted by x, so mirroring swaps the indexes: the point from 0.4 lands at 0.1
    // and becomes index 0, while the one on the fixed edge stays at 0.2 and becomes index 1. The
    // id proves which is which.
    auto pts = pattern().getPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].id, leftId);
    EXPECT_NEAR(pts[1].x, 0.2, 1e-6);
    EXPECT_NEAR(pts[0].x, 0.1, 1e-6);
    EXPECT_NEAR(pts[0].y, 0.6, 1e-6);
    EXPECT_EQ(pattern().undoCount(), 1u);

    // A further drag inside the box keeps the mirrored order.
    view.tick();
    view.selection.recomputeBox();
    gesture(at(px(0.15, 0.45)), px(0.25, 0.45));
    pts = pattern().getPoints();
    EXPECT_EQ(pts[1].id, leftId);
    EXPECT_NEAR(pts[1].x, 0.3, 1e-6);
    EXPECT_NEAR(pts[0].x, 0.2, 1e-6);
}

TEST_F(SelectionTest, CtrlScalesAboutTheCentre)
{
    setPoints({{0.2, 0.3}, {0.4, 0.6}});
    const auto h = selectAllAndFind(view, 5);
    auto m = at(h);
    m.ctrl = true;
    // The centre 0.3 stays fixed, so moving the right edge 60 px outward (0.4 to 0.5) moves the
    // left edge equally far the other way (0.2 to 0.1).
    gesture(m, {h.x + 60, h.y});
    const auto pts = pattern().getPoints();
    EXPECT_NEAR(pts[0].x, 0.1, 1e-6);
    EXPECT_NEAR(pts[1].x, 0.5, 1e-6);
}

TEST_F(SelectionTest, ABoxPushedAgainstTheRightEdgeStopsJustInside)
{
    setPoints({{0.2, 0.3}, {0.4, 0.6}});
    view.selection.selectAll();
    // The pointer asks for a shift of 1.2, but the box stops as a whole once its right edge is
    // 1e-8 px short of 1.0. The left point therefore keeps its distance of 0.2 and ends at 0.8.
    gesture(at(px(0.3, 0.45)), px(1.5, 0.45));
    const auto pts = pattern().getPoints();
    // The gap 1e-8 / 600 is about 1.7e-11, so a tolerance of 1e-12 is tight enough to tell the
    // result from 1.0.
    EXPECT_NEAR(pts[1].x, 1.0 - 1e-8 / 600.0, 1e-12);
    EXPECT_LT(pts[1].x, 1.0);
    EXPECT_NEAR(pts[0].x, 0.8, 1e-6);
}

TEST_F(SelectionTest, SnappedEdgeHandlesPutTheEdgesOnGridLines)
{
    setParam(processor, "grid", 0.0f); // 4 divisions
    setParam(processor, "snap", 1.0f);
    setPoints({{0.2, 0.3}, {0.4, 0.6}});
    const auto h = selectAllAndFind(view, 5);
    // Unsnapped, the edge would reach 0.4 + 100 / 600 = 0.567; the nearest quarter is 0.5. The
    // left edge isn't dragged and keeps 0.2, although that is off the grid.
    gesture(at(h), {h.x + 100, h.y});
    EXPECT_NEAR(pattern().getPoints()[1].x, 0.5, 1e-9);
    EXPECT_NEAR(pattern().getPoints()[0].x, 0.2, 1e-9);
}

TEST_F(SelectionTest, AltDragSkewsCornersVerticallyAndInsideTheBoxChangesNothing)
{
    setPoints({{0.2, 0.3}, {0.4, 0.6}});
    const auto h = selectAllAndFind(view, 5);
    auto m = at(h);
    m.alt = true;
    // The 40 px sideways are ignored. The 30 px upward are -0.1 in y for the right edge, where the
    // second point sits, while the first point on the left edge stays where it is.
    gesture(m, {h.x + 40, h.y - 30});
    auto pts = pattern().getPoints();
    EXPECT_NEAR(pts[0].x, 0.2, 1e-9);
    EXPECT_NEAR(pts[0].y, 0.3, 1e-9);
    EXPECT_NEAR(pts[1].x, 0.4, 1e-9);
    EXPECT_NEAR(pts[1].y, 0.5, 1e-6);

    const auto before = pattern().getPoints();
    view.tick();
    view.selection.recomputeBox();
    auto inside = at(px(0.3, 0.45));
    inside.alt = true;
    gesture(inside, px(0.35, 0.2));
    const auto after = pattern().getPoints();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-12);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-12);
    }
}

// ---------------------------------------------------------------------------------------------
// Paint brush

struct PaintFixture : ViewFixture
{
    void SetUp() override
    {
        // The base set-up runs before the mode change, and tick() lets the view notice the new
        // mode before a test sends input.
        ViewFixture::SetUp();
        processor.applyEditMode(1);
        view.tick();
        processor.paintTool = 8; // a plain ramp from (0, 1) to (1, 0)
    }
};

using PaintTest = PaintFixture;

TEST_F(PaintTest, AClickStampsThePaintPatternOverTheBrushWidthWithOneUndoStep)
{
    setPoints({{0.0, 0.5}, {0.3, 0.5}, {0.35, 0.5}, {0.8, 0.5}});
    // The brush is 100 x 150 px and extends right of and above the anchor.
    const auto anchor = px(0.25, 0.75);
    // The stamp covers x from 0.25 to 0.25 + 100 / 600 = 0.417. The old points at 0.3 and 0.35 lie
    // inside and are replaced by the ramp's two; those at 0.0 and 0.8 lie outside and survive.
    gesture(at(anchor), anchor, 0);
    const auto pts = pattern().getPoints();
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_NEAR(pts[0].x, 0.0, 1e-9);
    EXPECT_NEAR(pts[1].x, 0.25, 1e-9);
    EXPECT_NEAR(pts[1].y, 0.75, 1e-9);
    EXPECT_NEAR(pts[2].x, 0.25 + 100.0 / 600.0, 1e-9);
    EXPECT_NEAR(pts[2].y, 0.25, 1e-9);
    EXPECT_NEAR(pts[3].x, 0.8, 1e-9);
    EXPECT_EQ(pattern().undoCount(), 1u);
}

TEST_F(PaintTest, EveryPaintPatternStampsItsOwnPoints)
{
    for (int n : {0, 3, 7, 8})
    {
        processor.paintTool = n;
        setPoints({});
        const auto anchor = px(0.1, 0.9);
        gesture(at(anchor), anchor, 0);
        const auto stamp = processor.getPaintPattern(n)->getPoints();
        const auto pts = pattern().getPoints();
        ASSERT_EQ(pts.size(), stamp.size()) << n;
        for (std::size_t i = 0; i < pts.size(); ++i)
        {
            // The anchor is the brush's lower left corner. With a height of 150 / 300 = 0.5, a
            // stamp y of 0 maps to 0.4 and a y of 1 to 0.9.
            EXPECT_NEAR(pts[i].x, std::clamp(0.1 + stamp[i].x * 100.0 / 600.0, 0.0, 1.0), 1e-9) << n;
            EXPECT_NEAR(pts[i].y, std::clamp(0.9 - 0.5 + stamp[i].y * 0.5, 0.0, 1.0), 1e-9) << n;
            EXPECT_EQ(pts[i].type, stamp[i].type);
        }
    }
}

TEST_F(PaintTest, DraggingReshapesTheBrushWithoutStamping)
{
    setPoints({{0.0, 0.5}});
    const auto anchor = px(0.5, 0.5);
    // Left shrinks the width (100 - 40 = 60) and down shrinks the height (150 - 60 = 90).
    gesture(at(anchor), {anchor.x - 40, anchor.y + 60});
    EXPECT_EQ(pattern().pointCount(), 1u);
    EXPECT_EQ(view.preview.brushW, 60);
    EXPECT_EQ(view.preview.brushH, 90);
    EXPECT_FALSE(view.preview.invertX);
    EXPECT_FALSE(view.preview.painting);
    // Across the anchor the brush mirrors.
    gesture(at(anchor), {anchor.x - 200, anchor.y});
    // The second drag starts from the width of 60 left by the first: 60 - 200 = -140, kept as a
    // width of 140 plus the mirror flag.
    EXPECT_TRUE(view.preview.invertX);
    EXPECT_EQ(view.preview.brushW, 140);
    EXPECT_EQ(pattern().undoCount(), 0u);
}

TEST_F(PaintTest, AZeroHeightBrushStampsOnlyTheFirstAndLastPoint)
{
    int many = -1;
    // Looks for a pattern with more than two points, since a two-point one would give the same
    // count with or without the reduction.
    for (int n = 0; n < 8 && many < 0; ++n)
        if (processor.getPaintPattern(n)->pointCount() > 2) many = n;
    ASSERT_GE(many, 0);
    processor.paintTool = many;
    setPoints({});
    const auto anchor = px(0.5, 0.5);
    gesture(at(anchor), {anchor.x, anchor.y + 150});
    ASSERT_EQ(view.preview.brushH, 0);
    gesture(at(anchor), anchor, 0);
    EXPECT_EQ(pattern().pointCount(), 2u);
}

TEST_F(PaintTest, ARightDragBendsThePaintPatternTension)
{
    Pattern& paint = *processor.getPaintPattern(8);
    auto m = at(px(0.2, 0.5));
    m.left = false;
    m.right = true;
    // 400 px are worth a tension of 1, so 200 px give 0.5. The next drag adds 1.0 to that and is
    // held at 1.
    gesture(m, {m.x + 200, m.y}, 2);
    for (const auto& p : paint.getPoints()) EXPECT_NEAR(p.tension, 0.5, 1e-9);
    gesture(m, {m.x + 400, m.y}, 2);
    for (const auto& p : paint.getPoints()) EXPECT_DOUBLE_EQ(p.tension, 1.0);
    auto fine = m;
    fine.shift = true;
    // Shift makes the drag ten times finer: -400 px change the tension by -0.1 instead of -1.
    gesture(fine, {m.x - 400, m.y}, 2);
    for (const auto& p : paint.getPoints()) EXPECT_NEAR(p.tension, 0.9, 1e-9);
}

TEST_F(PaintTest, SnappedBrushCoversWholeGridCells)
{
    setParam(processor, "grid", 0.0f); // 4 divisions: 150 x 75 px cells
    setParam(processor, "snap", 1.0f);
    // The brush state is set directly, without a gesture, so brushRect() is tested alone. The 100
    // px width becomes one cell of 150 px; the height of 150 px already equals two cells.
    view.preview.snapping = true;
    view.preview.mousePos = {px(0.3, 0.8).x, px(0.3, 0.8).y};
    const auto r = view.preview.brushRect();
    EXPECT_NEAR((r.x - 15) / 150.0, std::round((r.x - 15) / 150.0), 1e-9);
    EXPECT_NEAR((r.y - 25) / 75.0, std::round((r.y - 25) / 75.0), 1e-9);
    EXPECT_NEAR(r.w, 150.0, 1e-9);
    EXPECT_NEAR(r.h, 150.0, 1e-9);
}

} // namespace
} // namespace vorla::test
