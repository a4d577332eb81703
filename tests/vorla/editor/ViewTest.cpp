/*
 * Tests mouse, wheel, key and menu input on the pattern view by feeding it events and checking the
 * pattern, its undo count and the selection. A gesture is the sequence press, drag, release, and a
 * whole gesture may record at most one undo step. The view follows the processor through tick():
 * it notices a new edit mode, a queued pattern or a renewed pattern version only there, so a test
 * that changes one of these has to tick before the view reacts. setPoints() starts with an empty
 * undo history, so counts can be compared directly even after a second call.
 */
#include "EditorTestSupport.h"

namespace vorla::test
{
namespace
{

using PatternViewTest = ViewFixture;

TEST_F(PatternViewTest, AltClickInsertsOnePointWithThePointModeAndOneUndoStep)
{
    setPoints({{0.0, 0.5}});
    // The new point takes its type from pointMode, so a value is chosen that can be recognised in
    // the result.
    processor.pointMode = Stairs;
    auto m = at(px(0.5, 0.25));
    m.alt = true;
    gesture(m, px(0.5, 0.25), 0);
    const auto pts = pattern().getPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[1].x, 0.5, 1e-9);
    EXPECT_NEAR(pts[1].y, 0.25, 1e-9);
    EXPECT_EQ(pts[1].type, Stairs);
    EXPECT_EQ(pattern().undoCount(), 1u);

    pattern().undo();
    EXPECT_EQ(pattern().pointCount(), 1u);
}

TEST_F(PatternViewTest, PlainClickOnEmptySpaceInsertsNothingAndRecordsNothing)
{
    setPoints({{0.0, 0.5}});
    // The same click as in the Alt test, without the modifier, so Alt alone makes the difference.
    gesture(at(px(0.5, 0.25)), px(0.5, 0.25), 0);
    EXPECT_EQ(pattern().pointCount(), 1u);
    EXPECT_EQ(pattern().undoCount(), 0u);
}

TEST_F(PatternViewTest, DoubleClickInsertsOnEmptySpaceAndRemovesAPoint)
{
    setPoints({{0.0, 0.5}, {0.5, 0.2}});
    view.doubleClick(at(px(0.25, 0.8)));
    EXPECT_EQ(pattern().pointCount(), 3u);
    EXPECT_EQ(pattern().undoCount(), 1u);

    // tick() brings the view up to date with the inserted point before the next click has to hit
    // one.
    view.tick();
    view.doubleClick(at(px(0.5, 0.2)));
    const auto pts = pattern().getPoints();
    ASSERT_EQ(pts.size(), 2u);
    for (const auto& p : pts) EXPECT_NE(p.x, 0.5);
    EXPECT_EQ(pattern().undoCount(), 2u);
}

TEST_F(PatternViewTest, DraggingAPointMovesItAndRecordsOneUndoStep)
{
    setPoints({{0.0, 0.5}, {0.5, 0.5}});
    const auto id = pattern().getPoints()[1].id;
    gesture(at(px(0.5, 0.5)), px(0.25, 0.1));
    const auto pts = pattern().getPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].id, id);
    // Mouse positions are whole pixels, so the tolerance is one pixel: 1 / 600 across and 1 / 300
    // down.
    EXPECT_NEAR(pts[1].x, 0.25, 1.0 / 600);
    EXPECT_NEAR(pts[1].y, 0.1, 1.0 / 300);
    EXPECT_EQ(pattern().undoCount(), 1u);
    pattern().undo();
    EXPECT_NEAR(pattern().getPoints()[1].x, 0.5, 1e-9);
}

TEST_F(PatternViewTest, AClickOnAPointWithoutMovingRecordsNoUndoStep)
{
    setPoints({{0.0, 0.5}, {0.5, 0.5}});
    gesture(at(px(0.5, 0.5)), px(0.5, 0.5), 0);
    EXPECT_EQ(pattern().undoCount(), 0u);
}

