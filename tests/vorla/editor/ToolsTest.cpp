/*
 * Tests the sequencer bar, the paint palette and the grid selector by clicking their buttons or
 * calling their handlers, then reading the state they share through the processor: edit mode,
 * paint tool, parameters and sequencer cells. The widgets hold little that can be judged alone, so
 * most checks look at the processor and not at the widget. Button clicks and parameter changes
 * travel through the message loop, which is why pump() stands between such an action and its
 * check. The bar and palette tests start in edit mode 3, the sequencer; the selector tests use a
 * plain processor.
 */
#include "EditorTestSupport.h"

namespace vorla::test
{
namespace
{

struct ToolsFixture : ::testing::Test
{
    VORLAAudioProcessor processor;
    void SetUp() override
    {
        processor.applyEditMode(3);
        pump();
    }
    Sequencer& seq() { return processor.getSequencer(); }
    // Eight cells, one per eighth of the cycle.
    void fillCells()
    {
        // Neighbouring cells share a border (0 to 0.125, 0.125 to 0.25 and so on). Eighths are
        // exact in binary, so no gap or overlap arises from rounding.
        for (int i = 0; i < 8; ++i) seq().insertCell(i / 8.0, (i + 1) / 8.0);
        // Runs after the last insertion so that the pattern is generated from the complete set of
        // cells.
        seq().build();
    }
};

using SequencerBarTest = ToolsFixture;

TEST_F(SequencerBarTest, AModeButtonSelectsItsModeAndTurnsItOffWhenClickedAgain)
{
    SequencerWidget bar(processor);
    struct Case
    {
        juce::TextButton* button;
        int mode;
    };
    for (auto c :
         {Case{&bar.paintMode, 2}, Case{&bar.tenMode, 3}, Case{&bar.skewMode, 7}, Case{&bar.flipMode, 6}})
    {
        seq().editMode = 0;
        // triggerClick() only posts a message; the button's action runs during pump(), so checking
        // earlier would see the old mode.
        c.button->triggerClick();
        pump(5);
        EXPECT_EQ(seq().editMode, c.mode);
        EXPECT_TRUE(c.button->getToggleState());
        c.button->triggerClick();
        pump(5);
        EXPECT_EQ(seq().editMode, 0);
        EXPECT_FALSE(c.button->getToggleState());
    }
}

TEST_F(SequencerBarTest, ShapeButtonsSelectPaintModeAndOnlyShapeSixShowsThePalette)
{
    SequencerWidget bar(processor);
    for (int s = 1; s <= 7; ++s)
    {
        // Starting from mode 3 makes the switch to paint mode visible. Shape 7 comes after 6 in
        // the loop and so also proves that the palette is hidden again.
        seq().editMode = 3;
        bar.shapeButton(s).triggerClick();
        pump(5);
        EXPECT_EQ(seq().shape, s);
        EXPECT_EQ(seq().editMode, 2);
        EXPECT_EQ(processor.paintToolsVisible.load(), s == 6) << s;
    }
}

TEST_F(SequencerBarTest, RandomAllIsUndoneByOneStep)
{
    SequencerWidget bar(processor);
    fillCells();
    const CellList before = seq().cells;
    const auto depth = seq().undoStack.size();
    bar.randomizeAll();
    EXPECT_NE(seq().cells, before);
    EXPECT_GT(seq().undoStack.size(), depth);
    // A single undo must restore all cells, however many of them the random step touched.
    seq().undo();
    EXPECT_EQ(seq().cells, before);
}

TEST_F(SequencerBarTest, TheDiceTakesTheRangeSliderAndIsUndoneByOneStep)
{
    SequencerWidget bar(processor);
    // The synchronous notification makes the bar take over the new range before the next
    // statement, so no pump() is needed.
    bar.range.setMinAndMaxValues(0.3, 0.6, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ(bar.randomMin, 0.3);
    EXPECT_DOUBLE_EQ(bar.randomMax, 0.6);
    fillCells();
    // The mode is set directly because diceClicked() is called as a plain function and runs in
    // whatever mode the sequencer has.
    seq().editMode = 2;
    const CellList before = seq().cells;
    bar.diceClicked();
    EXPECT_NE(seq().cells, before);
    seq().undo();
    EXPECT_EQ(seq().cells, before);
}

TEST_F(SequencerBarTest, ResetEmptiesTheCellsWithAnUndoEntry)
{
    SequencerWidget bar(processor);
    fillCells();
    const CellList before = seq().cells;
    ASSERT_FALSE(before.empty());
    bar.resetButton.triggerClick();
    pump(5);
    // Reset also leaves the sequencer in paint mode (2). The undo afterwards has to bring back the
    // eight cells.
    EXPECT_TRUE(seq().cells.empty());
    EXPECT_EQ(seq().editMode, 2);
    seq().undo();
    EXPECT_EQ(seq().cells, before);
}

TEST_F(SequencerBarTest, TurningTheLinkOnCopiesTheGridSizeAndOffCopiesNothing)
{
    SequencerWidget bar(processor);
    // The link starts off and the two sizes differ (6 and 1), so a step of 6 after the click can
    // only come from copying.
    processor.linkSeqToGrid = 0;
    setParam(processor, "grid", 6.0f);
    setParam(processor, "seqstep", 1.0f);
    pump();
    bar.linkClicked();
    pump();
    EXPECT_EQ(processor.linkSeqToGrid.load(), 1);
    EXPECT_EQ(static_cast<int>(rawParam(processor, "seqstep")), 6);
    bar.linkClicked();
    // With the link off again, a new grid size must not reach the step size, which stays at 6.
    setParam(processor, "grid", 2.0f);
    pump();
    EXPECT_EQ(static_cast<int>(rawParam(processor, "seqstep")), 6);
}

TEST_F(SequencerBarTest, ApplyLeavesSequencerModeKeepingTheGeneratedPattern)
{
    SequencerWidget bar(processor);
    fillCells();
    seq().randomize(2, 0.0, 1.0);
    // Taken before the click as the reference: leaving the sequencer must not put another pattern
    // in place of the generated one.
    const auto generated = processor.getCurrentCutoffPattern()->getPoints();
    bar.applyButton.triggerClick();
    pump();
    EXPECT_EQ(processor.editMode.load(), 0);
    EXPECT_FALSE(seq().isOpenNow());
    const auto kept = processor.getCurrentCutoffPattern()->getPoints();
    ASSERT_EQ(kept.size(), generated.size());
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_DOUBLE_EQ(kept[i].x, generated[i].x);
}

TEST_F(SequencerBarTest, LayoutOfTheRightHandGroup)
{
    SequencerWidget bar(processor);
    // The expected positions belong to this width: the reset button starts at 550, which is 60 px
    // from the right end.
    bar.setSize(610, 60);
    EXPECT_EQ(bar.resetButton.getX(), 550);
    EXPECT_EQ(bar.applyButton.getX(), 480);
    EXPECT_EQ(bar.stepSelector.getX(), 420);
    EXPECT_EQ(bar.linkButton.getX(), 385);
    EXPECT_EQ(bar.range.getBounds(), juce::Rectangle<int>(200, 35, 125, 25));
}

// ---------------------------------------------------------------------------------------------
// Paint palette

using PaletteTest = ToolsFixture;

TEST_F(PaletteTest, PagesWrapBothWaysAndTheLabelFollows)
{
    PaintToolWidget palette(processor);
    palette.setSize(610, 40);
    processor.paintPage = 0;
    palette.refresh();
    EXPECT_EQ(palette.pageLabel.getText(), "1-8");
    // Going back from page 0 wraps to the last of four pages, 3, whose label runs from 3 * 8 + 1 =
    // 25 to 32. Going forward from there wraps to 0.
    palette.previousPage.triggerClick();
    pump(5);
    palette.refresh();
    EXPECT_EQ(processor.paintPage.load(), 3);
    EXPECT_EQ(palette.pageLabel.getText(), "25-32");
    palette.nextPage.triggerClick();
    pump(5);
    EXPECT_EQ(processor.paintPage.load(), 0);
}

TEST_F(PaletteTest, TilesAreFiftyEightWideFromOneHundredFifteen)
{
    PaintToolWidget palette(processor);
    palette.setSize(610, 40);
    const auto t = palette.tiles();
    for (int i = 0; i < 8; ++i)
    {
        // The pitch of 63 px is a tile of 58 plus a gap of 5. The last tile starts at 115 + 63 * 7
        // = 556, which leaves 610 - 556 = 54 px.
        EXPECT_EQ(t[static_cast<std::size_t>(i)].getX(), 115 + 63 * i);
        // The last tile is cut at the strip's end.
        EXPECT_EQ(t[static_cast<std::size_t>(i)].getWidth(), i < 7 ? 58 : 54);
    }
    // A position left of the first tile hits none and gives -1.
    EXPECT_EQ(palette.tileAt({10, 10}), -1);
}

TEST_F(PaletteTest, ATileSelectsThePaintToolAndInEditModeAlsoTheView)
{
    PaintToolWidget palette(processor);
    palette.setSize(610, 40);
    processor.applyEditMode(1);
    processor.paintPage = 1;
    // The point lies 5 px inside the third tile (index 2). On page 1 that is tool 1 * 8 + 2 = 10.
    palette.selectTile(palette.tileAt({115 + 63 * 2 + 5, 20}));
    EXPECT_EQ(processor.paintTool.load(), 10);
    EXPECT_NE(processor.viewPattern.load(), processor.getPaintPattern(10));

    // In mode 2 the paint patterns themselves are edited, so choosing a tile must also switch the
    // pattern on view: 1 * 8 + 3 = 11.
    processor.applyEditMode(2);
    palette.selectTile(3);
    EXPECT_EQ(processor.paintTool.load(), 11);
    EXPECT_EQ(processor.viewPattern.load(), processor.getPaintPattern(11));
}

TEST_F(PaletteTest, EditEntersPaintPatternEditingAndReturnsToTheModeBefore)
{
    PaintToolWidget palette(processor);
    // Two starting modes are needed to show that the button remembers where it came from and
    // doesn't return to a fixed mode.
    for (int start : {1, 3})
    {
        processor.applyEditMode(start);
        palette.edit.triggerClick();
        pump();
        EXPECT_EQ(processor.editMode.load(), 2);
        palette.refresh();
        EXPECT_TRUE(palette.edit.getToggleState());
        palette.edit.triggerClick();
        pump();
        EXPECT_EQ(processor.editMode.load(), start);
    }
}

// ---------------------------------------------------------------------------------------------
// Grid selector

TEST(GridSelectorTest, MenuResultsSetTheIndexAndTheTextFollows)
{
    VORLAAudioProcessor processor;
    GridSelector grid(processor, false);
    // Menu ids are the index plus one, so 8 selects index 7, which is 24 divisions. That leaves 0
    // free for a dismissed menu, which must keep the index.
    grid.applyResult(8);
    EXPECT_EQ(static_cast<int>(rawParam(processor, "grid")), 7);
    EXPECT_EQ(grid.text(), "Grid 24");
    grid.applyResult(0);
    EXPECT_EQ(static_cast<int>(rawParam(processor, "grid")), 7);
    // The flag true binds the selector to the step size instead of the grid, and the text prefix
    // changes with it.
    GridSelector step(processor, true);
    setParam(processor, "seqstep", 6.0f);
    EXPECT_EQ(step.text(), "Step 12");
}

TEST(GridSelectorTest, LinkedSelectorsKeepBothSizesEqual)
{
    VORLAAudioProcessor processor;
    GridSelector grid(processor, false), step(processor, true);
    processor.linkSeqToGrid = 1;
    // With the link on, the copy works both ways: the step selector sets the grid to 3, then the
    // grid selector sets the step to 6.
    step.applyResult(4);
    pump();
    EXPECT_EQ(static_cast<int>(rawParam(processor, "grid")), 3);
    grid.applyResult(7);
    pump();
    EXPECT_EQ(static_cast<int>(rawParam(processor, "seqstep")), 6);
    processor.linkSeqToGrid = 0;
    // This puts the grid at index 0; without the link the step stays at 6.
    grid.applyResult(1);
    pump();
    EXPECT_EQ(static_cast<int>(rawParam(processor, "seqstep")), 6);
}

} // namespace
} // namespace vorla::test
