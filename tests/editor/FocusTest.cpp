/*
 * Tests the editor's keyboard order, focus, accessibility, menus and colours. Tests on the plain
 * fixture call the editor without a window, while those on OnScreen put it on the desktop and pump
 * the message loop, because real keyboard focus and open menus depend on both. Where a test cannot
 * go on without the focus, it skips itself if the display gives none. Settings a test stores
 * before opening the editor act as those of an earlier session.
 */
#include "EditorTestSupport.h"

namespace edtest
{
namespace
{
// Puts the editor in a real window. The window is taken off the desktop before the base class
// destroys the editor.
class OnScreen : public EditorTest
{
protected:
    // Returns as soon as some component has the focus, or after about two seconds (101 pumps of 20
    // ms) without one. That is not reported as a failure, so tests that need the focus must check
    // with focusOn.
    void show()
    {
        openEditor();
        editor->setVisible(true);
        editor->addToDesktop(0);
        editor->toFront(true);
        pump();
        // The window is mapped and focused by the display server in its own time.
        for (int i = 0; i < 100 && focused() == nullptr; ++i)
        {
            editor->picker->grabKeyboardFocus();
            pump();
        }
    }
    // Runs the message loop for 20 ms, so that posted messages and window events get handled.
    void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil(20); }
    void TearDown() override
    {
        // A test may have closed the editor itself, so it can be null here.
        if (editor) editor->removeFromDesktop();
        EditorTest::TearDown();
    }
    juce::Component* focused() const { return juce::Component::getCurrentlyFocusedComponent(); }
    // Gives the component the focus, waiting for the display server when it lags.
    bool focusOn(juce::Component& c)
    {
        // Pumps only while the focus has not arrived. If the component takes it at once, no
        // message is handled before the return, which the scroll bar test relies on. After 100
        // tries the result is false.
        for (int i = 0; i < 100 && focused() != &c; ++i)
        {
            c.grabKeyboardFocus();
            if (focused() != &c) pump();
        }
        return focused() == &c;
    }
};
} // namespace

TEST_F(EditorTest, TraversalFollowsTheFixedOrderAndSkipsUnusedKnobs)
{
    openEditor();
    select("Alpha1"); // three parameters
    TQOmnivarAudioProcessorEditor::FxFocusTrav trav(editor.get());
    auto& p = *editor->picker;
    std::vector<juce::Component*> forward;
    // The walk ends when the traverser returns null, so a traverser that wrapped round by itself
    // would never leave this loop.
    for (juce::Component* c = editor->picker.get(); c != nullptr; c = trav.getNextComponent(c))
        forward.push_back(c);
    // Five controls of the picker, the three knobs Alpha1 uses, and six others: 14 stops in all.
    const std::vector<juce::Component*> expected{
        editor->picker.get(),        p.hamburger.get(),         p.heart.get(),
        p.jogPrevious.get(),         p.jogNext.get(),           editor->knobs[0].get(),
        editor->knobs[1].get(),      editor->knobs[2].get(),    editor->docHeader.get(),
        editor->documentation.get(), editor->settingsCog.get(), editor->inLevelKnob.get(),
        editor->outLevelKnob.get(),  editor->bypassButton.get()};
    EXPECT_EQ(forward, expected);

    std::vector<juce::Component*> backward;
    // Each component goes to the front, so the backward walk can be compared with the same list.
    for (juce::Component* c = editor->bypassButton.get(); c != nullptr; c = trav.getPreviousComponent(c))
        backward.insert(backward.begin(), c);
    EXPECT_EQ(backward, expected);

    EXPECT_EQ(trav.getDefaultComponent(editor.get()), editor->picker.get());
    // The full list counts unused knobs as well: 5 + 10 + 6 = 21.
    EXPECT_EQ(trav.getAllComponents(editor.get()).size(), 21u);
    // Value displays and the search field are not part of the order, so there is no next component
    // from them.
    EXPECT_EQ(trav.getNextComponent(editor->displays[0].get()), nullptr);
    EXPECT_EQ(trav.getNextComponent(editor->picker->typeahead.get()), nullptr);
    // A step of 2 gives null although there are components that far ahead.
    EXPECT_EQ(trav.step(editor->picker.get(), 2), nullptr);
}

TEST_F(EditorTest, TraversalSkipsHiddenDocumentation)
{
    settings().setValue("isDocDisplayed", false);
    openEditor();
    select("Beta2");
    TQOmnivarAudioProcessorEditor::FxFocusTrav trav(editor.get());
    // With all ten knobs in use, knobs[9] is the last. Both the header and the documentation are
    // left out after it, in either direction.
    EXPECT_EQ(trav.getNextComponent(editor->knobs[9].get()), editor->settingsCog.get());
    EXPECT_EQ(trav.getPreviousComponent(editor->settingsCog.get()), editor->knobs[9].get());
}

