/*
 * Paints single components off screen and checks chosen pixels of the resulting images. Colours
 * are set to values that are easy to tell apart, or taken from the editor's own constants, and the
 * sample points lie where a bar, an outline or a corner is expected. The look and feel under test
 * is built anew in the tests that need it and is set on each component by hand.
 */
#include "EditorTestSupport.h"

namespace vorla::test
{
namespace
{

juce::Image render(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

TEST(LookAndFeelTest, EveryFontNameGetsTheEmbeddedTypeface)
{
    CustomLookAndFeel lf;
    ASSERT_NE(lf.typeface, nullptr);
    EXPECT_TRUE(lf.typeface->getName().containsIgnoreCase("Ubuntu"));
    // An empty name and a face that does not exist must also give the embedded typeface, even when
    // bold is asked for.
    for (const char* name : {"Arial", "Courier New", "", "No Such Face"})
        EXPECT_EQ(lf.getTypefaceForFont(juce::Font(name, 14.0f, juce::Font::bold)).get(), lf.typeface.get())
            << name;
    // Nothing here installs lf, so its constructor must have made it the default.
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &lf);
}

TEST(LookAndFeelTest, AFlatButtonIsFilledWhenOnAndOnlyOutlinedWhenOff)
{
    CustomLookAndFeel lf;
    juce::TextButton b;
    b.setComponentID("button");
    b.setLookAndFeel(&lf);
    b.setSize(60, 25);
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffff0000u));
    b.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff00ff00u));
    b.setToggleState(true, juce::dontSendNotification);
    auto on = render(b);
    EXPECT_EQ(on.getPixelAt(5, 12), juce::Colour(0xffff0000u));
    b.setToggleState(false, juce::dontSendNotification);
    auto off = render(b);
    // A point inside the button: nothing may be painted there when it is off, so the snapshot
    // stays transparent. The next point lies on the left edge, where the outline shows.
    EXPECT_EQ(off.getPixelAt(5, 12).getAlpha(), 0);
    EXPECT_EQ(off.getPixelAt(0, 12).getGreen(), 0xff);
    b.setLookAndFeel(nullptr);
}

TEST(LookAndFeelTest, SegmentedPatternButtonsRoundOnlyTheirOuterCorners)
{
    CustomLookAndFeel lf;
    juce::TextButton left, middle;
    left.setComponentID("leftPattern");
    middle.setComponentID("pattern");
    for (auto* b : {&left, &middle})
    {
        b->setLookAndFeel(&lf);
        b->setSize(23, 25);
        b->setColour(juce::TextButton::buttonColourId, juce::Colours::white);
    }
    const auto l = render(left), m = render(middle);
    // A rounded corner leaves its corner pixel mostly clear; a square one fills it.
    EXPECT_LT(l.getPixelAt(0, 0).getAlpha(), 0xa0);
    // Column 22 is the last of the 23, where the left button meets its neighbour, so that corner
    // has to be square.
    EXPECT_GT(l.getPixelAt(22, 0).getAlpha(), 0xf0);
    EXPECT_GT(m.getPixelAt(0, 0).getAlpha(), 0xf0);
    EXPECT_GT(m.getPixelAt(22, 24).getAlpha(), 0xf0);
    left.setLookAndFeel(nullptr);
    middle.setLookAndFeel(nullptr);
}

TEST(LookAndFeelTest, StereoBarAtZeroDrawsNoBar)
{
    CustomLookAndFeel lf;
    juce::Slider s(juce::Slider::LinearBar, juce::Slider::NoTextBox);
    s.setComponentID("stereo_slider");
    s.setLookAndFeel(&lf);
    s.setRange(-180.0, 180.0, 1.0);
    s.setSize(75, 25);
    s.setValue(0.0, juce::dontSendNotification);
    const auto zero = render(s);
    s.setValue(180.0, juce::dontSendNotification);
    const auto full = render(s);
    const juce::Colour bar = scaledColour(COLOR_ACTIVE, 0.5714286f);
    // Pixel 64 of 75 lies near the right end, which the bar reaches when the value is at its
    // maximum of 180.
    EXPECT_NE(zero.getPixelAt(64, 5), bar);
    EXPECT_EQ(full.getPixelAt(64, 5), bar);
    s.setLookAndFeel(nullptr);
}

TEST(MeterPaintTest, SilenceDrawsNoBar)
{
    VORLAAudioProcessor processor;
    Meter meter(processor);
    meter.setSize(78, 25);
    processor.outputMeterLeft = 0.0;
    processor.outputMeterRight = 0.0;
    const auto quiet = render(meter);
    EXPECT_NE(quiet.getPixelAt(20, 8), juce::Colour(COLOR_ACTIVE));
    processor.outputMeterLeft = 1.0;
    const auto loud = render(meter);
    EXPECT_EQ(loud.getPixelAt(20, 8), juce::Colour(COLOR_ACTIVE));
    // Only the left level was raised. Row 8 lies in the left channel's bar and row 17 in the right
    // one's, which must stay empty.
    EXPECT_NE(loud.getPixelAt(20, 17), juce::Colour(COLOR_ACTIVE));
}

TEST(AboutPaintTest, AShortPanelDrawsOnlyTheFill)
{
    About about;
    about.setSize(640, 90);
    const auto img = render(about);
    // At this height every pixel must equal the corner's, so no text or picture may show. ASSERT
    // stops at the first difference, where EXPECT could report up to 57600.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(img.getPixelAt(x, y), img.getPixelAt(0, 0)) << x << "," << y;
}

} // namespace
} // namespace vorla::test
