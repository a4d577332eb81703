/*
 * Tests the effect search, first as a plain query and then through the picker. typeaheadRows turns
 * a query, a collection and the mono settings into registry indices, which the list model holds as
 * its rows. The picker tests open the field, type, and finish with Return, Escape, loss of focus
 * or a click. Setting the field's text with false sends no change message, so these tests call
 * updateTypeahead themselves before relying on the rows.
 */
#include "EditorTestSupport.h"

namespace edtest
{
namespace
{
// Rows are registry indices; turning them into names keeps their order, so the comparisons check
// the order too.
std::vector<std::string> namesOf(const std::vector<int32>& rows)
{
    std::vector<std::string> names;
    for (const int32 i : rows)
        names.push_back(TavirRegistry::registry().registry[static_cast<std::size_t>(i)].name);
    return names;
}

using Names = std::vector<std::string>;

// allowStereo matters when mono is true: it then lets stereo-only effects into the result. In
// stereo, the query "t" gives the same four effects with it off.
struct QueryCase
{
    const char* query;
    const char* collection;
    bool mono;
    bool allowStereo;
    Names expected;
};

class TypeaheadQuery : public ::testing::TestWithParam<QueryCase>
{
};
} // namespace

TEST_P(TypeaheadQuery, MatchesNameOrCategoryWithinTheFilters)
{
    const auto& c = GetParam();
    EXPECT_EQ(namesOf(typeaheadRows(c.query, c.collection, c.mono, c.allowStereo)), c.expected);
}

// Matching ignores case and accepts any part of a name or category: "verb" finds Echo5 through
// Reverb, and "e" finds Gamma through Consoles. Favorites and an unknown collection do not narrow
// these results. In mono without stereo allowed, "t" loses Beta2, DeltaVerb and KvaelTras and
// keeps Zeta.
INSTANTIATE_TEST_SUITE_P(Cases, TypeaheadQuery,
                         ::testing::Values(
                             // The category matches; a description that mentions the word does not.
                             QueryCase{"reverb", "All", false, true, {"DeltaVerb", "Echo5"}},
                             QueryCase{"ALPHA", "All", false, true, {"Alpha1"}},
                             QueryCase{"a", "Basic", false, true, {"Alpha1", "Zeta"}},
                             QueryCase{"e", "Latest", false, true, {"Gamma", "DeltaVerb"}},
                             QueryCase{"verb", "Favorites", false, true, {"DeltaVerb", "Echo5"}},
                             QueryCase{"verb", "NoSuchCollection", false, true, {"DeltaVerb", "Echo5"}},
                             QueryCase{"t", "All", true, false, {"Zeta"}},
                             QueryCase{"t", "All", true, true, {"Beta2", "DeltaVerb", "KvaelTras", "Zeta"}},
                             QueryCase{"t", "All", false, false, {"Beta2", "DeltaVerb", "KvaelTras", "Zeta"}},
                             QueryCase{"nothing like it", "All", false, true, {}}));

TEST(TypeaheadRowsLimit, EmptyQueryGivesTheFirst31InCategoryOrder)
{
    const auto rows = namesOf(typeaheadRows("", "All", false, true));
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], "Alpha1");
    EXPECT_EQ(rows[1], "Beta2");
    EXPECT_EQ(rows[2], "Gamma");
    EXPECT_EQ(rows[3], "Filler00");
    // Three effects come before the fillers, so row 30 is filler 30 - 3 = 27; the later fillers,
    // Reverb and Utility are cut off.
    EXPECT_EQ(rows[30], "Filler27");
}

TEST_F(EditorTest, OpeningShowsFieldAndListUnderIt)
{
    settings().setValue("collection", "All");
    openEditor();
    select("DeltaVerb");
    auto& picker = *editor->picker;
    picker.openTypeahead();
    EXPECT_TRUE(picker.typeahead->isVisible());
    ASSERT_NE(picker.typeaheadList, nullptr);
    EXPECT_TRUE(picker.typeaheadList->isVisible());
    // The list is a child of the zoom frame and not of the picker, so the bounds below are in the
    // frame's coordinates.
    EXPECT_EQ(picker.typeaheadList->getParentComponent(), editor->zoomFrame.get());
    EXPECT_EQ(picker.typeaheadList->getBounds(), juce::Rectangle<int>(95, 59, 410, 400));
    EXPECT_EQ(picker.typeahead->getText(), "DeltaVerb");
    // Opening fills the field with the current effect's name and already runs it as the query,
    // leaving one row.
    EXPECT_EQ(namesOf(picker.typeaheadModel->rows), (Names{"DeltaVerb"}));
    EXPECT_EQ(picker.typeaheadList->getRowHeight(), 40);
}