TEST_F(OnScreen, TabWrapsFromTheLastControlToTheFirstAndBack)
{
    show();
    if (!focusOn(*editor->bypassButton)) GTEST_SKIP() << "the display gives no keyboard focus";
    // The traverser gives null after the bypass button, as the order test shows; the wrap is added
    // on top of it when the focus is moved.
    editor->bypassButton->moveKeyboardFocusToSibling(true);
    EXPECT_EQ(focused(), editor->picker.get());
    editor->picker->moveKeyboardFocusToSibling(false);
    EXPECT_EQ(focused(), editor->bypassButton.get());
}

TEST_F(OnScreen, FocusReturnsToTheJogThatWasUsed)
{
    settings().setValue("collection", "All");
    show();
    if (!focusOn(*editor->picker->jogNext)) GTEST_SKIP() << "the display gives no keyboard focus";
    select("Alpha1");
    EXPECT_TRUE(editor->picker->jogNext->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    // The focus is checked after idle, once the editor has taken in the new effect.
    editor->idle();
    EXPECT_EQ(currentName(), "Beta2");
    EXPECT_EQ(focused(), editor->picker->jogNext.get());
    // Called directly, without the button, and the focus still goes to the control for that
    // direction.
    editor->jogEffect(-1);
    editor->idle();
    EXPECT_EQ(focused(), editor->picker->jogPrevious.get());
}

TEST_F(OnScreen, WithoutPendingFocusTheLastKnobOrThePickerGetsIt)
{
    show();
    if (!focusOn(*editor->picker)) GTEST_SKIP() << "the display gives no keyboard focus";
    // Beta2 uses knobs[9], so the focus lands there. Alpha1 leaves that knob unused, and the
    // picker gets the focus, not knobs[2].
    select("Beta2"); // ten parameters
    EXPECT_EQ(focused(), editor->knobs[9].get());
    select("Alpha1");
    EXPECT_EQ(focused(), editor->picker.get());
}

TEST_F(OnScreen, InactiveKnobHasNoAccessibilityHandler)
{
    // The window is needed: the framework gives no accessibility handler to a component that is
    // not on the desktop.
    show();
    select("Alpha1");
    // Alpha1 has three parameters, so knobs[2] is the last active knob and knobs[3] the first
    // unused one.
    EXPECT_NE(editor->knobs[2]->getAccessibilityHandler(), nullptr);
    EXPECT_EQ(editor->knobs[3]->getAccessibilityHandler(), nullptr);
    auto* handler = editor->picker->getAccessibilityHandler();
    // Stops the test here, since the next line uses the pointer.
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getTitle(), "Alpha1 (Ambience)");
    EXPECT_EQ(editor->docHeader->getAccessibilityHandler()->getTitle(), "A first ambience.");
    EXPECT_EQ(editor->settingsCog->getTitle(), "Settings");
    EXPECT_EQ(editor->bypassButton->getTitle(), "Bypass");
    EXPECT_EQ(editor->documentation->getTitle(), "Documentation");
}

