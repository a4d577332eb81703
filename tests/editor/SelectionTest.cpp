/*
 * Tests how the editor moves from one effect to the next. The lower layer is checked directly:
 * stepEffectIndex walks an alphabetical or a quality ordering, and filterMonoCapable drops names
 * that a mono layout cannot use. The editor tests then store settings, open the editor, select a
 * starting effect and jog, reading the result back through currentName. The last groups drive the
 * picker's jog buttons, where a press id ties each delayed repeat to the press that started it.
 */
#include "EditorTestSupport.h"

#include <algorithm>

namespace edtest
{
namespace
{
// One step of size one from a named effect; quality picks the quality ordering, otherwise the
// alphabetical one is used.
struct StepCase
{
    bool quality;
    const char* from;
    int step;
    const char* expected;
};

// Alphabetical: Ambience (Alpha1, Beta2), Consoles (Gamma), Filler (Filler00..34),
// Reverb (DeltaVerb, Echo5), Utility (KvaelTras, Zeta).
// Quality: Ambience (Beta2, Alpha1), Consoles, Filler, Reverb (Echo5, DeltaVerb),
// Utility (Zeta, KvaelTras).
const StepCase kStepCases[] = {
    {false, "Alpha1", -1, "Zeta"},   {false, "Zeta", 1, "Alpha1"},        {false, "Beta2", 1, "Gamma"},
    {false, "Gamma", -1, "Beta2"},   {false, "Filler34", 1, "DeltaVerb"}, {true, "Beta2", -1, "KvaelTras"},
    {true, "KvaelTras", 1, "Beta2"}, {true, "Filler34", 1, "Echo5"},      {true, "Echo5", 1, "DeltaVerb"},
    {true, "Alpha1", -1, "Beta2"},   {true, "DeltaVerb", 1, "Zeta"},
};

// Needs no editor, since stepEffectIndex works on the registry alone.
class StepOrder : public ::testing::TestWithParam<StepCase>
{
};
} // namespace

TEST_P(StepOrder, NeighbourInTheOrderingWrapsAtBothEnds)
{
    const StepCase c = GetParam();
    const int32 next = stepEffectIndex(c.quality, indexOf(c.from), c.step);
    // The step returns a registry index and not a position in the ordering, so it can look up the
    // name directly.
    EXPECT_EQ(TavirRegistry::registry().registry[static_cast<std::size_t>(next)].name, c.expected);
}

INSTANTIATE_TEST_SUITE_P(BothOrderings, StepOrder, ::testing::ValuesIn(kStepCases));

TEST(StepOrderFallback, EffectMissingFromQualityOrderStepsAlphabetically)
{
    // This is a reference into the shared registry, so the erase below changes what other tests
    // would see. The saved copy goes back before the expectation is evaluated.
    auto& order = TavirRegistry::registry().fxQualityOrder;
    const auto saved = order;
    order.erase(std::remove(order.begin(), order.end(), indexOf("Gamma")), order.end());
    const int32 next = stepEffectIndex(true, indexOf("Gamma"), 1);
    order = saved;
    EXPECT_EQ(next, indexOf("Filler00"));
}

TEST(MonoFilter, KeepsOnlyMonoCapableNamesWhenAsked)
{
    // Beta2 and DeltaVerb are stereo only and NoSuchEffect is not registered, so Alpha1 and Gamma
    // are left when filtering is on.
    std::vector<std::string> names{"Alpha1", "Beta2", "Gamma", "NoSuchEffect", "DeltaVerb"};
    auto all = names;
    // With filtering off the end comes back unmoved, so even the unregistered name stays in the
    // range.
    EXPECT_EQ(filterMonoCapable(all.begin(), all.end(), false), all.end());
    const auto end = filterMonoCapable(names.begin(), names.end(), true);
    // As with std::remove_if, the vector keeps its size and the names kept lie before the returned
    // end, in their old order.
    EXPECT_EQ(std::vector<std::string>(names.begin(), end), (std::vector<std::string>{"Alpha1", "Gamma"}));
}

struct JogCase
{
    const char* current;
    int step;
    const char* expected;
};

// EditorTest is already a googletest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in the Test base class a second time.
class FavouritesJog : public EditorTest, public ::testing::WithParamInterface<JogCase>
{
};

TEST_P(FavouritesJog, StepsThroughTheFavouritesInNameOrder)
{
    const JogCase c = GetParam();
    settings().setValue("collection", "Favorites");
    openEditor();
    // Deliberately unsorted and with an unregistered name: the walk must go Alpha1, Echo5, Zeta
    // and pass over the fourth entry.
    editor->favorites = {"Zeta", "Alpha1", "Echo5", "NoSuchEffect"};
    select(c.current);
    editor->jogEffect(c.step);
    EXPECT_EQ(currentName(), c.expected);
    // A forward jog leaves 2 here and a backward jog leaves 1.
    EXPECT_EQ(editor->pendingFocus, c.step == 1 ? 2 : 1);
    EXPECT_FALSE(TavirRegistry::registry().find("NoSuchEffect").has_value());
}

// Gamma is not a favourite: from there a forward step lands on the first favourite, Alpha1, and a
// backward step on the last, Zeta.
const JogCase kFavouriteCases[] = {
    {"Echo5", 1, "Zeta"},   {"Echo5", -1, "Alpha1"}, {"Zeta", 1, "Alpha1"},
    {"Alpha1", -1, "Zeta"}, {"Gamma", 1, "Alpha1"},  {"Gamma", -1, "Zeta"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FavouritesJog, ::testing::ValuesIn(kFavouriteCases));

class CollectionJog : public EditorTest, public ::testing::WithParamInterface<JogCase>
{
};

TEST_P(CollectionJog, StepsToTheNextMemberOfTheCollection)
{
    const JogCase c = GetParam();
    settings().setValue("collection", "Latest"); // Gamma and DeltaVerb
    openEditor();
    select(c.current);
    editor->jogEffect(c.step);
    EXPECT_EQ(currentName(), c.expected);
}

// Members are walked in registry category order, so Gamma (Consoles) precedes DeltaVerb (Reverb).
// From Zeta, after both, a forward step wraps to Gamma; from Alpha1, before both, a backward step
// wraps to DeltaVerb.
const JogCase kCollectionCases[] = {
    {"Alpha1", 1, "Gamma"},     {"Gamma", 1, "DeltaVerb"}, {"DeltaVerb", 1, "Gamma"},
    {"Gamma", -1, "DeltaVerb"}, {"Zeta", 1, "Gamma"},      {"Alpha1", -1, "DeltaVerb"},
};
INSTANTIATE_TEST_SUITE_P(Latest, CollectionJog, ::testing::ValuesIn(kCollectionCases));

// An empty favourites list does not leave the jog stuck: it falls back to the full alphabetical
// walk, so Alpha1 is followed by Beta2.
TEST_F(EditorTest, FavouritesCollectionWithoutFavouritesWalksEverything)
{
    settings().setValue("collection", "Favorites");
    openEditor();
    select("Alpha1");
    editor->jogEffect(1);
    EXPECT_EQ(currentName(), "Beta2");
}

TEST_F(EditorTest, UnknownCollectionWalksEverything)
{
    settings().setValue("collection", "NoSuchCollection");
    openEditor();
    select("Zeta");
    editor->jogEffect(1);
    EXPECT_EQ(currentName(), "Alpha1");
}

TEST_F(EditorTest, MonoLayoutSkipsStereoEffectsEvenWhenStereoIsAllowed)
{
    setMonoLayout();
    settings().setValue("collection", "All");
    // This setting widens the typeahead's results in mono, but the jog must ignore it.
    settings().setValue("stereoZezavarInMono", true);
    openEditor();
    select("Alpha1");
    editor->jogEffect(1); // Beta2 is stereo only
    EXPECT_EQ(currentName(), "Gamma");
    select("Echo5");
    editor->jogEffect(1); // KvaelTras is stereo only
    EXPECT_EQ(currentName(), "Zeta");
}

TEST_F(EditorTest, JogChangesNothingWhenNoOtherEffectQualifies)
{
    setMonoLayout();
    settings().setValue("collection", "Latest"); // DeltaVerb is stereo only
    openEditor();
    select("Gamma");
    // Cleared after the selection, so that a raised flag below could come only from the jog.
    processor->paramsChanged = false;
    processor->editorRefresh = false;
    editor->jogEffect(1);
    EXPECT_EQ(currentName(), "Gamma");
    EXPECT_FALSE(processor->paramsChanged.load());
    EXPECT_FALSE(processor->editorRefresh.load());
}

TEST_F(EditorTest, JogRepeatStepsOnlyForTheCurrentPress)
{
    settings().setValue("collection", "All");
    openEditor();
    select("Alpha1");
    auto& picker = *editor->picker;
    const auto press = picker.jogPressId;
    // The id matches the current press, so this repeat takes one step.
    picker.jogRepeat(1, press);
    EXPECT_EQ(currentName(), "Beta2");

    const auto event =
        juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                         0.0f, picker.jogNext.get(), picker.jogNext.get(), juce::Time::getCurrentTime(), {},
                         juce::Time::getCurrentTime(), 1, false);
    picker.jogNext->mouseUp(event);
    // The release moves the id on, which makes any repeat still waiting with the old id stale.
    EXPECT_EQ(picker.jogPressId, press + 1);
    picker.jogRepeat(1, press); // a release ended this chain
    EXPECT_EQ(currentName(), "Beta2");
}

TEST_F(EditorTest, JogButtonsStepOnReturnOnly)
{
    settings().setValue("collection", "All");
    openEditor();
    select("Gamma");
    auto& picker = *editor->picker;
    EXPECT_TRUE(picker.jogPrevious->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(currentName(), "Beta2");
    // Returning false tells JUCE that the key was not used, so it can be offered to other
    // components.
    EXPECT_FALSE(picker.jogNext->keyPressed(
        juce::KeyPress(juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ(currentName(), "Beta2");
}

TEST_F(EditorTest, SetCollectionStoresTheNameAndDisablesTheHeartForFavourites)
{
    openEditor();
    EXPECT_EQ(editor->currentCollection(), "Recommended");
    editor->setCollection("Favorites");
    EXPECT_EQ(settings().getValue("collection"), "Favorites");
    // The heart is switched off while the favourites themselves are the collection, and comes back
    // with another one.
    EXPECT_FALSE(editor->picker->heart->isEnabled());
    editor->setCollection("Basic");
    EXPECT_TRUE(editor->picker->heart->isEnabled());
}

TEST_F(EditorTest, RefreshTitlesThePickerAndItsJogButtons)
{
    openEditor();
    select("DeltaVerb");
    EXPECT_EQ(editor->picker->getTitle(), "DeltaVerb (Reverb)");
    EXPECT_EQ(editor->picker->jogPrevious->getTitle(), "Select Previous from DeltaVerb");
    EXPECT_EQ(editor->picker->jogNext->getTitle(), "Select Next from DeltaVerb");
    EXPECT_EQ(editor->picker->typeahead->getText(), "DeltaVerb");
}
} // namespace edtest

namespace edtest
{
TEST_F(EditorTest, PressingAJogStepsOnceAndReleaseEndsTheRepeat)
{
    settings().setValue("collection", "All");
    openEditor();
    select("Gamma");
    auto& jog = *editor->picker->jogNext;
    jog.mouseDown(mouseEvent(jog, {10.0f, 10.0f}));
    EXPECT_EQ(currentName(), "Filler00");
    // Read after mouseDown, so this is the id that the pending repeat of this press carries.
    const auto press = editor->picker->jogPressId;
    jog.mouseUp(mouseEvent(jog, {10.0f, 10.0f}));
    // The pending repeat of this press now finds a newer press id and does nothing.
    editor->picker->jogRepeat(1, press);
    EXPECT_EQ(currentName(), "Filler00");
}
} // namespace edtest
