#include "EditorTestSupport.h"

namespace edtest
{
namespace
{
struct DragCase
{
    float start;
    float dy; // upward pixels
    bool shift;
    float expected;
};

class KnobDrag : public EditorTest, public ::testing::WithParamInterface<DragCase>
{
};

const juce::ModifierKeys kShift(juce::ModifierKeys::shiftModifier);
} // namespace

TEST_P(KnobDrag, VerticalMovementChangesTheValueInOneGesture)
{
    const auto c = GetParam();
    openEditor();
    select("Alpha1");
    auto& knob = *editor->knobs[1];
    auto* parameter = processor->fxParams[1];
    parameter->setValueNotifyingHost(c.start);
    GestureCounter gestures(*parameter);
    const juce::ModifierKeys mods = c.shift ? kShift : juce::ModifierKeys();
    knob.mouseDown(mouseEvent(knob, {20.0f, 200.0f}, mods));
    knob.mouseDrag(mouseEvent(knob, {20.0f, 200.0f - c.dy * 0.5f}, mods));
    knob.mouseDrag(mouseEvent(knob, {20.0f, 200.0f - c.dy}, mods));
    knob.mouseUp(mouseEvent(knob, {20.0f, 200.0f - c.dy}, mods));
    EXPECT_NEAR(parameter->get(), c.expected, 1e-5);
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnobDrag,
    ::testing::Values(DragCase{0.0f, 100.0f, false, 1.0f}, DragCase{0.5f, 10.0f, true, 0.51f},
                      DragCase{0.5f, 100.0f, true, 0.6f}, DragCase{0.5f, -30.0f, false, 0.2f},
                      DragCase{0.9f, 50.0f, false, 1.0f}, DragCase{0.1f, -50.0f, false, 0.0f}));

struct WheelCase
{
    float deltaY;
    bool reversed;
    bool shift;
    float expected; // from 0.5
};

class KnobWheel : public EditorTest, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P(KnobWheel, WheelStepsAreGesturesOfTheirOwn)
{
    const auto c = GetParam();
    openEditor();
    select("Alpha1");
    auto* parameter = processor->fxParams[1];
    parameter->setValueNotifyingHost(0.5f);
    GestureCounter gestures(*parameter);
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = c.deltaY;
    wheel.isReversed = c.reversed;
    auto& knob = *editor->knobs[1];
    knob.mouseWheelMove(mouseEvent(knob, {}, c.shift ? kShift : juce::ModifierKeys()), wheel);
    EXPECT_NEAR(parameter->get(), c.expected, 1e-6);
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);

