#pragma once

// Colours, the one embedded typeface and the drawing of buttons, combo boxes and the stereo
// bar for every component of the editor.

#include "editor/EditorCommon.h"

namespace vorla
{

class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CustomLookAndFeel();
    ~CustomLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                              bool highlighted, bool down) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool down, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
    int getPopupMenuBorderSize() override { return 5; }
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                          float minPos, float maxPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;

    juce::Typeface::Ptr typeface;
};

} // namespace vorla