TEST_F(PatternViewTest, ADraggedPointSticksToItsNeighbourUntilTwentyPixelsPast)
{
    setPoints({{0.1, 0.5}, {0.4, 0.5}, {0.6, 0.5}});
    const auto id = pattern().getPoints()[1].id;
    auto m = at(px(0.4, 0.5));
    // The calls are made one by one instead of through gesture(), because the point has to be
    // inspected while the button is still down.
    view.move(m);
    view.press(m);
    // 10 px past the right neighbour: held just before it.
    view.drag(m.movedTo(px(0.6, 0.5).x + 10, px(0.6, 0.5).y));
    auto pts = pattern().getPoints();
    EXPECT_EQ(pts[1].id, id);
    // The point stops 1e-8 before its neighbour, so the order of the list stays strict. The
    // tolerance of 1e-12 tells this from lying on 0.6.
    EXPECT_NEAR(pts[1].x, 0.6 - 1e-8, 1e-12);
    // 30 px past: it jumps over and the list is re-sorted; the drag stays on the same point.
    view.drag(m.movedTo(px(0.6, 0.5).x + 30, px(0.6, 0.5).y));
    pts = pattern().getPoints();
    // The index changes from 1 to 2 but the id doesn't. A drag that followed the index would now
    // move the neighbour.
    EXPECT_EQ(pts[2].id, id);
    EXPECT_GT(pts[2].x, 0.6);
    view.release(m.movedTo(px(0.6, 0.5).x + 30, px(0.6, 0.5).y));
    // Both drags belong to one press, so they count as a single step.
    EXPECT_EQ(pattern().undoCount(), 1u);
}

// Snapping puts a dragged point on the grid of every size of the table.
struct SnapCase
{
    int gridIndex;
    int divisions;
};

class PatternViewSnapTest : public ViewFixture, public ::testing::WithParamInterface<SnapCase>
{
};

TEST_P(PatternViewSnapTest, DraggedPointLandsOnTheGrid)
{
    const auto c = GetParam();
    setParam(processor, "grid", static_cast<float>(c.gridIndex));
    setParam(processor, "snap", 1.0f);
    setPoints({{0.0, 0.5}, {0.5, 0.5}});
    // With 4 divisions, 0.33 goes to 0.25 and 0.71 to 0.75; with 6, 0.33 goes to 2 / 6 and 0.71 to
    // 4 / 6.
    gesture(at(px(0.5, 0.5)), px(0.33, 0.71));
    const auto p = pattern().getPoints()[1];
    const double n = c.divisions;
    EXPECT_NEAR(p.x * n, std::round(p.x * n), 1e-9) << p.x;
    EXPECT_NEAR(p.y * n, std::round(p.y * n), 1e-9) << p.y;
    // Being on the grid isn't enough: the point must be on the nearest line, so it may be at most
    // half a division from the pointer.
    EXPECT_NEAR(p.x, 0.33, 0.5 / n + 1e-9);
    EXPECT_EQ(pattern().undoCount(), 1u);
}

// The indexes form two families: 0 to 4 double from 4 up to 64 divisions, and 5 to 8 double from 6
// up to 48.
INSTANTIATE_TEST_SUITE_P(GridTable, PatternViewSnapTest,
                         ::testing::Values(SnapCase{0, 4}, SnapCase{1, 8}, SnapCase{2, 16}, SnapCase{3, 32},
                                           SnapCase{4, 64}, SnapCase{5, 6}, SnapCase{6, 12}, SnapCase{7, 24},
                                           SnapCase{8, 48}));

TEST_F(PatternViewTest, ShiftTurnsSnappingAroundEitherWay)
{
    setParam(processor, "grid", 0.0f); // 4 divisions
    for (const bool snapOn : {true, false})
    {
        setParam(processor, "snap", snapOn ? 1.0f : 0.0f);
        for (const bool shift : {false, true})
        {
            setPoints({{0.0, 0.5}, {0.5, 0.5}});
            auto m = at(px(0.5, 0.5));
            m.shift = shift;
            gesture(m, px(0.3, 0.5));
            const double x = pattern().getPoints()[1].x;
            const bool snapped = std::abs(x - 0.25) < 1e-9;
            // Shift inverts the setting, so the point snaps from 0.3 to 0.25 exactly when one of
            // the two is on but not both.
            EXPECT_EQ(snapped, snapOn != shift) << "snap " << snapOn << " shift " << shift << " x " << x;
        }
    }
}