    // Over the value display the wheel turns the same knob.
    parameter->setValueNotifyingHost(0.5f);
    auto& display = *editor->displays[1];
    display.mouseWheelMove(mouseEvent(display, {}, c.shift ? kShift : juce::ModifierKeys()), wheel);
    EXPECT_NEAR(parameter->get(), c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobWheel,
                         ::testing::Values(WheelCase{0.1f, false, false, 0.51f},
                                           WheelCase{0.1f, false, true, 0.501f},
                                           WheelCase{0.1f, true, false, 0.49f},
                                           WheelCase{-0.2f, false, false, 0.48f},
                                           WheelCase{9.0f, false, false, 1.0f}));

struct KeyCase
{
    int key;
    bool shift;
    float expected; // from 0.5; the parameter's default is 1.0
};

class KnobKeys : public EditorTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KnobKeys, KeysSetTheValueWithoutGestures)
{
    const auto c = GetParam();
    openEditor();
    select("Alpha1");
    auto* parameter = processor->fxParams[1]; // "Mix", default 1.0
    parameter->setValueNotifyingHost(0.5f);
    GestureCounter gestures(*parameter);
    EXPECT_TRUE(
        editor->knobs[1]->keyPressed(juce::KeyPress(c.key, c.shift ? kShift : juce::ModifierKeys(), 0)));
    EXPECT_NEAR(parameter->get(), c.expected, 1e-6);
    EXPECT_EQ(gestures.begins, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobKeys,
                         ::testing::Values(KeyCase{juce::KeyPress::endKey, false, 0.0f},
                                           KeyCase{juce::KeyPress::homeKey, false, 1.0f},
                                           KeyCase{juce::KeyPress::upKey, false, 0.55f},
                                           KeyCase{juce::KeyPress::upKey, true, 0.51f},
                                           KeyCase{juce::KeyPress::downKey, false, 0.45f},
                                           KeyCase{juce::KeyPress::downKey, true, 0.49f},
                                           KeyCase{juce::KeyPress::deleteKey, false, 1.0f}));

TEST_F(EditorTest, KeysClampAndOtherKeysPassOn)
{
    openEditor();
    select("Alpha1");
    auto* parameter = processor->fxParams[0];
    parameter->setValueNotifyingHost(0.98f);
    auto& knob = *editor->knobs[0];
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FLOAT_EQ(parameter->get(), 1.0f);
    EXPECT_FALSE(knob.keyPressed(juce::KeyPress('a')));
    EXPECT_FALSE(knob.keyPressed(juce::KeyPress(juce::KeyPress::F10Key)));
    // Shift+F10 on a level knob does nothing but is still consumed.
    EXPECT_TRUE(editor->inLevelKnob->keyPressed(juce::KeyPress(juce::KeyPress::F10Key, kShift, 0)));
}

TEST_F(EditorTest, DoubleClickRestoresTheEffectDefault)
{
    openEditor();
    select("Alpha1");
    auto* parameter = processor->fxParams[0]; // "Gain", default 0.5
    parameter->setValueNotifyingHost(0.9f);
    editor->knobs[0]->mouseDoubleClick(mouseEvent(*editor->knobs[0], {}));
    EXPECT_FLOAT_EQ(parameter->get(), 0.5f);
}

TEST_F(EditorTest, KnobsFollowTheEffectsParameters)
{
    openEditor();
    select("Alpha1");
    for (int i = 0; i < 10; ++i)
    {
        auto& knob = *editor->knobs[static_cast<std::size_t>(i)];
        EXPECT_EQ(knob.isAccessible(), i < 3) << i;
        EXPECT_EQ(knob.getWantsKeyboardFocus(), i < 3) << i;
    }
    EXPECT_EQ(editor->knobs[2]->getTitle(), "Mode");
    EXPECT_EQ(editor->displays[2]->valueEditor->getTitle(), "Edit Mode");
    select("Beta2");
    EXPECT_TRUE(editor->knobs[9]->isAccessible());
    EXPECT_EQ(editor->knobs[9]->getTitle(), "P9");
    select("Gamma");
    EXPECT_FALSE(editor->knobs[0]->isAccessible());
    EXPECT_FALSE(editor->displays[0]->isActive());
    EXPECT_TRUE(editor->inLevelKnob->isAccessible());
    EXPECT_EQ(editor->inLevelKnob->label, "in");
    EXPECT_EQ(editor->outLevelKnob->label, "out");
}

TEST_F(EditorTest, KnobPresentsItselfAsASlider)
{
    openEditor();
    select("Alpha1");
    auto& knob = *editor->knobs[0];
    const auto handler = knob.createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_EQ(handler->getTitle(), "Gain");
    auto* value = handler->getValueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->isReadOnly());
    EXPECT_EQ(value->getRange().getMinimumValue(), 0.0);
    EXPECT_EQ(value->getRange().getMaximumValue(), 1.0);
    EXPECT_EQ(value->getRange().getInterval(), 0.01);

    value->setValue(0.37);
    EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 0.37f);
    EXPECT_DOUBLE_EQ(value->getCurrentValue(), static_cast<double>(0.37f));
    // The effect's own text for 0.37: 0.37 * 2 - 1 = -0.26 dB.
    EXPECT_EQ(value->getCurrentValueAsString().trim(), "-0.2600 dB");

    value->setValue(std::nan(""));
    EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 0.37f);
    value->setValue(4.0);
    EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 1.0f);
    value->setValueAsString("0.1");
    EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 1.0f);
}

TEST_F(EditorTest, LevelKnobsShowTheLevelText)
{
    openEditor();
    EXPECT_EQ(editor->inLevelKnob->parameter->getCurrentValueAsText(), "0.00 dB");
    const auto handler = editor->outLevelKnob->createAccessibilityHandler();
    EXPECT_EQ(handler->getTitle(), "Output Level");
}

struct EntryCase
{
    const char* typed;
    float expected; // from 0.9; "Gain" maps typed x to (x + 1) / 2, default 0.5
};

