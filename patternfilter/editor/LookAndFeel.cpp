/*
 * Styles the editor's components, choosing how to draw each by its component ID. Buttons, button
 * fonts and combo box fonts test the ID, and a slider takes the custom bar drawing when its ID is
 * "stereo_slider"; other buttons and sliders fall through to LookAndFeel_V4. The constructor fills
 * the colour table, loads the embedded typeface and installs the object as JUCE's default look, so
 * components without a look of their own pick it up. The drawing methods keep no state between
 * calls: they read colours, toggle state and value from the component they are given.
 */
#include "editor/LookAndFeel.h"

#include "VorlaEditorData.h"

namespace vorla
{

CustomLookAndFeel::CustomLookAndFeel()
{
    setColour(juce::ComboBox::backgroundColourId, juce::Colour(COLOR_BG));
    setColour(juce::ComboBox::textColourId, juce::Colour(COLOR_ACTIVE));
    setColour(juce::ComboBox::arrowColourId, juce::Colour(COLOR_ACTIVE));
    setColour(juce::ComboBox::outlineColourId, juce::Colour(COLOR_ACTIVE));
    setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xff363636u));
    // scaledColour truncates, so the active colour (0, 187, 255) becomes (0, 124, 170) here. The
    // factor is rounded up from two thirds, which keeps 255 from truncating to 169.
    setColour(juce::PopupMenu::backgroundColourId,
              scaledColour(COLOR_ACTIVE, 0.6666667f).withAlpha(juce::uint8(252)));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, scaledColour(COLOR_ACTIVE, 0.5555556f));
    setColour(juce::TextButton::buttonColourId, juce::Colour(COLOR_ACTIVE));
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(COLOR_ACTIVE));
    setColour(juce::TextButton::textColourOnId, juce::Colour(COLOR_BG));
    setColour(juce::TextButton::textColourOffId, juce::Colour(COLOR_ACTIVE));
    setColour(juce::BubbleComponent::backgroundColourId, scaledColour(COLOR_ACTIVE, 0.5714286f));
    setColour(juce::BubbleComponent::outlineColourId, juce::Colour(0x00ffffffu));

    typeface = juce::Typeface::createSystemTypefaceFor(
        VorlaEditorData::UbuntuMedium_ttf, static_cast<size_t>(VorlaEditorData::UbuntuMedium_ttfSize));
    // Fonts that name no typeface now resolve to the embedded one. Clearing the cache afterwards
    // drops matches JUCE made before this call.
    setDefaultSansSerifTypeface(typeface);
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel(this);
}

CustomLookAndFeel::~CustomLookAndFeel()
{
    // A second instance replaces the first as default. Destroying the first must then leave the
    // second installed, so the pointer is reset only while it still refers to this object.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

// The requested name and style have no influence here; each font gets the same typeface and
// differs by its height and the like.
juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont(const juce::Font&)
{
    return typeface;
}

// For the IDs handled here the hover and pressed flags have no effect: the toggle state decides
// between a filled and an outlined box.
void CustomLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                             const juce::Colour& background, bool highlighted, bool down)
{
    const auto id = button.getComponentID();
    const float w = static_cast<float>(button.getWidth()), h = static_cast<float>(button.getHeight());
    if (id == "button" || id == "small")
    {
        g.setColour(background);
        if (button.getToggleState())
            g.fillRoundedRectangle(0.0f, 0.0f, w, h, 3.0f);
        else
            g.drawRoundedRectangle(0.5f, 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f), 3.0f,
                                   1.0f);
        return;
    }
    if (id == "leftPattern" || id == "rightPattern" || id == "pattern")
    {
        const bool left = id == "leftPattern", right = id == "rightPattern";
        juce::Path p;
        // The flags run top left, top right, bottom left, bottom right. "leftPattern" rounds its
        // two left corners, "rightPattern" its two right ones and "pattern" none, so a row of them
        // reads as one strip.
        p.addRoundedRectangle(0.0f, 0.0f, w, h, 3.0f, 3.0f, left, right, left, right);
        g.setColour(background);
        g.fillPath(p);
        return;
    }
    LookAndFeel_V4::drawButtonBackground(g, button, background, highlighted, down);
}

juce::Font CustomLookAndFeel::getTextButtonFont(juce::TextButton& button, int)
{
    return juce::Font(button.getComponentID() == "small" ? 12.0f : 16.0f, juce::Font::plain);
}

void CustomLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                     juce::ComboBox& box)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 3.0f);
    g.setColour(box.findColour(juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle(0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 1.0f);
    // The arrow is 8 wide and 4 high, centred 13 pixels from the right edge. For a 100 by 25 box
    // it runs (83, 10.5), (87, 14.5), (91, 10.5).
    const float half = h * 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath(w - 17.0f, half - 2.0f);
    chevron.lineTo(w - 13.0f, half + 2.0f);
    chevron.lineTo(w - 9.0f, half - 2.0f);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId).withAlpha(box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath(chevron, juce::PathStrokeType(2.0f));
}

juce::Font CustomLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    return juce::Font(box.getComponentID() == "small" ? 12.0f : 16.0f, juce::Font::plain);
}

void CustomLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The label ends 19 pixels before the right edge, which keeps the text clear of the arrow that
    // starts at 17.
    label.setBounds(1, 1, box.getWidth() - 20, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

void CustomLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                         float position, float minPos, float maxPos,
                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (slider.getComponentID() != "stereo_slider")
    {
        LookAndFeel_V4::drawLinearSlider(g, x, y, width, height, position, minPos, maxPos, style, slider);
        return;
    }
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    g.setColour(juce::Colour(COLOR_ACTIVE));
    g.drawRoundedRectangle(fx - 0.5f, fy - 0.5f, static_cast<float>(width) + 1.0f,
                           static_cast<float>(height) + 1.0f, 3.0f, 1.0f);
    const double left = x + 3, top = y + 3;
    const double iw = std::max(width - 6, 0), ih = std::max(height - 6, 0) + 1;
    const auto range = slider.getRange();
    // The bar grows from zero, not from the left end, so the pixel positions are computed here
    // instead of taken from JUCE's arguments. With a range of -100 to 100, left 3 and iw 94, zero
    // lies at 50 and a value of 50 at 74; a negative value fills to the left of 50.
    auto pixel = [&](double v)
    { return std::round(left + iw * (v - range.getStart()) / (range.getEnd() - range.getStart())); };
    const double a = pixel(0.0), b = pixel(slider.getValue());
    g.setColour(scaledColour(COLOR_ACTIVE, 0.5714286f));
    g.fillRect(juce::Rectangle<double>(std::min(a, b), top, std::abs(b - a), ih).toFloat());
    const bool active = slider.isMouseOverOrDragging();
    const juce::String text =
        active ? juce::String(juce::roundToInt(slider.getValue())) : juce::String("Stereo");
    g.setColour(juce::Colour(COLOR_ACTIVE));
    g.setFont(16.0f);
    g.drawFittedText(text, juce::Rectangle<double>(left, top, iw, ih).toNearestInt(),
                     juce::Justification::centred, 1);
}

} // namespace vorla