TEST_F(EditorTest, F7TogglesTheAccessibleDocumentation)
{
    openEditor();
    EXPECT_TRUE(editor->documentation->isReadOnly());
    // The key toggles the state yet reports itself as not handled, so it can travel on. Modifiers
    // make no difference, as the Ctrl and Shift variants show.
    EXPECT_FALSE(editor->keyPressed(juce::KeyPress(juce::KeyPress::F7Key)));
    EXPECT_FALSE(editor->documentation->isReadOnly());
    EXPECT_EQ(settings().getValue("editorIsReadOnly"), "0");
    EXPECT_FALSE(
        editor->keyPressed(juce::KeyPress(juce::KeyPress::F7Key, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE(editor->documentation->isReadOnly());
    EXPECT_EQ(settings().getValue("editorIsReadOnly"), "1");
    EXPECT_FALSE(editor->keyPressed(juce::KeyPress('x')));
    EXPECT_TRUE(editor->documentation->isReadOnly());

    // The stored state is what the next window opens with.
    editor->keyPressed(juce::KeyPress(juce::KeyPress::F7Key, juce::ModifierKeys::shiftModifier, 0));
    // The state went from read-only to editable, back, and with Shift+F7 to editable again, so the
    // new editor must open editable.
    closeEditor();
    openEditor();
    EXPECT_FALSE(editor->documentation->isReadOnly());
}

TEST_F(EditorTest, BypassButtonFollowsAndSetsTheParameter)
{
    openEditor();
    GestureCounter gestures(*processor->bypassParam);
    // Sets the value without a gesture, so only the change counter moves.
    processor->bypassParam->setValueNotifyingHost(1.0f); // as host automation would
    editor->idle();
    EXPECT_TRUE(editor->bypassButton->getToggleState());
    // Updating the button from the parameter must not write back to it; otherwise the host would
    // see a gesture nobody made.
    EXPECT_EQ(gestures.begins, 0);
    EXPECT_EQ(gestures.changes, 1);

    // A press by the user is wrapped in one begin and one end, and the idle call that follows adds
    // no second gesture.
    EXPECT_TRUE(editor->bypassButton->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_FALSE(processor->bypassParam->get());
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);
    editor->idle();
    EXPECT_FALSE(editor->bypassButton->getToggleState());
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_FALSE(editor->bypassButton->keyPressed(juce::KeyPress(' ')));
}

TEST_F(OnScreen, ReturnAndShiftF10OpenTheMenus)
{
    show();
    const juce::KeyPress keys[] = {
        juce::KeyPress(juce::KeyPress::returnKey),
        juce::KeyPress(juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0)};
    juce::Component* const owners[] = {editor->picker.get(), editor->picker->hamburger.get(),
                                       editor->settingsCog.get()};
    for (auto* owner : owners)
        for (const auto& key : keys)
        {
            EXPECT_TRUE(owner->keyPressed(key)) << owner->getName();
            // The first pump lets the menu appear, the second lets its dismissal finish before the
            // next key.
            pump();
            EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus()) << owner->getName();
            pump();
        }
    for (auto* owner : owners)
    {
        // A plain letter and F10 without Shift are left unhandled. The last check, after a pump,
        // confirms that they opened no menu either.
        EXPECT_FALSE(owner->keyPressed(juce::KeyPress('a')));
        EXPECT_FALSE(owner->keyPressed(juce::KeyPress(juce::KeyPress::F10Key)));
    }
    pump();
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F(OnScreen, ScrollingTheSearchListKeepsTheSearchOpen)
{
    settings().setValue("collection", "All");
    show();
    auto& picker = *editor->picker;
    picker.openTypeahead();
    // The text is set without a notification, so the list is refreshed by hand. Empty text with
    // the collection "All" lists enough effects, thanks to the fillers, for the scroll bar to
    // show.
    picker.typeahead->setText("", false);
    picker.updateTypeahead();
    if (!focusOn(*picker.typeahead)) GTEST_SKIP() << "the display gives no keyboard focus";
    auto& bar = picker.typeaheadList->getVerticalScrollBar();
    ASSERT_TRUE(bar.isShowing());
    auto* peer = editor->getPeer();
    // The window expects positions relative to the editor, so the bar's centre is converted first.
    const auto at = editor->getLocalPoint(&bar, bar.getLocalBounds().getCentre()).toFloat();
    const auto time = juce::Time::getCurrentTime().toMilliseconds();
    // A click moves the focus at once; nothing is pumped between the focus and the click.
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at,
                           juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, time);
    EXPECT_EQ(focused(), picker.typeahead.get());
    // The release comes 10 ms later with no button held; the search field must keep the focus
    // through press and release.
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(), 0.0f,
                           0.0f, time + 10);
    EXPECT_EQ(focused(), picker.typeahead.get());
}

TEST_F(OnScreen, ClosingTheWindowDismissesItsMenu)
{
    show();
    editor->showEffectMenu(false);
    pump();
    // The menu is still open when its window goes away. The final check returns false only if
    // closing the editor has already dismissed it.
    editor->removeFromDesktop();
    closeEditor();
    pump();
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
}

// Colours are 32-bit ARGB values, with the opaque alpha 0xFF in the top byte.
struct PaletteCase
{
    int strategy;
    juce::uint32 picker;
    juce::uint32 typeaheadText;
    juce::uint32 valueBackground;
};

class Palettes : public EditorTest, public ::testing::WithParamInterface<PaletteCase>
{
};

TEST_P(Palettes, StrategyRecoloursTheChildrenThatKeepTheirOwnColours)
{
    const auto c = GetParam();
    openEditor();
    // The search field is open before the switch, so the test sees whether colours set on existing
    // children are renewed.
    editor->picker->openTypeahead();
    editor->setColorStrategy(c.strategy, true);
    EXPECT_EQ(settings().getIntValue("colorStrategy"), c.strategy);
    EXPECT_EQ(editor->lookAndFeel->findColour(TQLookAndFeel::pickerBackgroundColourId).getARGB(), c.picker);
    EXPECT_EQ(editor->picker->typeahead->findColour(juce::TextEditor::textColourId).getARGB(),
              c.typeaheadText);
    EXPECT_EQ(editor->displays[4]->valueEditor->findColour(juce::TextEditor::backgroundColourId).getARGB(),
              c.valueBackground);
    EXPECT_EQ(editor->picker->typeaheadList->findColour(juce::ListBox::backgroundColourId),
              editor->lookAndFeel->findColour(TQLookAndFeel::typeaheadListBackgroundColourId));
    // A change of the system setting keeps a fixed choice.
    editor->darkModeSettingChanged();
    EXPECT_EQ(editor->lookAndFeel->findColour(TQLookAndFeel::pickerBackgroundColourId).getARGB(), c.picker);
}

// Strategy 2 is the dark one, with a black picker and white text; strategy 3 is its light
// counterpart.
INSTANTIATE_TEST_SUITE_P(Strategies, Palettes,
                         ::testing::Values(PaletteCase{2, 0xFF000000, 0xFFFFFFFF, 0xFF0A0A0F},
                                           PaletteCase{3, 0xFFFFFFFF, 0xFF000000, 0xFFF5F5F0}));

TEST_F(EditorTest, UnknownStrategyIsKeptButLeavesThePalette)
{
    settings().setValue("colorStrategy", 3);
    openEditor();
    // The unknown number is kept and stored, but the white picker of strategy 3 stays.
    editor->setColorStrategy(7, true);
    EXPECT_EQ(editor->colorStrategy, 7);
    EXPECT_EQ(settings().getIntValue("colorStrategy"), 7);
    EXPECT_EQ(editor->lookAndFeel->findColour(TQLookAndFeel::pickerBackgroundColourId).getARGB(),
              0xFFFFFFFFu);
}

TEST_F(EditorTest, EffectMenuKeepsTheFrameworkColoursAndContextMenusFollowThePalette)
{
    settings().setValue("colorStrategy", 3);
    openEditor();
    // A fresh framework object supplies the default colours to compare with, so the test does not
    // depend on fixed values for them.
    juce::LookAndFeel_V4 reference;
    EXPECT_EQ(editor->popupLookAndFeel->findColour(juce::PopupMenu::backgroundColourId),
              reference.findColour(juce::PopupMenu::backgroundColourId));
    EXPECT_EQ(editor->lookAndFeel->findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFFF5F5F0u);
    EXPECT_FLOAT_EQ(editor->lookAndFeel->getPopupMenuFont().getHeight(), 16.0f);

    juce::Image image(juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g(image);
        editor->lookAndFeel->drawPopupMenuBackgroundWithOptions(g, 40, 30, juce::PopupMenu::Options());
    }
    // The centre must be plain background. At the edge, black at 60 % leaves 245 * 0.4 = 98 of
    // 255, about 0.38, which is below the limit of 0.5.
    EXPECT_EQ(image.getPixelAt(20, 15).getARGB(), 0xFFF5F5F0u);
    // The outline is the text colour (black) at 60 % over the background.
    EXPECT_LT(image.getPixelAt(0, 15).getBrightness(), 0.5f);
}

TEST_F(EditorTest, MenuItemIconStandsAfterTheText)
{
    openEditor();
    juce::Image image(juce::Image::ARGB, 300, 24, true);
    {
        juce::Graphics g(image);
        // On black, whatever is bright must come from the text or the icon.
        g.fillAll(juce::Colours::black);
        editor->popupLookAndFeel->drawPopupMenuItem(g, {0, 0, 300, 24}, false, true, false, false, false,
                                                    "Ab", {}, editor->monoIcon.get(), nullptr);
    }
    // Nothing is drawn far right of the short text; the ring lies just after it.
    int lastLit = 0;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 24; ++y)
            if (image.getPixelAt(x, y).getBrightness() > 0.3f) lastLit = juce::jmax(lastLit, x);
    // Beyond column 30 the ring must have been drawn; below 60 it stands by the text and not at
    // the right edge of the 300 pixel row.
    EXPECT_GT(lastLit, 30);
    EXPECT_LT(lastLit, 60);
}
} // namespace edtest

namespace edtest
{
TEST_F(EditorTest, FollowingTheSystemUsesTheDesktopsDarkMode)
{
    settings().setValue("colorStrategy", 2);
    openEditor();
    // Starts from the fixed dark strategy, so following the system needs a real switch.
    editor->setColorStrategy(1, false);
    // The expected colour comes from the same query, so the test holds on a dark and on a light
    // desktop.
    const bool dark = juce::Desktop::getInstance().isDarkModeActive();
    EXPECT_EQ(editor->lookAndFeel->findColour(TQLookAndFeel::backgroundColourId).getARGB(),
              dark ? 0xFF323237u : 0xFFCDCDC8u);
    // The documentation keeps a text colour of its own, which has to be renewed with the palette.
    EXPECT_EQ(editor->documentation->findColour(juce::TextEditor::textColourId),
              editor->findColour(TQLookAndFeel::documentationTextColourId));
}
} // namespace edtest