TEST_F(EditorTest, ListSpansThePickerWhenDocumentationIsHidden)
{
    settings().setValue("isDocDisplayed", false);
    openEditor();
    editor->picker->openTypeahead();
    // Same top and height as with the documentation shown, but the list starts at 10 and is 310
    // wide instead of 95 and 410.
    EXPECT_EQ(editor->picker->typeaheadList->getBounds(), juce::Rectangle<int>(10, 59, 310, 400));
}

TEST_F(EditorTest, ReturnPicksTheFirstRowAndCloses)
{
    settings().setValue("collection", "All");
    openEditor();
    select("Alpha1");
    auto& picker = *editor->picker;
    picker.openTypeahead();
    picker.typeahead->setText("verb", false);
    picker.updateTypeahead();
    picker.textEditorReturnKeyPressed(*picker.typeahead);
    // The query matches DeltaVerb and Echo5 in that order, and Return takes row 0.
    EXPECT_EQ(currentName(), "DeltaVerb");
    EXPECT_FALSE(picker.typeahead->isVisible());
    EXPECT_FALSE(picker.typeaheadList->isVisible());
}

TEST_F(EditorTest, ReturnOnAnEmptyListOnlyCloses)
{
    openEditor();
    select("Alpha1");
    auto& picker = *editor->picker;
    picker.openTypeahead();
    picker.typeahead->setText("zzzz", false);
    picker.updateTypeahead();
    // Confirms that there is no row 0 to pick, so Return must close the field without touching the
    // selection.
    EXPECT_TRUE(picker.typeaheadModel->rows.empty());
    picker.textEditorReturnKeyPressed(*picker.typeahead);
    EXPECT_EQ(currentName(), "Alpha1");
    EXPECT_FALSE(picker.typeahead->isVisible());
}

TEST_F(EditorTest, EscapeAndFocusLossCloseWithoutSwitching)
{
    settings().setValue("collection", "All");
    openEditor();
    select("Alpha1");
    auto& picker = *editor->picker;
    picker.openTypeahead();
    // This would match Gamma, so closing by mistake with a pick would show up as a changed effect
    // at the end.
    picker.typeahead->setText("gam", false);
    picker.updateTypeahead();
    picker.textEditorEscapeKeyPressed(*picker.typeahead);
    EXPECT_FALSE(picker.typeahead->isVisible());
    picker.openTypeahead();
    picker.textEditorFocusLost(*picker.typeahead);
    EXPECT_FALSE(picker.typeaheadList->isVisible());
    EXPECT_EQ(currentName(), "Alpha1");
}

TEST_F(EditorTest, ClickingARowSwitchesAndOtherRowsAreIgnored)
{
    settings().setValue("collection", "All");
    openEditor();
    select("Alpha1");
    auto& picker = *editor->picker;
    picker.openTypeahead();
    picker.typeahead->setText("verb", false);
    picker.updateTypeahead();
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, picker.typeaheadList.get(), picker.typeaheadList.get(),
                                 juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    // The query leaves rows 0 and 1, so row 5 is out of range: it must neither switch nor close
    // the field.
    picker.typeaheadModel->listBoxItemClicked(5, event);
    EXPECT_EQ(currentName(), "Alpha1");
    EXPECT_TRUE(picker.typeahead->isVisible());
    picker.typeaheadModel->listBoxItemClicked(1, event);
    EXPECT_EQ(currentName(), "Echo5");
    EXPECT_FALSE(picker.typeahead->isVisible());
}

TEST_F(EditorTest, ClickOnTheEffectNameOpensTheTypeahead)
{
    openEditor();
    select("Alpha1");
    auto& picker = *editor->picker;
    // Before the first paint the click areas are empty: a click opens the whole menu.
    EXPECT_TRUE(picker.nameArea.isEmpty());
    juce::Image image(juce::Image::ARGB, 600, 600, true);
    juce::Graphics g(image);
    // Painting is what fills nameArea and categoryArea, so it has to happen before a click can be
    // aimed at the name.
    picker.paint(g);
    EXPECT_FALSE(picker.nameArea.isEmpty());
    EXPECT_FALSE(picker.categoryArea.isEmpty());
    // The category is laid out above the name, at least by its bottom edge.
    EXPECT_LT(picker.categoryArea.getBottom(), picker.nameArea.getBottom());
    const auto click = [&](juce::Point<float> p)
    {
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &picker, &picker, juce::Time::getCurrentTime(), p,
                                     juce::Time::getCurrentTime(), 1, false);
        // Calls the handler directly with a position in the picker's own coordinates, so no window
        // has to be on screen.
        picker.mouseDown(event);
    };
    // (Clicks elsewhere open menus, which need a window manager to be shown.)
    click(picker.nameArea.getCentre());
    EXPECT_TRUE(picker.typeahead->isVisible());
}
} // namespace edtest
