/*
 * Checks the step sequencer against an in-memory host: how cells turn into pattern points, how
 * edits change the cell list, and how undo, text, mouse and drawing behave. FakeHost owns the
 * patterns and records what the sequencer reports back, and SequencerFixture gives a test a fresh
 * host and sequencer. Some tests call buildCellPoints directly, while others edit cells and read
 * the result from the host's pattern 0. Y runs downward throughout, so 0.0 is the top and 1.0 the
 * bottom. Expected positions are worked out from the host's grid and step divisions, so changing
 * those defaults changes the numbers.
 */
#include "engine/Sequencer.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <memory>

using namespace vorla;

namespace
{
// Owns its patterns through unique_ptr, so the raw pointers it hands out stay valid only while the
// host lives. Tests write its public fields directly to stand for user settings, and read
// broadcasts and undoRecorded to see what was reported.
class FakeHost : public SequencerHost
{
public:
    FakeHost()
    {
        for (std::size_t i = 0; i < 24; ++i) patterns[i] = std::make_unique<Pattern>(static_cast<int>(i));
        // Numbered from 100 so that a paint pattern's index can't be mistaken for one of the 24
        // ordinary patterns.
        for (std::size_t i = 0; i < 32; ++i) paint[i] = std::make_unique<Pattern>(100 + static_cast<int>(i));
        // A plain triangle, 0 to 1 and back to 0, gives the paint pattern case in SequencerShapes
        // y values that are easy to predict.
        paint[5]->insertPoint(0.0, 0.0, 0.0, Curve, true);
        paint[5]->insertPoint(0.5, 1.0, 0.0, Curve, true);
        paint[5]->insertPoint(1.0, 0.0, 0.0, Curve, true);
    }
    // Follows current without a range check, so a test must keep current within 0 to 23. Changing
    // it simulates the user switching patterns while the sequencer is open.
    Pattern* getSequencerTarget() override { return patterns[static_cast<std::size_t>(current)].get(); }
    Pattern* getPatternByIndex(int i) override
    {
        return i >= 0 && i < 24 ? patterns[static_cast<std::size_t>(i)].get() : nullptr;
    }
    Pattern* getPaintPatternAt(int n) override
    {
        return n >= 0 && n < 32 ? paint[static_cast<std::size_t>(n)].get() : nullptr;
    }
    int getPaintToolIndex() override { return paintTool; }
    int getGridDivisions() override { return grid; }
    int getSeqStepDivisions() override { return step; }
    bool isSnapOn() override { return snap; }
    void postChangeBroadcast() override { ++broadcasts; }
    // Keeps a copy of the last list only, so a second call would overwrite the first.
    void recordViewUndo(const PointList& before) override { undoRecorded = before; }

    std::array<std::unique_ptr<Pattern>, 24> patterns;
    std::array<std::unique_ptr<Pattern>, 32> paint;
    int current = 0;
    int paintTool = 0;
    int grid = 16;
    int step = 16;
    bool snap = false;
    int broadcasts = 0;
    PointList undoRecorded;
};

struct SequencerFixture : testing::Test
{
    // Must be declared before seq, which is constructed from it; members are also destroyed in
    // reverse order, so the host outlives the sequencer.
    FakeHost host;
    Sequencer seq{host};
    // Stays on pattern 0 whatever host.current says, which lets a test inspect the original
    // pattern after switching away.
    Pattern& target() { return *host.patterns[0]; }
};
} // namespace

TEST_F(SequencerFixture, RampCellMapsIntoItsStep)
{
    seq.shape = 3;
    seq.insertCell(0.25, 0.5);
    seq.build();
    const auto pts = target().getPoints();
    ASSERT_EQ(pts.size(), 3u);
    // Points sit 1e-8 inside the step at both ends, so those of neighbouring cells don't share an
    // x.
    EXPECT_DOUBLE_EQ(pts[0].x, 0.25 + 1e-8);
    EXPECT_DOUBLE_EQ(pts[0].y, 1.0);
    // Doubles just above 0.25 are about 5.6e-17 apart, so this tolerance of 1e-18 accepts only an
    // exactly equal value.
    EXPECT_NEAR(pts[1].x, 0.25 + 1e-8 + 2.5e-11, 1e-18);
    EXPECT_DOUBLE_EQ(pts[1].y, 0.0);
    EXPECT_DOUBLE_EQ(pts[2].x, 0.5 - 1e-8);
    EXPECT_DOUBLE_EQ(pts[2].y, 1.0);
}

