// The editor's look-and-feel: two palettes over the editor's own colour ids, the three
// embedded typefaces every editor font is made from, and the settings file through
// which widgets read the documentation font size. A second look-and-feel draws the
// effect menu with the mono/stereo marks after the effect names.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace taviromnivar
{
class TQLookAndFeel : public juce::LookAndFeel_V4
{
public:
    enum ColourIds
    {
        backgroundTopColourId = 0,
        backgroundColourId = 1,
        jogFillColourId = 2,
        jogHoverFillColourId = 3,
        pickerIconOutlineColourId = 4,
        favoriteFillColourId = 5,
        menuBarFillColourId = 8,
        menuBarHoverFillColourId = 9,
        menuBarOutlineColourId = 10,
        typeaheadTextColourId = 11,
        typeaheadBackgroundColourId = 12,
        pickerBackgroundColourId = 13,
        pickerTextColourId = 14,
        pickerOutlineColourId = 15,
        typeaheadListBackgroundColourId = 16,
        typeaheadOutlineColourId = 17,
        typeaheadRowDetailColourId = 18,
        typeaheadRowNameColourId = 19,
        typeaheadRowSeparatorColourId = 20,
        footerTitleColourId = 21,
        valueEditorBackgroundColourId = 22,
        valueEditorTextColourId = 23,
        valueEditorOutlineColourId = 24,
        valueEditorFocusedOutlineColourId = 25,
        displayFillColourId = 26,
        noParametersTextColourId = 27,
        displayOutlineColourId = 28,
        knobFillColourId = 29,
        knobHoverFillColourId = 30,
        knobValueArcColourId = 31,
        knobTrackArcColourId = 32,
        knobTrackBorderColourId = 33,
        levelKnobValueColourId = 34,
        levelKnobLabelColourId = 35,
        documentationBackgroundColourId = 36,
        documentationTextColourId = 37,
        documentationOutlineColourId = 38,
        documentationFocusedOutlineColourId = 39,
        documentationHeaderColourId = 40,
        footerBackgroundColourId = 41,
        footerBuildInfoColourId = 42,
        footerLineColourId = 43,
        cogOutlineColourId = 44,
        cogFillColourId = 45,
        cogHoverFillColourId = 46,
        bypassOutlineColourId = 47,
        bypassOffColourId = 48,
        bypassOffHoverColourId = 49,
        bypassOnColourId = 50,
        bypassOnHoverColourId = 51,
    };

    TQLookAndFeel();
    ~TQLookAndFeel() override;

    void setDarkColours();
    void setLightColours();

    // Fonts made from the typeface alone, at a height; an empty typeface falls back
    // to the framework's default one.
    juce::Font mediumFont(float height) const;
    juce::Font semiBoldFont(float height) const;
    juce::Font monoFont(float height) const;
    // The documentation font offset, 0 while no settings file is attached.
    int docFontSize() const;

    void drawPopupMenuBackgroundWithOptions(juce::Graphics& g, int width, int height,
                                            const juce::PopupMenu::Options& options) override;
    juce::Font getPopupMenuFont() override;

    juce::Typeface::Ptr mediumTypeface;
    juce::Typeface::Ptr semiBoldTypeface;
    juce::Typeface::Ptr monoTypeface;
    juce::PropertiesFile* properties = nullptr;

private:
    void setPalette(bool dark);
};

class TQEffectPopupLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TQEffectPopupLookAndFeel() = default;
    ~TQEffectPopupLookAndFeel() override = default;

    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                           const juce::String& text, const juce::String& shortcutKeyText,
                           const juce::Drawable* icon, const juce::Colour* textColour) override;
};
} // namespace taviromnivar
