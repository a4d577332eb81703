/*
 * Supplies the colours and fonts of the editor window and draws the rows of its effect menu. One
 * table holds a dark and a light value per colour id, and switching palettes writes one of its two
 * columns into the look-and-feel, so widgets see the change the next time they ask for a colour.
 * The typefaces are loaded once in the constructor, and the font methods fall back to a default
 * font where loading failed. The menu rows are drawn by a separate look-and-feel, which does not
 * take part in the palette switch.
 */
#include "TQLookAndFeel.h"

#include "host/Resources.h"

#include <cmath>
#include <exception>

namespace taviromnivar
{
namespace
{
// The ids may be the editor's own or those of JUCE classes such as PopupMenu and ScrollBar, since
// setColour() takes both alike.
struct PaletteEntry
{
    int id;
    // Both values are ARGB with the alpha in the top byte: 0x33FFFFFF is white at 51/255, or 20
    // percent, and 0x00FFFFFF is fully transparent.
    juce::uint32 dark;
    juce::uint32 light;
};

// One row per colour id: the dark and the light value.
const PaletteEntry kPalette[] = {
    {TQLookAndFeel::backgroundTopColourId, 0xFF141419, 0xFFEBEBE6},
    {TQLookAndFeel::backgroundColourId, 0xFF323237, 0xFFCDCDC8},
    {TQLookAndFeel::jogFillColourId, 0xFF5A5A5F, 0xFFA5A5A0},
    {TQLookAndFeel::jogHoverFillColourId, 0xFFA0A0A5, 0xFF5F5F5A},
    {TQLookAndFeel::pickerIconOutlineColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::favoriteFillColourId, 0xFFF06464, 0xFFF06464},
    {TQLookAndFeel::menuBarFillColourId, 0xFF5A5A5F, 0xFFA5A5A0},
    {TQLookAndFeel::menuBarHoverFillColourId, 0xFFA0A0A5, 0xFF5F5F5A},
    {TQLookAndFeel::menuBarOutlineColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::typeaheadTextColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::typeaheadBackgroundColourId, 0xFF0A0A0F, 0xFFF5F5F0},
    {TQLookAndFeel::pickerBackgroundColourId, 0xFF000000, 0xFFFFFFFF},
    {TQLookAndFeel::pickerTextColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::pickerOutlineColourId, 0xFFD3D3D3, 0xFF555555},
    {TQLookAndFeel::typeaheadListBackgroundColourId, 0xFF0A0A14, 0xFFF5F5EB},
    {TQLookAndFeel::typeaheadOutlineColourId, 0xFFD3D3D3, 0xFF555555},
    {TQLookAndFeel::typeaheadRowDetailColourId, 0xFFD4D4D4, 0xFF000000},
    {TQLookAndFeel::typeaheadRowNameColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::typeaheadRowSeparatorColourId, 0xFFD3D3D3, 0xFF555555},
    {TQLookAndFeel::footerTitleColourId, 0xFF000000, 0xFFFFFFFF},
    {TQLookAndFeel::valueEditorBackgroundColourId, 0xFF0A0A0F, 0xFFF5F5F0},
    {TQLookAndFeel::valueEditorTextColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::valueEditorOutlineColourId, 0x33FFFFFF, 0x33000000},
    {TQLookAndFeel::valueEditorFocusedOutlineColourId, 0x33FFFFFF, 0x33000000},
    {TQLookAndFeel::displayFillColourId, 0xFF000000, 0xFFFFFFFF},
    {TQLookAndFeel::noParametersTextColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::displayOutlineColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::knobFillColourId, 0xFF3C3C41, 0xFFC3C3BE},
    {TQLookAndFeel::knobHoverFillColourId, 0xFF4B4B50, 0xFFB4B4AF},
    {TQLookAndFeel::knobValueArcColourId, 0xFFDCDCE6, 0xFFF5F5FF},
    {TQLookAndFeel::knobTrackArcColourId, 0xFF000000, 0xFF41414B},
    {TQLookAndFeel::knobTrackBorderColourId, 0xFF8C8C96, 0xFF737369},
    {TQLookAndFeel::levelKnobValueColourId, 0xFF000000, 0xFFFFFFFF},
    {TQLookAndFeel::levelKnobLabelColourId, 0xFFA0A0B4, 0xFF41414B},
    {TQLookAndFeel::documentationBackgroundColourId, 0x00000000, 0x00FFFFFF},
    {TQLookAndFeel::documentationTextColourId, 0xFFD4D4D4, 0xFF2A2A2A},
    {TQLookAndFeel::documentationOutlineColourId, 0x00000000, 0x00FFFFFF},
    {TQLookAndFeel::documentationFocusedOutlineColourId, 0x00000000, 0x00FFFFFF},
    {TQLookAndFeel::documentationHeaderColourId, 0xFFFFFFFF, 0xFF000000},
    {TQLookAndFeel::footerBackgroundColourId, 0xFFA0A0AA, 0xFF5F5F55},
    {TQLookAndFeel::footerBuildInfoColourId, 0xFF6E6E73, 0xFF91918C},
    {TQLookAndFeel::footerLineColourId, 0xFF000000, 0xFFFFFFFF},
    {TQLookAndFeel::cogOutlineColourId, 0xFF000000, 0xFFFFFFFF},
    {TQLookAndFeel::cogFillColourId, 0xFFC8C8D2, 0xFF3C3C41},
    {TQLookAndFeel::cogHoverFillColourId, 0xFFF0F0F0, 0xFF646469},
    {TQLookAndFeel::bypassOutlineColourId, 0xFF000000, 0xFF000000},
    {TQLookAndFeel::bypassOffColourId, 0xFFE6E6F0, 0xFFE6E6F0},
    {TQLookAndFeel::bypassOffHoverColourId, 0xFFF0F0FF, 0xFFF0F0FF},
    {TQLookAndFeel::bypassOnColourId, 0xFF82828C, 0xFF82828C},
    {TQLookAndFeel::bypassOnHoverColourId, 0xFFAAAAB4, 0xFFAAAAB4},
    {juce::PopupMenu::backgroundColourId, 0xFF0A0A0F, 0xFFF5F5F0},
    {juce::PopupMenu::headerTextColourId, 0xFFFFFFFF, 0xFF000000},
    {juce::PopupMenu::textColourId, 0xFFFFFFFF, 0xFF000000},
    {juce::PopupMenu::highlightedBackgroundColourId, 0xFF3C3C41, 0xFFC3C3BE},
    {juce::PopupMenu::highlightedTextColourId, 0xFFFFFFFF, 0xFF000000},
    {juce::ScrollBar::thumbColourId, 0xFF78787D, 0xFF878782},
    {juce::TextEditor::highlightedTextColourId, 0xFFFFFFFF, 0xFF000000},
};

// The common path of the three font methods. An empty typeface gives the default font at the same
// height, so text still appears when a font resource is missing.
juce::Font fontFrom(const juce::Typeface::Ptr& typeface, float height)
{
    if (typeface == nullptr) return juce::Font(height);
    return juce::Font(typeface).withHeight(height);
}
} // namespace

TQLookAndFeel::TQLookAndFeel()
{
    // Gives every id in the table a value before the first lookup. The editor later applies the
    // stored colour strategy on top of this.
    setPalette(juce::Desktop::getInstance().isDarkModeActive());

    const char* const paths[] = {"res/PlusJakartaSans-Medium.ttf", "res/PlusJakartaSans-SemiBold.ttf",
                                 "res/FiraMono-Regular.ttf"};
    // Runs parallel to paths: the file at paths[i] fills targets[i], so both lists have to keep
    // the same order and length.
    juce::Typeface::Ptr* const targets[] = {&mediumTypeface, &semiBoldTypeface, &monoTypeface};
    try
    {
        const ResourceFilesystem ui = getUiResources();
        for (int i = 0; i < 3; ++i)
        {
            // An absent file is skipped without ending the loop, and its typeface stays empty.
            if (!isResourceFile(ui, paths[i])) continue;
            // The resource comes back as a begin and end pointer, so their difference is the size
            // in bytes that JUCE needs.
            const auto [begin, end] = openResourceFile(ui, paths[i]);
            *targets[i] = juce::Typeface::createSystemTypefaceFor(begin, static_cast<size_t>(end - begin));
        }
    }
    catch (const std::exception&)
    {
        // A resource that fails to open ends the loading; the rest stay empty.
    }
}

TQLookAndFeel::~TQLookAndFeel()
{
    monoTypeface = nullptr;
    semiBoldTypeface = nullptr;
    mediumTypeface = nullptr;
}

// Overwrites the ids in the table and leaves other colours alone. Components are not repainted
// from here; the caller has to do that.
void TQLookAndFeel::setPalette(bool dark)
{
    for (const auto& entry : kPalette) setColour(entry.id, juce::Colour(dark ? entry.dark : entry.light));
}

void TQLookAndFeel::setDarkColours()
{
    setPalette(true);
}

void TQLookAndFeel::setLightColours()
{
    setPalette(false);
}

juce::Font TQLookAndFeel::mediumFont(float height) const
{
    return fontFrom(mediumTypeface, height);
}

juce::Font TQLookAndFeel::semiBoldFont(float height) const
{
    return fontFrom(semiBoldTypeface, height);
}

juce::Font TQLookAndFeel::monoFont(float height) const
{
    return fontFrom(monoTypeface, height);
}

int TQLookAndFeel::docFontSize() const
{
    // The settings pointer is borrowed. The editor attaches it during construction and sets it
    // back to null in its destructor, and without it the offset is 0.
    return properties != nullptr ? properties->getIntValue("docFontSize", 0) : 0;
}

void TQLookAndFeel::drawPopupMenuBackgroundWithOptions(juce::Graphics& g, int width, int height,
                                                       const juce::PopupMenu::Options&)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
    // The one-pixel border uses the text colour at 60 percent, so it stays visible against the
    // background in both palettes.
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(0.6f));
    g.drawRect(0, 0, width, height, 1);
}