struct ShapeRange
{
    int shape;
    double minY, maxY;
    std::vector<double> ys;
};

class SequencerShapes : public testing::TestWithParam<ShapeRange>
{
};

TEST_P(SequencerShapes, YValuesOfTheCell)
{
    FakeHost host;
    Sequencer seq(host);
    SequencerCell c;
    c.shape = GetParam().shape;
    // Matters to the shape 6 row: the triangle's 0, 1, 0 scaled into the range 0.0 to 0.5 gives
    // 0.0, 0.5, 0.0.
    c.paintPattern = 5;
    c.x1 = 0.0;
    c.x2 = 0.5;
    c.minY = GetParam().minY;
    c.maxY = GetParam().maxY;
    const auto pts = seq.buildCellPoints(c);
    // Has to stop the test on a mismatch, because the loop indexes ys with the positions of pts.
    ASSERT_EQ(pts.size(), GetParam().ys.size());
    for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_DOUBLE_EQ(pts[i].y, GetParam().ys[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SequencerShapes,
                         testing::Values(ShapeRange{0, 0.2, 0.6, {0.6, 0.6}},      // flat at maxY
                                         ShapeRange{1, 0.2, 0.6, {1.0, 1.0}},      // silence at the bottom
                                         ShapeRange{5, 0.2, 0.6, {0.2, 0.2}},      // flat at minY
                                         ShapeRange{4, 0.0, 1.0, {1.0, 0.0, 1.0}}, // triangle
                                         ShapeRange{4, 0.3, 0.3, {0.3, 0.3}},      // no range: ends only
                                         ShapeRange{6, 0.0, 0.5, {0.0, 0.5, 0.0}}, // paint pattern 5
                                         ShapeRange{42, 0.1, 0.9, {0.9, 0.9}}));   // unknown is flat

TEST_F(SequencerFixture, TensionsAndSkewOfACell)
{
    SequencerCell tri;
    tri.shape = 4;
    tri.x1 = 0.0;
    tri.x2 = 1.0;
    tri.tenAtk = 0.5;
    auto pts = seq.buildCellPoints(tri);
    EXPECT_DOUBLE_EQ(pts[0].tension, 0.5);
    // Negating a zero tension yields -0.0, which EXPECT_DOUBLE_EQ treats as equal to 0.0, so the
    // sign isn't tested here.
    EXPECT_DOUBLE_EQ(pts[1].tension, -0.0);
    EXPECT_DOUBLE_EQ(pts[2].tension, -0.0);

    SequencerCell sine;
    sine.shape = 7;
    sine.x1 = 0.0;
    sine.x2 = 1.0;
    sine.tenAtk = 0.5;
    sine.tenRel = 0.2;
    pts = seq.buildCellPoints(sine);
    // Both points carry the negated tenRel; the tenAtk of 0.5 shows up in neither.
    EXPECT_DOUBLE_EQ(pts[0].tension, -0.2);
    EXPECT_DOUBLE_EQ(pts[1].tension, -0.2);

    tri.tenAtk = 0.0;
    tri.skew = -0.5;
    pts = seq.buildCellPoints(tri);
    // The peak sits at 0.5 - skew / 2 of the inset width: a skew of -0.5 moves it to 0.75, and 0.5
    // moves it to 0.25.
    EXPECT_NEAR(pts[1].x, 1e-8 + (1.0 - 2e-8) * 0.75, 1e-12);
    tri.skew = 0.5;
    pts = seq.buildCellPoints(tri);
    EXPECT_NEAR(pts[1].x, 1e-8 + (1.0 - 2e-8) * 0.25, 1e-12);
}

TEST_F(SequencerFixture, ShiftWrapsAndDoubleHalves)
{
    seq.cells = {SequencerCell{}, SequencerCell{}};
    seq.cells[0].x1 = 0.0;
    seq.cells[0].x2 = 0.0625;
    seq.cells[1].x1 = 0.03125;
    seq.cells[1].x2 = 0.09375;
    // Moves by one step, 1/16 = 0.0625. The first cell lands on -0.0625 to 0.0, wholly outside,
    // and wraps to 0.9375 to 1.0. The second straddles zero and keeps its negative x1. The list
    // stays ordered by x1, so the two cells swap places.
    seq.shiftLeft();
    ASSERT_EQ(seq.cells.size(), 2u);
    EXPECT_DOUBLE_EQ(seq.cells[0].x1, -0.03125);
    EXPECT_DOUBLE_EQ(seq.cells[0].x2, 0.03125);
    EXPECT_DOUBLE_EQ(seq.cells[1].x1, 0.9375);
    EXPECT_DOUBLE_EQ(seq.cells[1].x2, 1.0);
    // A cell may start below zero, but the points built from it must still stay within the
    // pattern.
    for (const auto& p : target().getPoints())
    {
        EXPECT_GE(p.x, 0.0);
        EXPECT_LE(p.x, 1.0);
    }

    seq.cells.assign(1, SequencerCell{});
    seq.cells[0].x1 = 0.5;
    seq.cells[0].x2 = 1.0;
    // The cell is squeezed to half its position and width, 0.25 to 0.5, and a copy is placed half
    // a pattern later.
    seq.doubleCells();
    ASSERT_EQ(seq.cells.size(), 2u);
    EXPECT_DOUBLE_EQ(seq.cells[0].x1, 0.25);
    EXPECT_DOUBLE_EQ(seq.cells[0].x2, 0.5);
    EXPECT_DOUBLE_EQ(seq.cells[1].x1, 0.75);
    EXPECT_DOUBLE_EQ(seq.cells[1].x2, 1.0);
}

TEST_F(SequencerFixture, InsertAndTrimMakeRoom)
{
    seq.insertCell(0.0, 0.25);
    seq.insertCell(0.5, 0.75);
    // Touching a neighbour's edge isn't an overlap, so both neighbours survive. The result is the
    // new cell's index in x order, here between the other two.
    EXPECT_EQ(seq.insertCell(0.25, 0.5), 1);
    EXPECT_EQ(seq.cells.size(), 3u);
    seq.insertCell(0.2, 0.6); // overlaps all three
    EXPECT_EQ(seq.cells.size(), 1u);

    seq.cells.clear();
    seq.insertCell(0.0, 0.5);
    seq.trimCells(0.25, 0.75, false);
    ASSERT_EQ(seq.cells.size(), 1u);
    EXPECT_DOUBLE_EQ(seq.cells[0].x2, 0.25) << "the overlapping cell is cut back";
    seq.trimCells(0.0, 0.25, false);
    EXPECT_EQ(seq.cells.size(), 1u) << "the same step is kept without removeSame";
    seq.trimCells(0.0, 0.25, true);
    EXPECT_TRUE(seq.cells.empty());
}

TEST_F(SequencerFixture, UndoCapsAndIgnoresLshape)
{
    CellList before = seq.cells;
    // Takes the state from before an edit and compares it with the current cells; equal lists
    // record nothing.
    seq.createUndo(before);
    EXPECT_TRUE(seq.undoStack.empty());
    seq.cells.assign(1, SequencerCell{});
    CellList onlyL = seq.cells;
    onlyL[0].lshape = 5;
    seq.createUndo(onlyL);
    EXPECT_TRUE(seq.undoStack.empty()) << "lshape takes no part in the comparison";

    for (int i = 0; i < 150; ++i)
    {
        before = seq.cells;
        seq.cells[0].minY = i / 150.0 + 0.001;
        seq.createUndo(before);
    }
    // The 150 changes exceed the limit, so the stack stops growing at 101 entries.
    EXPECT_EQ(seq.undoStack.size(), 101u);
    const double now = seq.cells[0].minY;
    seq.undo();
    // The newest entry holds the state before the last pass, with minY at 148/150 + 0.001 rather
    // than 149/150 + 0.001.
    EXPECT_NE(seq.cells[0].minY, now);
    EXPECT_EQ(seq.redoStack.size(), 1u);
    seq.redo();
    EXPECT_DOUBLE_EQ(seq.cells[0].minY, now);
    EXPECT_GT(host.broadcasts, 0);

    const auto sizeBefore = seq.undoStack.size();
    seq.clear(7);
    seq.randomize(0, 0.0, 1.0);
    EXPECT_EQ(seq.undoStack.size(), sizeBefore) << "mode 7 clear changes nothing";
}

TEST_F(SequencerFixture, OpenBacksUpAndCloseRestores)
{
    target().insertPoint(0.3, 0.3, 0.0, Curve, true);
    target().buildSegments();
    const auto original = target().getPoints();
    seq.insertCell(0.0, 0.5);
    seq.open();
    EXPECT_TRUE(seq.isOpenNow());
    EXPECT_EQ(seq.targetIndex, 0);
    EXPECT_NE(target().getPoints(), original);
    seq.close();
    EXPECT_FALSE(seq.isOpenNow());
    EXPECT_EQ(target().getPoints(), original);
    EXPECT_EQ(seq.targetIndex, -1);

    // Closing after the current pattern changed leaves that pattern and keeps the index.
    seq.open();
    host.current = 3;
    seq.close();
    EXPECT_EQ(seq.targetIndex, 0);
    EXPECT_TRUE(host.patterns[3]->getPoints().empty());

    // Closing onto the target puts the backup back into the pattern it was opened on.
    target().setPoints(original);
    host.current = 0;
    seq.open();
    host.current = 4;
    seq.closeOntoTarget();
    EXPECT_EQ(target().getPoints(), original);
    EXPECT_TRUE(host.patterns[4]->getPoints().empty());
}

TEST_F(SequencerFixture, ApplyRecordsUndoAndKeepsTheResult)
{
    target().insertPoint(0.3, 0.3, 0.0, Curve, true);
    const auto original = target().getPoints();
    seq.insertCell(0.0, 0.5);
    seq.open();
    const auto generated = target().getPoints();
    seq.apply();
    // What the host receives is the backup taken by open, not the generated points, so undoing
    // returns to the user's pattern. After apply, close no longer restores that backup.
    EXPECT_EQ(host.undoRecorded, original);
    seq.close();
    EXPECT_EQ(target().getPoints(), generated);
}

TEST(SequencerText, RoundTripAndMalformedInput)
{
    CellList cells(2);
    cells[0] = {3, 3, 7, true, 0.25, 0.5, 0.1, 0.9, 0.2, -0.3, 0.333333};
    cells[1] = {6, 2, 31, false, 0.5, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0};
    const std::string text = writeCellsText(cells);
    // Eleven fields make up a line, and whole values print without decimals, so 1.0 becomes 1.
    EXPECT_EQ(text, "3 3 7 1 0.25 0.5 0.1 0.9 0.2 -0.3 0.333333\n6 2 31 0 0.5 1 0 1 0 0 0\n");
    EXPECT_EQ(parseCellsText(text), cells);
    EXPECT_EQ(writeCellsText(parseCellsText(text)), text);

    EXPECT_EQ(parseCellsText("3 3 7 2 0.25 0.5 0.1 0.9 0.2 -0.3 0\n").size(), 0u) << "flag must be 0 or 1";
    EXPECT_EQ(parseCellsText(text + "3 3 7 1 0.25").size(), 2u) << "a cut group is dropped";
    EXPECT_EQ(parseCellsText("").size(), 0u);
    // An out-of-range paint pattern is clamped to 0 to 31 and its cell kept, unlike a bad flag,
    // which drops the cell.
    const auto clamped = parseCellsText("6 6 500 0 0 1 0 1 0 0 0\n6 6 -4 0 0 1 0 1 0 0 0\n");
    ASSERT_EQ(clamped.size(), 2u);
    EXPECT_EQ(clamped[0].paintPattern, 31);
    EXPECT_EQ(clamped[1].paintPattern, 0);
}

TEST_F(SequencerFixture, PressMapsToTheGridStepAndPaints)
{
    host.grid = 16;
    host.step = 8;
    seq.setBounds(0, 0, 1000, 100);
    seq.shape = 4;
    seq.editMode = 2;
    seq.open();
    SequencerMouse m;
    m.x = 300.0; // nx 0.3: step [0.25, 0.375]
    m.y = 0.0;
    seq.mouseDown(m);
    seq.mouseUp();
    ASSERT_EQ(seq.cells.size(), 1u);
    EXPECT_DOUBLE_EQ(seq.cells[0].x1, 0.25);
    EXPECT_DOUBLE_EQ(seq.cells[0].x2, 0.375);
    EXPECT_EQ(seq.cells[0].shape, 4);
    // Press and release together count as one gesture and leave one entry.
    EXPECT_EQ(seq.undoStack.size(), 1u);

    // Right button erases the step.
    m.rightButton = true;
    seq.mouseDown(m);
    seq.mouseUp();
    EXPECT_TRUE(seq.cells.empty());

    // A press at the right edge acts on the last step.
    host.grid = 8;
    host.step = 16;
    m.rightButton = false;
    m.x = 1000.0;
    seq.mouseDown(m);
    seq.mouseUp();
    ASSERT_EQ(seq.cells.size(), 1u);
    // The start is the last division of the grid of 8, 7/8, and the width is one step, 1/16, which
    // ends the cell at 0.9375.
    EXPECT_DOUBLE_EQ(seq.cells[0].x1, 0.875);
    EXPECT_DOUBLE_EQ(seq.cells[0].x2, 0.9375);
}

TEST_F(SequencerFixture, GestureThatChangesNothingRecordsNoUndo)
{
    seq.setBounds(0, 0, 1000, 100);
    seq.editMode = 3;
    SequencerMouse m;
    m.x = 500.0;
    m.y = 50.0;
    seq.mouseDown(m); // no cell in the step: nothing to set
    seq.mouseUp();
    EXPECT_TRUE(seq.undoStack.empty());
}

TEST(SequencerColours, ModeColours)
{
    EXPECT_EQ(Sequencer::getModeColour(0), 0xffffffffu);
    EXPECT_EQ(Sequencer::getModeColour(3), 0xff50ff60u);
    EXPECT_EQ(Sequencer::getModeColour(6), 0xff00ffffu);
    // An unknown mode falls back to the same opaque white as mode 0.
    EXPECT_EQ(Sequencer::getModeColour(99), 0xffffffffu);
}

TEST_F(SequencerFixture, OverlayShowsFlipsAndTensionBars)
{
    seq.setBounds(0, 0, 200, 100);
    seq.cells.assign(2, SequencerCell{});
    seq.cells[0].x1 = 0.0;
    seq.cells[0].x2 = 0.5;
    seq.cells[0].flipX = true;
    seq.cells[0].tenAtk = 0.8; // e = -0.8: a bar downward from the middle
    seq.cells[1].x1 = 0.5;
    seq.cells[1].x2 = 1.0;
    seq.cells[1].tenRel = -0.6; // e = 0.6: a bar upward

    auto render = [&](int mode)
    {
        // Starts fully transparent, so any alpha found later comes from drawCells.
        juce::Image img(juce::Image::ARGB, 200, 100, true);
        juce::Graphics g(img);
        seq.editMode = mode;
        seq.drawCells(g);
        return img;
    };
    const auto none = render(2);
    EXPECT_EQ(none.getPixelAt(50, 50).getAlpha(), 0) << "painting modes draw nothing";

    const auto flips = render(6);
    // Green tells the tint and bars apart from the darkening, which raises alpha but adds no
    // green.
    EXPECT_GT(flips.getPixelAt(50, 50).getGreen(), 0) << "the flipped cell is tinted cyan";
    EXPECT_EQ(flips.getPixelAt(150, 50).getGreen(), 0) << "the other is only darkened";

    const auto bars = render(3);
    // The cells span x 0 to 100 and 100 to 200, so 50 and 150 are their centres; y 80 is below the
    // middle line at 50.
    EXPECT_GT(bars.getPixelAt(50, 80).getGreen(), 0) << "bar below the middle";
    EXPECT_EQ(bars.getPixelAt(50, 20).getGreen(), 0);
    EXPECT_GT(bars.getPixelAt(150, 30).getGreen(), 0) << "bar above the middle";
    EXPECT_EQ(bars.getPixelAt(150, 90).getGreen(), 0);
}

TEST_F(SequencerFixture, HoverColumnMarksTheEdgeAPressWouldMove)
{
    seq.setBounds(0, 0, 160, 100);
    seq.editMode = 2;
    SequencerMouse m;
    m.x = 15.0;
    m.y = 95.0;
    seq.mouseMove(m);
    juce::Image img(juce::Image::ARGB, 160, 100, true);
    {
        juce::Graphics g(img);
        seq.drawHover(g);
    }
    // 16 steps of 10 pixels: the pointer at x 15 is over step [10, 20).
    EXPECT_GT(img.getPixelAt(15, 50).getAlpha(), 0);
    EXPECT_EQ(img.getPixelAt(5, 50).getAlpha(), 0);
    EXPECT_EQ(img.getPixelAt(25, 50).getAlpha(), 0);
    EXPECT_EQ(img.getPixelAt(15, 99).getGreen(), 0xe6) << "bar at the bottom edge";
    EXPECT_NE(img.getPixelAt(15, 1).getGreen(), 0xe6) << "no bar at the top edge";
}