TEST_F(PatternViewTest, TensionDragFollowsTheSegmentDirectionAndStaysInRange)
{
    // A falling segment on screen (y grows downward): moving up raises the tension.
    setPoints({{0.0, 0.1}, {0.5, 0.9}});
    // Segment 0 is the wrap-around part before the first point, so the segment between the two
    // points is index 1. Its tension is stored in the point at its left end, index 0.
    const auto seg = pattern().getSegments()[1];
    const auto h = view.getMidpointPosition(seg);
    auto m = ViewMouse::at(static_cast<int>(h.x), static_cast<int>(h.y));
    // 250 px change the tension by 0.5, so the 2000 px further down would give 4 and are held at
    // 1.
    gesture(m, {m.x, m.y - 250});
    EXPECT_NEAR(pattern().getPoints()[0].tension, 0.5, 1e-6);
    EXPECT_EQ(pattern().undoCount(), 1u);

    // A rising segment: moving down raises it; far enough it stops at 1.
    setPoints({{0.0, 0.9}, {0.5, 0.1}});
    const auto h2 = view.getMidpointPosition(pattern().getSegments()[1]);
    auto m2 = ViewMouse::at(static_cast<int>(h2.x), static_cast<int>(h2.y));
    gesture(m2, {m2.x, m2.y + 2000});
    EXPECT_FLOAT_EQ(static_cast<float>(pattern().getPoints()[0].tension), 1.0f);
    EXPECT_EQ(pattern().undoCount(), 1u);
}

TEST_F(PatternViewTest, DoubleClickOnAHandleResetsItsTension)
{
    setPoints({{0.0, 0.1}, {0.5, 0.9}});
    {
        // The points are written directly, so the mutex is held. The braces release it before
        // buildSegments(): std::mutex isn't recursive, and taking it twice on one thread is
        // undefined.
        std::lock_guard<std::mutex> lock(pattern().pointMutex);
        pattern().points[0].tension = 0.7;
    }
    // Segments are derived from the points, so they are rebuilt before the handle's position is
    // read from them.
    pattern().buildSegments();
    const auto h = view.getMidpointPosition(pattern().getSegments()[1]);
    view.doubleClick(ViewMouse::at(static_cast<int>(h.x), static_cast<int>(h.y)));
    EXPECT_EQ(pattern().getPoints()[0].tension, 0.0);
    EXPECT_EQ(pattern().undoCount(), 1u);
}

TEST_F(PatternViewTest, WrapSegmentsOfUnequalEndsShowHandlesOwnedByTheLastPoint)
{
    setPoints({{0.2, 0.2}, {0.7, 0.8}});
    const auto segs = pattern().getSegments();
    // Two points give three segments: 0 to 0.2, 0.2 to 0.7 and 0.7 to 1. The outer two are halves
    // of one wrap-around from the last point to the first, so both handles report the last point's
    // id.
    ASSERT_EQ(segs.size(), 3u);
    const auto last = pattern().getPoints()[1].id;
    for (std::size_t i : {std::size_t{0}, std::size_t{2}})
    {
        const auto h = view.getMidpointPosition(segs[i]);
        EXPECT_EQ(view.getHoveredMidpoint(static_cast<int>(h.x), static_cast<int>(h.y)), last) << i;
    }
}

TEST_F(PatternViewTest, AnEmptyPatternShowsNoHandles)
{
    pattern().clear();
    pattern().buildSegments();
    view.tick();
    // Scans the whole 600 x 300 drawing area in steps of 5 px. The result 0 means that no handle
    // is hit.
    for (int x = 15; x < 615; x += 5)
        for (int y = 25; y < 325; y += 5) ASSERT_EQ(view.getHoveredMidpoint(x, y), 0);
}

TEST_F(PatternViewTest, RubberBandSelectsAndDeleteRemovesWithOneUndoStep)
{
    setPoints({{0.0, 0.5}, {0.2, 0.5}, {0.3, 0.6}, {0.8, 0.5}});
    // The band covers x 0.15 to 0.35 and y 0.3 to 0.7 and so takes in the points at 0.2 and 0.3.
    gesture(at(px(0.15, 0.3)), px(0.35, 0.7));
    ASSERT_EQ(view.selection.entries.size(), 2u);
    // With a modifier held the key is refused: the call returns false and the points stay. The
    // selection survives too, since the next call still deletes it.
    EXPECT_FALSE(view.deleteKey(true, false, false));
    EXPECT_EQ(pattern().pointCount(), 4u);
    EXPECT_TRUE(view.deleteKey(false, false, false));
    EXPECT_EQ(pattern().pointCount(), 2u);
    EXPECT_TRUE(view.selection.empty());
    EXPECT_EQ(pattern().undoCount(), 1u);
    pattern().undo();
    EXPECT_EQ(pattern().pointCount(), 4u);
}