class ValueEntry : public EditorTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(ValueEntry, ReturnConvertsTheTypedText)
{
    const auto c = GetParam();
    openEditor();
    select("Alpha1");
    auto* parameter = processor->fxParams[0];
    parameter->setValueNotifyingHost(0.9f);
    auto& display = *editor->displays[0];
    display.beginTextEntry();
    ASSERT_TRUE(display.valueEditor->isVisible());
    display.valueEditor->setText(c.typed, false);
    display.textEditorReturnKeyPressed(*display.valueEditor);
    EXPECT_NEAR(parameter->get(), c.expected, 1e-6);
    EXPECT_FALSE(display.valueEditor->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueEntry,
                         ::testing::Values(EntryCase{"0.5", 0.75f}, EntryCase{"  -1  ", 0.0f},
                                           EntryCase{"", 0.5f}, EntryCase{"   ", 0.5f},
                                           EntryCase{"abc", 0.9f},
                                           // Converted values outside the range are clamped.
                                           EntryCase{"5", 1.0f}, EntryCase{"-7", 0.0f}));

TEST_F(EditorTest, ValueEntryOffersTheTrimmedTextAndEscapeChangesNothing)
{
    openEditor();
    select("Alpha1");
    auto& display = *editor->displays[0];
    display.beginTextEntry();
    EXPECT_EQ(display.valueEditor->getText(), "0.0000 dB");
    display.valueEditor->setText("0.9", false);
    display.textEditorEscapeKeyPressed(*display.valueEditor);
    EXPECT_FALSE(display.valueEditor->isVisible());
    EXPECT_FLOAT_EQ(processor->fxParams[0]->get(), 0.5f);
}

TEST_F(EditorTest, EntryOpensOnlyForTextTheEffectCanConvert)
{
    openEditor();
    select("Alpha1");
    auto& mode = *editor->displays[2]; // a mode parameter takes no typed text
    mode.mouseDown(mouseEvent(mode, {10.0f, 10.0f}));
    EXPECT_FALSE(mode.valueEditor->isVisible());
    auto& unused = *editor->displays[5];
    unused.mouseDown(mouseEvent(unused, {10.0f, 10.0f}));
    EXPECT_FALSE(unused.valueEditor->isVisible());
    auto& gain = *editor->displays[0];
    gain.mouseDown(mouseEvent(gain, {10.0f, 10.0f}));
    EXPECT_TRUE(gain.valueEditor->isVisible());
    EXPECT_EQ(gain.valueEditor->getBounds(), juce::Rectangle<int>(1, 13, 172, 26));
}

TEST_F(EditorTest, ShiftF10OnAKnobOpensItsValueEntry)
{
    openEditor();
    select("Alpha1");
    EXPECT_TRUE(editor->knobs[1]->keyPressed(juce::KeyPress(juce::KeyPress::F10Key, kShift, 0)));
    EXPECT_TRUE(editor->displays[1]->valueEditor->isVisible());
    EXPECT_FALSE(editor->displays[0]->valueEditor->isVisible());
}

TEST_F(EditorTest, KnobArcSpansTheOpenCircle)
{
    const auto arc = ParamKnob::makeKnobArc({0.0f, 0.0f, 32.0f, 32.0f}, 0.0f, 1.0f);
    const auto bounds = arc.getBounds();
    // The arc runs from -144 to +144 degrees: open at the bottom, through the top.
    EXPECT_NEAR(bounds.getY(), 0.0f, 0.01f);
    EXPECT_NEAR(bounds.getBottom(), 16.0f + 16.0f * std::cos(0.2f * juce::MathConstants<float>::pi), 0.05f);
    EXPECT_NEAR(bounds.getX(), 0.0f, 0.01f);
    const auto half = ParamKnob::makeKnobArc({0.0f, 0.0f, 32.0f, 32.0f}, 0.0f, 0.5f).getBounds();
    EXPECT_NEAR(half.getRight(), 16.0f, 0.01f);
}
} // namespace edtest

namespace edtest
{
TEST_F(EditorTest, UnusedKnobAndNameUnderTheSearchAreNotPainted)
{
    openEditor();
    select("Alpha1");
    const auto unused = editor->knobs[5]->createComponentSnapshot(editor->knobs[5]->getLocalBounds());
    const auto used = editor->knobs[0]->createComponentSnapshot(editor->knobs[0]->getLocalBounds());
    int unusedPixels = 0, usedPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            unusedPixels += unused.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
            usedPixels += used.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        }
    EXPECT_EQ(unusedPixels, 0);
    EXPECT_GT(usedPixels, 400);

    // With the search open the name is not drawn, but its click area is still laid out.
    auto& picker = *editor->picker;
    picker.openTypeahead();
    picker.typeahead->setVisible(false);
    const auto withName = picker.createComponentSnapshot(picker.getLocalBounds());
    picker.typeahead->setVisible(true);
    picker.nameArea = {};
    juce::Image withoutName(juce::Image::ARGB, picker.getWidth(), picker.getHeight(), true);
    {
        juce::Graphics g(withoutName);
        picker.paint(g);
    }
    EXPECT_FALSE(picker.nameArea.isEmpty());
    const auto centre = picker.nameArea.getCentre().toInt();
    int differing = 0;
    for (int x = static_cast<int>(picker.nameArea.getX()); x < picker.nameArea.getRight(); ++x)
        differing += withName.getPixelAt(x, centre.y) != withoutName.getPixelAt(x, centre.y) ? 1 : 0;
    EXPECT_GT(differing, 5);
}
} // namespace edtest
