/*
 * Checks the settings button's popup menu in both directions: buildMenu() must mirror the
 * processor's state as texts, ticks and enabled flags, and onMenuResult() must turn an item id
 * into a change of that state. No menu is opened; the tests pass ids straight to onMenuResult()
 * and rebuild the menu to see the effect. Some choices act at once while others wait for the
 * message loop, and the tests of those call pump() before they look for the change.
 */
#include "EditorTestSupport.h"

#include <map>

namespace vorla::test
{
namespace
{

struct Item
{
    juce::String text;
    bool ticked = false;
    bool enabled = true;
};

// Flattens the menu into a map from item id to what the user would see. The iterator's second
// argument makes it descend into submenus, so nested items are found by id too.
std::map<int, Item> items(juce::PopupMenu menu)
{
    std::map<int, Item> out;
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        const auto& i = it.getItem();
        // Id 0 is skipped because JUCE reserves it for entries that return no result, such as
        // separators.
        if (i.itemID != 0) out[i.itemID] = {i.text, i.isTicked, i.isEnabled};
    }
    return out;
}

// The processor is declared before the button because the button is constructed from it and has to
// be destroyed first.
struct SettingsFixture : ::testing::Test
{
    VORLAAudioProcessor processor;
    SettingsButton button{processor};
    // Builds a new menu on each call, so the result shows the processor's state at that moment. A
    // map kept in a local variable does not follow later changes.
    std::map<int, Item> menu() { return items(button.buildMenu()); }
    std::vector<int> ticked()
    {
        std::vector<int> ids;
        for (const auto& [id, item] : menu())
            if (item.ticked) ids.push_back(id);
        return ids;
    }
    // An id that the menu lacks reads as not ticked, because operator[] inserts a default Item.
    bool isTicked(int id) { return menu()[id].ticked; }
};

using SettingsMenuTest = SettingsFixture;

TEST_F(SettingsMenuTest, ChannelChoicesStoreTheirValues)
{
    struct Case
    {
        int id;
        std::atomic<int>* field;
        int value;
    };
    // The ids are offset from the stored values by a constant per field: for triggerChn it is 11,
    // so 10 stores -1, 11 stores 0 and 27 stores 16.
    const Case cases[] = {{10, &processor.triggerChn, -1},       {27, &processor.triggerChn, 16},
                          {11, &processor.triggerChn, 0},        {2010, &processor.midiTriggerChn, -1},
                          {2026, &processor.midiTriggerChn, 15}, {11157, &processor.triggerResChn, 16},
                          {300, &processor.outputCC, 0},         {306, &processor.outputCC, 6},
                          {452, &processor.outputCCChan, 2},     {561, &processor.outputATMIDI, 61}};
    for (const auto& c : cases)
    {
        button.onMenuResult(c.id);
        EXPECT_EQ(c.field->load(), c.value) << c.id;
        // The tick is checked inside the loop because a later case can write the same field and
        // move the tick, as 27 and then 11 do.
        EXPECT_TRUE(isTicked(c.id)) << c.id;
    }
}

TEST_F(SettingsMenuTest, TextsOfNoteAndControllerItems)
{
    auto m = menu();
    // The text shows the note itself while the stored value is one higher: 561 stores 61 and reads
    // 60. Item 306 does the same for controllers, storing 6 and reading 5.
    EXPECT_EQ(m[561].text, "60 C4");
    EXPECT_EQ(m[501].text, "0 C-1");
    EXPECT_EQ(m[628].text, "127 G9");
    EXPECT_EQ(m[306].text, "5");
    EXPECT_EQ(m[465].text, "16");
    EXPECT_EQ(m[2027].text, "Any");
}

TEST_F(SettingsMenuTest, ScaleTicksOnlyExactValues)
{
    for (auto [scale, id] : {std::pair{1.0f, 1}, {1.25f, 2}, {2.0f, 5}})
    {
        processor.scale = scale;
        auto t = ticked();
        EXPECT_TRUE(std::find(t.begin(), t.end(), id) != t.end()) << scale;
        for (int other = 1; other <= 5; ++other) EXPECT_EQ(isTicked(other), other == id) << other;
    }
    // A scale between two choices leaves all five items unticked; the menu doesn't round to the
    // nearest.
    processor.scale = 1.3f;
    for (int id = 1; id <= 5; ++id) EXPECT_FALSE(isTicked(id));
}

TEST_F(SettingsMenuTest, ChoosingAScaleStoresItAndTellsTheEditor)
{
    int calls = 0;
    button.onScaleChange = [&] { ++calls; };
    button.onMenuResult(4);
    EXPECT_FLOAT_EQ(processor.scale, 1.75f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SettingsMenuTest, FilterLerpTicksOnlyAtItsThreeValues)
{
    for (auto [id, value] : {std::pair{800, 0.0f}, {801, 0.5f}, {802, 1.0f}})
    {
        button.onMenuResult(id);
        EXPECT_FLOAT_EQ(rawParam(processor, "flerp"), value);
        EXPECT_TRUE(isTicked(id));
    }
    // 0.3 is set through the parameter, since the menu offers no such value.
    setParam(processor, "flerp", 0.3f);
    for (int id : {800, 801, 802}) EXPECT_FALSE(isTicked(id));
}

TEST_F(SettingsMenuTest, SequencerModeDisablesShapeItemsAndClearBecomesReset)
{
    auto m = menu();
    EXPECT_EQ(m[52].text, "Clear");
    for (int id : {53, 54, 55, 56, 100, 101, 102}) EXPECT_TRUE(m[id].enabled) << id;
    processor.applyEditMode(3);
    m = menu();
    EXPECT_EQ(m[52].text, "Reset");
    for (int id : {53, 54, 55, 56, 100, 101, 102}) EXPECT_FALSE(m[id].enabled) << id;
    // Item 57 (double) stays available in sequencer mode, unlike the shape items around it.
    EXPECT_TRUE(m[57].enabled);
}

TEST_F(SettingsMenuTest, ResetInSequencerModeEmptiesTheCellsWithAnUndoEntry)
{
    processor.applyEditMode(3);
    auto& s = processor.getSequencer();
    s.randomize(2, 0.0, 1.0);
    // The copy is taken after randomize(), so a single undo has to bring back the random cells.
    const CellList before = s.cells;
    button.onMenuResult(52);
    EXPECT_TRUE(s.cells.empty());
    s.undo();
    EXPECT_EQ(s.cells, before);
}

TEST_F(SettingsMenuTest, PatternEditsRecordUndoOnlyWhenThePointsChange)
{
    Pattern& v = *processor.viewPattern.load();
    v.clear();
    v.insertPoint(0.0, 0.2, 0.0, Curve, true);
    v.insertPoint(0.5, 0.8, 0.0, Curve, true);
    v.buildSegments();
    // Clearing the history last makes the counts below start from zero.
    v.clearUndo();
    button.onMenuResult(55); // invert
    EXPECT_EQ(v.undoCount(), 1u);
    EXPECT_NEAR(v.getPoints()[0].y, 0.8, 1e-12);
    button.onMenuResult(56); // reverse
    // Doubling repeats the two points, which gives four.
    button.onMenuResult(57); // double
    EXPECT_EQ(v.undoCount(), 3u);
    EXPECT_EQ(v.pointCount(), 4u);
    button.onMenuResult(100); // sine: no undo entry
    button.onMenuResult(101);
    EXPECT_EQ(v.undoCount(), 3u);
    button.onMenuResult(52); // clear
    EXPECT_EQ(v.pointCount(), 0u);
    EXPECT_EQ(v.undoCount(), 4u);
    button.onMenuResult(52); // clearing an empty pattern changes nothing
    EXPECT_EQ(v.undoCount(), 4u);
}

TEST_F(SettingsMenuTest, RandomPlacesOnePointPerGridDivisionPlusTwoEnds)
{
    setParam(processor, "grid", 8.0f);
    button.onMenuResult(102);
    // Grid index 8 stands for 48 divisions, and 48 + 2 = 50.
    EXPECT_EQ(processor.viewPattern.load()->pointCount(), 50u);
}

TEST_F(SettingsMenuTest, InitLoadsAtOnceWhileLoadAllWaitsForTheMessageLoop)
{
    button.onMenuResult(110);
    // Checked before pump() to prove that the load is deferred. It also leaves program 1 current,
    // so that the return to 0 below is a visible change.
    EXPECT_NE(processor.getCurrentProgram(), 1);
    pump();
    EXPECT_EQ(processor.getCurrentProgram(), 1);
    button.onMenuResult(109);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
}

TEST_F(SettingsMenuTest, DualModesToggleAndTellTheEditor)
{
    int calls = 0;
    button.onDualModeChange = [&] { ++calls; };
    const bool smooth = processor.dualSmooth.load(), tension = processor.dualTension.load();
    button.onMenuResult(30);
    EXPECT_NE(processor.dualSmooth.load(), smooth);
    EXPECT_EQ(calls, 1);
    button.onMenuResult(31);
    // Item 31 defers its change, unlike item 30, so the old value must still be there until pump()
    // has run. The current cutoff pattern then has to carry the new setting as well.
    EXPECT_EQ(processor.dualTension.load(), tension);
    pump();
    EXPECT_NE(processor.dualTension.load(), tension);
    EXPECT_EQ(processor.getCurrentCutoffPattern()->getDualTension(), !tension);
    EXPECT_EQ(calls, 2);
}

TEST_F(SettingsMenuTest, TogglesAndDismissal)
{
    const bool cv = processor.outputCV.load(), bip = processor.bipolarCC.load();
    button.onMenuResult(700);
    button.onMenuResult(701);
    EXPECT_NE(processor.outputCV.load(), cv);
    EXPECT_NE(processor.bipolarCC.load(), bip);
    EXPECT_EQ(isTicked(700), processor.outputCV.load());
    const bool ignore = processor.audioIgnoreHitsWhilePlaying.load();
    button.onMenuResult(32);
    pump();
    EXPECT_NE(processor.audioIgnoreHitsWhilePlaying.load(), ignore);
    const auto before = menu();
    // JUCE reports a dismissed menu as 0, and 99999 belongs to no item. Neither may move a tick,
    // which comparing the whole menu before and after confirms.
    button.onMenuResult(0);
    button.onMenuResult(99999);
    const auto after = menu();
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [id, item] : before) EXPECT_EQ(item.ticked, after.at(id).ticked) << id;
}

} // namespace
} // namespace vorla::test