TEST_F(PatternViewTest, ShiftBandAddsCtrlBandRemovesPlainBandReplaces)
{
    setPoints({{0.1, 0.5}, {0.4, 0.5}, {0.7, 0.5}});
    gesture(at(px(0.05, 0.4)), px(0.15, 0.6));
    EXPECT_EQ(view.selection.entries.size(), 1u);
    auto add = at(px(0.35, 0.4));
    add.shift = true;
    // The band takes in the points at 0.4 and 0.7 and adds them to the one at 0.1.
    gesture(add, px(0.75, 0.6));
    EXPECT_EQ(view.selection.entries.size(), 3u);
    auto remove = at(px(0.35, 0.4));
    remove.ctrl = true;
    gesture(remove, px(0.45, 0.6));
    EXPECT_EQ(view.selection.entries.size(), 2u);
    EXPECT_FALSE(view.selection.contains(pattern().getPoints()[1].id));
    view.move(at(px(0.9, 0.95)));
    // The remaining points, 0.1 and 0.7, share the same y, so their box is flat. This press is 30
    // px above it and starts a new band instead of moving the box.
    gesture(at(px(0.65, 0.4)), px(0.75, 0.6));
    EXPECT_EQ(view.selection.entries.size(), 1u);
    EXPECT_EQ(pattern().undoCount(), 0u);
}

TEST_F(PatternViewTest, DeleteDoesNothingInSequencerMode)
{
    setPoints({{0.1, 0.5}, {0.4, 0.5}});
    view.selection.selectAll();
    // The mode is written without a tick(), because a tick would notice the change and clear the
    // selection, leaving nothing for the key to refuse.
    processor.editMode = 3;
    EXPECT_FALSE(view.deleteKey(false, false, false));
    EXPECT_EQ(pattern().pointCount(), 2u);
}

struct WheelCase
{
    int start;
    float delta;
    int expected;
};

class PatternViewWheelTest : public ViewFixture, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P(PatternViewWheelTest, StepsTheGridWithinItsFamily)
{
    const auto c = GetParam();
    setParam(processor, "grid", static_cast<float>(c.start));
    view.wheel(c.delta, false, false);
    EXPECT_EQ(static_cast<int>(rawParam(processor, "grid")), c.expected);
}

// A positive delta goes to the coarser neighbour, a negative one to the finer. Index 4 (64
// divisions) and 5 (6 divisions) are adjacent numbers but belong to different families, so the
// wheel stops at both and never crosses between them.
INSTANTIATE_TEST_SUITE_P(Table, PatternViewWheelTest,
                         ::testing::Values(WheelCase{2, 1.0f, 1}, WheelCase{2, -1.0f, 3},
                                           WheelCase{4, -1.0f, 4}, WheelCase{5, 1.0f, 5},
                                           WheelCase{0, 1.0f, 0}, WheelCase{8, -1.0f, 8},
                                           WheelCase{6, 1.0f, 5}, WheelCase{3, -1.0f, 4}));

TEST_F(PatternViewTest, ShiftWheelInSequencerModeStepsTheStepSizeAndDropsTheLink)
{
    processor.editMode = 3;
    processor.linkSeqToGrid = 1;
    setParam(processor, "seqstep", 2.0f);
    setParam(processor, "grid", 2.0f);
    // The second argument is Shift. Only the step size moves, from 2 to 3, and the link has to go
    // because the two sizes no longer match.
    view.wheel(-1.0f, true, false);
    EXPECT_EQ(static_cast<int>(rawParam(processor, "seqstep")), 3);
    EXPECT_EQ(static_cast<int>(rawParam(processor, "grid")), 2);
    EXPECT_EQ(processor.linkSeqToGrid.load(), 0);
}

TEST_F(PatternViewTest, RightClickOpensTheContextMenuOnlyWithinThreePixels)
{
    setPoints({{0.0, 0.5}});
    auto m = at(px(0.5, 0.25));
    m.left = false;
    m.right = true;
    // The limit holds per axis: (3, 3) still counts as a click although the distance is about 4.2
    // px, while (4, 0) does not.
    gesture(m, {m.x + 3, m.y + 3}, 1);
    EXPECT_EQ(contextMenus, 1);
    gesture(m, {m.x + 4, m.y}, 1);
    EXPECT_EQ(contextMenus, 1);
}

