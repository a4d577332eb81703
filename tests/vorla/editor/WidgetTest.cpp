/*
 * Drives the editor's controls with simulated gestures and checks the text they show, the
 * parameters they write and the flags they set. Tests that need a processor build their own, so no
 * setting carries over to the next test. A gesture runs press, dragTo, release, each dragTo
 * counting from the point before it. JUCE's triggerClick only posts its click, so pump() has to
 * run before the result is read.
 */
#include "EditorTestSupport.h"

#include <set>

namespace vorla::test
{
namespace
{

struct FormatCase
{
    int format;
    double x;
    const char* text;
};

class KnobFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(KnobFormatTest, FormatsTheValue)
{
    const auto c = GetParam();
    EXPECT_EQ(Rotary::formatValue(c.format, c.x, 0), juce::String(c.text));
}

INSTANTIATE_TEST_SUITE_P(Table, KnobFormatTest,
                         ::testing::Values(FormatCase{0, 999.6, "1000 Hz"}, FormatCase{0, 1000.0, "1.0 kHz"},
                                           FormatCase{1, 999.6, "999 Hz"}, FormatCase{1, 20000.0, "Off"},
                                           FormatCase{2, 20.0, "Off"}, FormatCase{2, 21.0, "21 Hz"},
                                           FormatCase{2, 20000.0, "20.0 kHz"}, FormatCase{3, 0.0, "-Inf"},
                                           FormatCase{3, 0.5, "-6.0 dB"}, FormatCase{5, 2.5, "2.5 Hz"},
                                           FormatCase{6, 0.125, "13 %"}, FormatCase{6, -0.125, "-13 %"},
                                           FormatCase{7, 0.0, "0.01 ms"}, FormatCase{7, 0.5, "100 ms"},
                                           FormatCase{8, 0.1, "1.0 s"}, FormatCase{8, 0.09, "909 ms"},
                                           FormatCase{13, 0.5, "2.0 ms"}));

// For format 14 the third argument picks the wording: the value 1.0 reads 24 dB for 10, Mid for 31
// and nothing for 0 to 9.
TEST(KnobSlopeLabelTest, FollowsTheFilterType)
{
    EXPECT_EQ(Rotary::formatValue(14, 1.0, 10), "24 dB");
    EXPECT_EQ(Rotary::formatValue(14, 2.0, 11), "");
    EXPECT_EQ(Rotary::formatValue(14, 0.0, 12), "Off");
    EXPECT_EQ(Rotary::formatValue(14, 3.0, 19), "8x");
    EXPECT_EQ(Rotary::formatValue(14, 3.0, 20), "Plate");
    EXPECT_EQ(Rotary::formatValue(14, 1.0, 31), "Mid");
    for (int t = 0; t <= 9; ++t) EXPECT_EQ(Rotary::formatValue(14, 1.0, t), "") << t;
}

TEST(KnobTest, DragWheelAndDoubleClick)
{
    VORLAAudioProcessor processor;
    Rotary knob(processor, "fmorph", "Morph", 6, false, juce::Colour(COLOR_ACTIVE), 0);
    auto* prm = findParam(processor, "fmorph");
    prm->setValueNotifyingHost(0.0f);
    knob.press({0, 0});
    knob.dragTo({0, -100}, false);
    EXPECT_NEAR(prm->getValue(), 0.25f, 1e-6f);
    EXPECT_EQ(knob.labelText(), "25 %");
    // The first 100 pixels gave 0.25; with the second argument true the next 100 count a tenth and
    // add 0.025.
    knob.dragTo({0, -200}, true);
    EXPECT_NEAR(prm->getValue(), 0.275f, 1e-6f);
    // Past the end the value waits at the end until the drag has come back.
    knob.dragTo({0, -700}, false);
    EXPECT_FLOAT_EQ(prm->getValue(), 1.0f);
    // The drag stood at 0.275 + 500 / 400 = 1.525, and 100 pixels back leave 1.275, still past the
    // end. A total clamped at 1 would give 0.75 here.
    knob.dragTo({0, -600}, false);
    EXPECT_FLOAT_EQ(prm->getValue(), 1.0f);
    knob.release();
    EXPECT_EQ(knob.labelText(), "Morph");

    Rotary slope(processor, "fslope", "Slope", 14, false, juce::Colour(COLOR_ACTIVE), 0);
    setParam(processor, "fslope", 0.0f);
    slope.wheel(1.0f, false);
    EXPECT_EQ(static_cast<int>(rawParam(processor, "fslope")), 1);
}

TEST(KnobTest, PressingTheResonanceKnobShowsTheResonancePattern)
{
    VORLAAudioProcessor processor;
    Rotary res(processor, "res", "Res", 6, false, juce::Colour(COLOR_ACTIVE), 2);
    res.press({0, 0});
    res.release();
    pump();
    EXPECT_TRUE(processor.resonanceView.load());
    EXPECT_EQ(processor.viewPattern.load(), processor.getCurrentResPattern());
}

TEST(TextDialTest, EightHundredPixelsSpanTheRangeAndTheTextTruncates)
{
    VORLAAudioProcessor processor;
    TextDial dial(processor, "mix", "Mix", "", 0, 12.0f, juce::Colour(COLOR_NEUTRAL));
    auto* prm = findParam(processor, "mix");
    prm->setValueNotifyingHost(0.0f);
    dial.press({0, 0});
    // Right and up both raise the value: 400 + 400 pixels make the 800 that span the range.
    dial.dragTo({400, -400}, false);
    EXPECT_FLOAT_EQ(prm->getValue(), 1.0f);
    dial.release();
    TextDial morph(processor, "fmorph", "Morph", "", 0, 12.0f, juce::Colour(COLOR_NEUTRAL));
    setParam(processor, "fmorph", 0.999f);
    // 99.9 is cut to 99, so 100% cannot show before the end.
    EXPECT_EQ(morph.valueText(), "99%");
}

TEST(MeterTest, ScaleAndGainText)
{
    EXPECT_DOUBLE_EQ(Meter::scale(0.0), 0.0);
    EXPECT_NEAR(Meter::scale(1.0), 0.75, 1e-12);
    EXPECT_NEAR(Meter::scale(10.0), 1.0, 1e-12);
    // Gain 2.0 is 6.02 dB and shows no decimal, 1.5 is 3.52 dB and keeps one; zero, which has no
    // logarithm, reads -60.
    EXPECT_EQ(Meter::gainText(2.0), "+6 dB");
    EXPECT_EQ(Meter::gainText(0.5), "-6 dB");
    EXPECT_EQ(Meter::gainText(1.0), "0 dB");
    EXPECT_EQ(Meter::gainText(0.0), "-60 dB");
    EXPECT_EQ(Meter::gainText(1.5), "+3.5 dB");
}

TEST(MeterTest, BarsRiseAtOnceAndFallByFifteenPercentPerRepaint)
{
    VORLAAudioProcessor processor;
    Meter meter(processor);
    processor.outputMeterLeft = 1.0;
    processor.outputMeterRight = 0.0;
    meter.updateLevels();
    EXPECT_NEAR(meter.leftLevel, 0.75, 1e-12);
    EXPECT_DOUBLE_EQ(meter.rightLevel, 0.0);
    processor.outputMeterLeft = 0.0;
    // The rise took one call; this one leaves 0.85 x 0.75 = 0.6375, so the speed of the fall
    // depends on how often updateLevels runs.
    meter.updateLevels();
    EXPECT_NEAR(meter.leftLevel, 0.85 * 0.75, 1e-12);
}

TEST(MeterTest, ScrollingUpFromZeroLeavesZeroInOneEvent)
{
    VORLAAudioProcessor processor;
    Meter meter(processor);
    setParam(processor, "gain", 0.0f);
    // One event has to be enough: a step that only multiplied the present gain would stay at 0.
    meter.wheel(1.0f, true);
    EXPECT_GT(rawParam(processor, "gain"), 0.0f);
    meter.press({0, 0});
    meter.dragTo({10, -10}, false);
    EXPECT_NEAR(findParam(processor, "gain")->getValue(), meter.dragValue, 1e-2f);
    meter.release();
}

TEST(EnvelopePanelTest, RangeLabelText)
{
    EXPECT_EQ(EnvelopeWidget::rangeText(20.0, 20000.0), "20-20k Hz");
    EXPECT_EQ(EnvelopeWidget::rangeText(150.7, 2560.0), "150-2.5k Hz");
    // The k form starts above 1000, not at it; decimals are cut, so 2560 above reads 2.5k.
    EXPECT_EQ(EnvelopeWidget::rangeText(1000.0, 1001.0), "1000-1k Hz");
}

TEST(EnvelopePanelTest, AutoReleaseLeavesTheSettingsToTheAudioThread)
{
    VORLAAudioProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    EnvelopeWidget panel(processor, false, 485);
    const int before = processor.getFilterBuilds();
    // Cleared first, so that the flag found set below comes from the click.
    processor.parametersChanged = false;
    const bool flag = processor.cutenvAutoRel.load();
    panel.autoReleaseButton.triggerClick();
    pump();
    EXPECT_NE(processor.cutenvAutoRel.load(), flag);
    EXPECT_TRUE(processor.parametersChanged.load());
    EXPECT_EQ(processor.getFilterBuilds(), before);
    panel.updateState();
    EXPECT_EQ(panel.autoReleaseButton.getToggleState(), processor.cutenvAutoRel.load());
}

TEST(EnvelopePanelTest, AmountSwitchesTheFollowerOnlyWhileVisible)
{
    VORLAAudioProcessor processor;
    EnvelopeWidget panel(processor, false, 485);
    panel.setVisible(true);
    setParam(processor, "cutenvamt", 0.3f);
    pump();
    EXPECT_EQ(rawParam(processor, "cutenvon"), 1.0f);
    setParam(processor, "cutenvamt", 0.0f);
    pump();
    EXPECT_EQ(rawParam(processor, "cutenvon"), 0.0f);
    panel.setVisible(false);
    // The same 0.3 that switched the follower on above must change nothing while the panel is
    // hidden.
    setParam(processor, "cutenvamt", 0.3f);
    pump();
    EXPECT_EQ(rawParam(processor, "cutenvon"), 0.0f);
}

TEST(EnvelopePanelTest, OneMonitorAtATime)
{
    VORLAAudioProcessor processor;
    EnvelopeWidget cut(processor, false, 485);
    processor.resenvMonitor = true;
    processor.audioTriggerMonitor = true;
    cut.monitorButton.triggerClick();
    pump();
    EXPECT_TRUE(processor.cutenvMonitor.load());
    EXPECT_FALSE(processor.resenvMonitor.load());
    EXPECT_FALSE(processor.audioTriggerMonitor.load());

    AudioWidget audio(processor);
    audio.monitor.triggerClick();
    pump();
    EXPECT_TRUE(processor.audioTriggerMonitor.load());
    EXPECT_FALSE(processor.cutenvMonitor.load());
}

TEST(EnvelopePanelTest, UpperHandleBelowTheLowerSetsBothToTheUpper)
{
    VORLAAudioProcessor processor;
    EnvelopeWidget panel(processor, true, 485);
    panel.rangeSlider.setMinAndMaxValues(500.0, 4000.0, juce::sendNotificationSync);
    pump();
    // The last argument lets JUCE push the lower handle along; without it the maximum would stop
    // at the minimum, 500.
    panel.rangeSlider.setMaxValue(300.0, juce::sendNotificationSync, true);
    pump(60);
    EXPECT_NEAR(panel.rangeSlider.getMinValue(), 300.0, 1e-9);
    EXPECT_NEAR(rawParam(processor, "resenvlowcut"), 300.0f, 1.0f);
    EXPECT_NEAR(rawParam(processor, "resenvhighcut"), 300.0f, 1.0f);
}

TEST(AudioPanelTest, NarrowPanelGivesTheDisplayNoWidth)
{
    VORLAAudioProcessor processor;
    AudioWidget panel(processor);
    panel.setSize(610, 75);
    EXPECT_EQ(panel.display.getBounds(), juce::Rectangle<int>(375, 0, 145, 65));
    EXPECT_EQ(panel.monitor.getX(), 530);
    AudioWidget narrow(processor);
    // The display took 610 - 375 - 90 = 145 above. At 400 the same sum gives -65, which has to
    // come out as 0.
    narrow.setSize(400, 75);
    EXPECT_EQ(narrow.display.getWidth(), 0);
}

TEST(AboutTest, AnyPressHidesIt)
{
    About about;
    // A JUCE component starts out hidden, so without this the last check would pass with no press
    // at all.
    about.setVisible(true);
    about.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &about, &about, juce::Time(), {}, juce::Time(), 1,
                                     false));
    EXPECT_FALSE(about.isVisible());
}

TEST(FilterMenuTest, ModeLabelsAndMenuSections)
{
    EXPECT_EQ(filterModeLabel(24, 1), "");
    EXPECT_EQ(filterModeLabel(24, 2), "HP");
    EXPECT_EQ(filterModeLabel(15, 0), "");
    EXPECT_EQ(filterModeLabel(15, 1), "BP");
    EXPECT_EQ(filterModeLabel(0, 4), "Peak");
    EXPECT_EQ(filterModeLabel(36, 2), "Wet");
    // insert reports false for a type listed twice. With 38 distinct types, the highest 37 and
    // none below zero, the menu holds each of 0 to 37 once.
    std::set<int> types;
    for (const auto& s : filterTypeSections())
        for (const auto& item : s.items) EXPECT_TRUE(types.insert(item.first).second) << item.first;
    EXPECT_EQ(types.size(), 38u);
    EXPECT_EQ(*types.rbegin(), 37);
}

} // namespace
} // namespace vorla::test