juce::Font TQLookAndFeel::getPopupMenuFont()
{
    return mediumFont(16.0f);
}

// Draws one menu row by cutting strips off a shrinking rectangle: tick column on the left, submenu
// arrow on the right, then text, icon and shortcut in what remains. The order of the cuts decides
// the layout. Colours and the menu font come from this LookAndFeel_V4 object itself, not from the
// palette table above.
void TQEffectPopupLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 bool isSeparator, bool isActive, bool isHighlighted,
                                                 bool isTicked, bool hasSubMenu, const juce::String& text,
                                                 const juce::String& shortcutKeyText,
                                                 const juce::Drawable* icon,
                                                 const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced(5, 0);
        // Centres the line: a 9-pixel row skips 9 * 0.5 - 0.5 = 4 pixels, draws one and leaves
        // four below.
        r.removeFromTop(juce::roundToInt(static_cast<float>(r.getHeight()) * 0.5f - 0.5f));
        g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(0.3f));
        g.fillRect(r.removeFromTop(1));
        return;
    }

    const juce::Colour textColour =
        textColourToUse != nullptr ? *textColourToUse : findColour(juce::PopupMenu::textColourId);
    auto r = area.reduced(1);

    // The colour chosen here stays current for the tick, arrow, text and shortcut further down. A
    // disabled row is tested first, so it gets no highlight under the mouse.
    if (!isActive)
        g.setColour(textColour.withMultipliedAlpha(0.5f));
    else if (isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        g.setColour(findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
        g.setColour(textColour);

    // The side margin is a twentieth of the width, capped at 5: a 60-pixel row gets 3 pixels, a
    // row of 100 or more gets 5.
    r.reduce(juce::jmin(5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    // Limits the font to the row: a 28-pixel row is 26 high after the inset, which allows a font
    // height of 20.
    const float maxFontHeight = static_cast<float>(r.getHeight()) / 1.3f;
    if (font.getHeight() > maxFontHeight) font.setHeight(maxFontHeight);
    g.setFont(font);

    // Taken off whether or not the row is ticked, so that the texts of ticked and unticked rows
    // line up.
    const auto tickArea = r.removeFromLeft(juce::roundToInt(maxFontHeight)).toFloat();
    if (isTicked)
    {
        const auto tick = getTickShape(1.0f);
        g.fillPath(tick,
                   tick.getTransformToScaleToFit(tickArea.reduced(tickArea.getWidth() / 5.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        // Scales with the font's ascent instead of the row height, so the arrow matches the text.
        // It is taken from the menu font before any shrinking.
        const float arrowH = 0.6f * getPopupMenuFont().getAscent();
        const int strip = static_cast<int>(arrowH);
        const auto x = static_cast<float>(r.removeFromRight(strip).getX());
        const auto halfH = static_cast<float>(r.getCentreY());
        juce::Path path;
        path.startNewSubPath(x, halfH - arrowH * 0.5f);
        path.lineTo(x + arrowH * 0.6f, halfH);
        path.lineTo(x, halfH + arrowH * 0.5f);
        g.strokePath(path, juce::PathStrokeType(2.0f));
    }

    r.removeFromRight(3);
    g.drawFittedText(text, r, juce::Justification::centredLeft, 1);

    if (icon != nullptr)
    {
        // The icon follows directly after the name, so the width is measured with the same,
        // possibly reduced, font that drew the text.
        const int textWidth = static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
        r.removeFromLeft(juce::jmin(r.getWidth(), textWidth + 5));
        // Spans the middle of the row, from 30 to 70 percent of its height. With a height of 26
        // the box is 10 pixels high, as 10.4 is cut down.
        const auto box = juce::Rectangle<float>(
            static_cast<float>(r.getX()),
            static_cast<float>(static_cast<int>(r.getY() + 0.3f * r.getHeight())),
            static_cast<float>(r.getWidth()), static_cast<float>(static_cast<int>(0.4f * r.getHeight())));
        // onlyReduceInSize keeps a small icon at its own size; a larger one shrinks to fit, at the
        // left edge. Disabled rows get a fainter icon.
        icon->drawWithin(g, box,
                         juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid |
                             juce::RectanglePlacement::onlyReduceInSize,
                         isActive ? 0.8f : 0.5f);
        r.removeFromLeft(juce::jmin(r.getWidth(), juce::roundToInt(maxFontHeight * 0.5f)));
    }

    if (shortcutKeyText.isNotEmpty())
    {
        // Works on a copy, so the row font itself keeps its height.
        auto f2 = font;
        f2.setHeight(f2.getHeight() * 0.75f);
        f2.setHorizontalScale(0.95f);
        g.setFont(f2);
        g.drawText(shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}
} // namespace taviromnivar