TEST_F(PatternViewTest, RightClickOnAPointOpensOnlyThePointTypeMenu)
{
    setPoints({{0.0, 0.5}, {0.5, 0.5}});
    int typeMenus = 0;
    view.onShowPointMenu = [&](int, int) { ++typeMenus; };
    auto m = at(px(0.5, 0.5));
    m.left = false;
    m.right = true;
    // Over a point the menu opens on the press. The release that follows must not open the context
    // menu on top of it, so the two are sent separately.
    view.press(m);
    EXPECT_EQ(typeMenus, 1);
    EXPECT_NE(view.menuPoint, 0);
    view.release(m);
    EXPECT_EQ(contextMenus, 0);
}

TEST_F(PatternViewTest, PointTypeMenuResultChangesTheTypeWithOneUndoStep)
{
    setPoints({{0.0, 0.5}, {0.5, 0.5}});
    view.menuPoint = pattern().getPoints()[1].id;
    // Menu results are the type plus one, because 0 means that the menu was dismissed.
    view.applyPointType(Pulse + 1);
    EXPECT_EQ(pattern().getPoints()[1].type, Pulse);
    EXPECT_EQ(pattern().undoCount(), 1u);
    // The same type again, or a dismissal, records nothing.
    view.menuPoint = pattern().getPoints()[1].id;
    view.applyPointType(Pulse + 1);
    view.applyPointType(0);
    EXPECT_EQ(pattern().undoCount(), 1u);
}

TEST_F(PatternViewTest, ContextMenuClearAndSelectAll)
{
    setPoints({{0.0, 0.5}, {0.5, 0.2}});
    // Result 1 selects all points, 2 drops the selection and 3 clears the pattern, which is the
    // only one of the three to record an undo step.
    view.applyContextMenu(1);
    EXPECT_EQ(view.selection.entries.size(), 2u);
    view.applyContextMenu(2);
    EXPECT_TRUE(view.selection.empty());
    view.applyContextMenu(3);
    EXPECT_EQ(pattern().pointCount(), 0u);
    EXPECT_EQ(pattern().undoCount(), 1u);
}

TEST_F(PatternViewTest, InputIsIgnoredWhileThePatternVersionIsStaleUntilTheNextTick)
{
    setPoints({{0.0, 0.5}});
    pattern().invert(); // a whole-pattern change renews the version
    auto m = at(px(0.5, 0.25));
    m.alt = true;
    gesture(m, px(0.5, 0.25), 0);
    EXPECT_EQ(pattern().pointCount(), 1u);
    view.tick();
    // The same gesture as before, so the tick() alone explains why it is accepted now.
    gesture(m, px(0.5, 0.25), 0);
    EXPECT_EQ(pattern().pointCount(), 2u);
}

TEST_F(PatternViewTest, AQueuedPatternSwitchDimsAndDisablesTheView)
{
    processor.queuePattern(3);
    view.tick();
    // While the switch is pending the view is dimmed to half and drops input, so the Alt click
    // below adds no point.
    EXPECT_FALSE(view.isEnabled());
    EXPECT_NEAR(view.getAlpha(), 0.5f, 0.01f);
    setPoints({{0.0, 0.5}});
    auto m = at(px(0.5, 0.25));
    m.alt = true;
    gesture(m, px(0.5, 0.25), 0);
    EXPECT_EQ(pattern().pointCount(), 1u);
}

TEST_F(PatternViewTest, ResizeHandsTheDrawingWidthToTheProcessor)
{
    view.setBounds(0, 0, 830, 300);
    pump();
    // The drawing area leaves 15 px free on either side: 830 - 30 = 800.
    EXPECT_EQ(processor.displayLength.load(), 800);
}

TEST_F(PatternViewTest, AChangeOfEditModeClearsTheSelection)
{
    setPoints({{0.1, 0.5}, {0.4, 0.5}});
    view.selection.selectAll();
    processor.editMode = 1;
    // The assignment alone doesn't reach the view; tick() compares the modes and drops the
    // selection.
    view.tick();
    EXPECT_TRUE(view.selection.empty());
}

} // namespace
} // namespace vorla::test
