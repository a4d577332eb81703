/*
 * Builds and runs the effect host window. The child widgets sit inside zoomFrame in unscaled
 * units, and a single transform on that frame produces the zoom. Changes in the processor arrive
 * by polling: idle() takes two flags and brings knobs, displays, documentation, picker and bypass
 * button up to date. Effect choices go the other way, from the menus and jogEffect() into
 * processor->setEffectFromUI(). Preferences are looked up in settings() where they are needed, so
 * code that changes one also has to trigger the layout or redraw that depends on it. Menus open
 * asynchronously, and their actions reach the window through a SafeEditor.
 */
#include "TQOmnivarAudioProcessorEditor.h"

#include "host/Resources.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace taviromnivar
{
namespace
{
const char* const kManualUrl = "https://tavirro.invalid/omnivar/manual";
const char* const kHomeUrl = "https://tavirro.invalid";
const char* const kHomeLabel = "tavirro.invalid webpage...";
const char* const kDownloadUrl = "https://tavirro.invalid/omnivar/releases/latest";
const char* const kDocSeparator = "\n\n# --------------------\n\n";

// Goes through fromUTF8 because juce::String's plain char constructor expects ASCII. The size
// passed along is in bytes, which is what fromUTF8 takes.
juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
}

using SafeEditor = juce::Component::SafePointer<TQOmnivarAudioProcessorEditor>;
} // namespace

// The order of the steps matters. The look-and-feel comes first because later colour and font
// lookups go through it, then the widgets, then the focus order that points at them, and last the
// stored settings, which recolour and resize the finished set.
TQOmnivarAudioProcessorEditor::TQOmnivarAudioProcessorEditor(TQOmnivarAudioProcessor& owner)
    : juce::AudioProcessorEditor(owner), processor(&owner)
{
    juce::Desktop::getInstance().addDarkModeSettingListener(this);

    lookAndFeel = std::make_unique<TQLookAndFeel>();
    popupLookAndFeel = std::make_unique<TQEffectPopupLookAndFeel>();

    setLookAndFeel(lookAndFeel.get());
    setAccessible(true);
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus(true);

    readFavorites();

    // Triggers resized() while picker is still null, so that method returns at once. The actual
    // layout comes from resizeToZoom() at the end.
    setSize(baseWidth, baseHeight);

    zoomFrame = std::make_unique<ZoomFrame>(this);
    addAndMakeVisible(*zoomFrame);
    zoomFrame->setBounds(0, 0, 600, 600);

    {
        const char* const paths[] = {"res/clipper.svg", "res/mono.svg", "res/stereo.svg"};
        // Runs parallel to paths. An absent file is skipped and its icon stays null, so code that
        // uses an icon checks it first.
        std::unique_ptr<juce::Drawable>* const targets[] = {&clipperIcon, &monoIcon, &stereoIcon};
        try
        {
            const ResourceFilesystem ui = getUiResources();
            for (int i = 0; i < 3; ++i)
            {
                if (!isResourceFile(ui, paths[i])) continue;
                const auto [begin, end] = openResourceFile(ui, paths[i]);
                *targets[i] = juce::Drawable::createFromImageData(begin, static_cast<size_t>(end - begin));
            }
        }
        catch (const std::exception&)
        {
            // The remaining icons stay empty; the window works without them.
        }
    }

    picker = std::make_unique<Picker>(this);
    zoomFrame->addAndMakeVisible(*picker);
    picker->setBounds(5, 5, juce::jmax(0, baseWidth - 10), 60);

    idleTimer = std::make_unique<IdleTimer>(this);
    // Polls at about 60 times a second. JUCE delivers timer callbacks on the message thread, so
    // none arrives until this constructor has returned and the remaining widgets exist.
    idleTimer->startTimer(16);

    for (int i = 0; i < 10; ++i)
    {
        // Rows are 40 high and 45 apart: slot 0 starts at 70, slot 9 at 475 and ends at 515, clear
        // of the footer, which starts at 560.
        const int y = 70 + 45 * i;
        const auto slot = static_cast<std::size_t>(i);
        auto* parameter = processor->fxParams[slot];
        // The address of the processor's flag rather than a copy, so the knob and the display both
        // read the live state.
        const std::atomic<bool>* active = &processor->paramActive[slot];
        knobs[slot] = std::make_unique<ParamKnob>("kb" + juce::String(i), parameter, active, this, i);
        knobs[slot]->setBounds(5, y, 40, 40);
        zoomFrame->addAndMakeVisible(*knobs[slot]);

        displays[slot] =
            std::make_unique<ParamDisp>("lb" + juce::String(i), parameter, active, this, i, i == 0);
        // Ends at 230, which leaves a gap of 5 before the documentation at 235. resized() widens
        // it when the documentation is hidden.
        displays[slot]->setBounds(50, y, 180, 40);
        zoomFrame->addAndMakeVisible(*displays[slot]);
    }

    // Index -1 stands outside the ten effect slots. The active flag belongs to the editor here,
    // not to the processor, and the bounds are left to resized().
    inLevelKnob = std::make_unique<ParamKnob>("inLevel", processor->inLevel, &inLevelActive, this, -1);
    inLevelKnob->setAccessible(true);
    inLevelKnob->showsLabel = true;
    inLevelKnob->label = "in";
    zoomFrame->addAndMakeVisible(*inLevelKnob);
    outLevelKnob = std::make_unique<ParamKnob>("outLevel", processor->outLevel, &outLevelActive, this, -1);
    outLevelKnob->setAccessible(true);
    outLevelKnob->showsLabel = true;
    outLevelKnob->label = "out";
    zoomFrame->addAndMakeVisible(*outLevelKnob);

    // Works out to 355 by 485 units at (235, 70), so the area ends at 555, just above the footer.
    // It is not recomputed on zoom because it is in unscaled units.
    docArea = {235, 70, juce::jmax(0, juce::jmax(0, 600 - 235) - 10),
               juce::jmax(0, juce::jmax(0, 600 - 70) - 45)};

    docHeader = std::make_unique<DocHeader>(this);
    docHeader->setAccessible(true);
    docHeader->setWantsKeyboardFocus(true);
    docHeader->setTitle("Documentation Header");
    zoomFrame->addAndMakeVisible(*docHeader);

    documentation = std::make_unique<juce::TextEditor>("Documentation");
    documentation->setMultiLine(true, true);
    documentation->setFont(lookAndFeel->mediumFont(16.0f));
    documentation->setReadOnly(false);
    documentation->setWantsKeyboardFocus(true);
    documentation->setCaretVisible(true);
    documentation->setAccessible(true);
    documentation->setTitle("Documentation");
    // Colours set this way are stored in the text editor and do not follow a later palette change,
    // which is why darkModeSettingChanged() applies the text colour again.
    documentation->setColour(juce::TextEditor::backgroundColourId,
                             findColour(TQLookAndFeel::documentationBackgroundColourId));
    documentation->setColour(juce::TextEditor::outlineColourId,
                             findColour(TQLookAndFeel::documentationOutlineColourId));
    documentation->setColour(juce::TextEditor::focusedOutlineColourId,
                             findColour(TQLookAndFeel::documentationFocusedOutlineColourId));
    documentation->setColour(juce::TextEditor::textColourId,
                             findColour(TQLookAndFeel::documentationTextColourId));
    zoomFrame->addAndMakeVisible(*documentation);

    settingsCog = std::make_unique<SettingsCog>(this);
    settingsCog->setAccessible(true);
    settingsCog->setTitle("Settings");
    zoomFrame->addAndMakeVisible(*settingsCog);
    bypassButton = std::make_unique<BypassButton>(this);
    bypassButton->setAccessible(true);
    bypassButton->setTitle("Bypass");
    zoomFrame->addAndMakeVisible(*bypassButton);

    // Raw pointers in the order in which keyboard focus moves. The list is built once, so the
    // widgets in it must not be replaced while the window lives. The parameter displays are not
    // part of it.
    focusOrder = {picker.get(), picker->hamburger.get(), picker->heart.get(), picker->jogPrevious.get(),
                  picker->jogNext.get()};
    for (auto& knob : knobs) focusOrder.push_back(knob.get());
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{docHeader.get(), documentation.get(), settingsCog.get(),
                                                 inLevelKnob.get(), outLevelKnob.get(), bypassButton.get()})
        focusOrder.push_back(c);

    // Has to be attached before resizeToZoom() below, which measures and sets the documentation
    // with the stored font offset.
    lookAndFeel->properties = processor->properties.get();

    // Read-only unless the user turned the accessible (editable) documentation on.
    documentation->setReadOnly(settings().getBoolValue("editorIsReadOnly", true));

    colorStrategy = settings().getIntValue("colorStrategy", 1);
    applyPalette(colorStrategy);
    // Called here to push the colours just chosen into the widgets that hold their own copies.
    darkModeSettingChanged();

    zoomLevel = settings().getIntValue("zoomLevel", 100);
    // A stored level that is not in the list of zoom levels falls back to 100 percent.
    if (!isValidZoom(zoomLevel)) zoomLevel = 100;

    resizeToZoom();
}

TQOmnivarAudioProcessorEditor::~TQOmnivarAudioProcessorEditor()
{
    // Open menus were built with the editor's popup look-and-feel, so they are closed before it
    // goes away.
    juce::PopupMenu::dismissAllActiveMenus();
    // JUCE requires that a look-and-feel is no longer in use by a component when it is deleted.
    setLookAndFeel(nullptr);
    // The settings file belongs to the processor; this drops the borrowed pointer to it.
    lookAndFeel->properties = nullptr;
    juce::Desktop::getInstance().removeDarkModeSettingListener(this);
    idleTimer->stopTimer();
}

bool TQOmnivarAudioProcessorEditor::isValidZoom(int level)
{
    return std::find(std::begin(kZoomLevels), std::end(kZoomLevels), level) != std::end(kZoomLevels);
}

// Gives null when no valid effect is selected, so callers have to check. The pointer refers into
// the registry's own vector and is not to be freed.
const TavirRegistry::tqReg* TQOmnivarAudioProcessorEditor::currentRecord() const
{
    const auto& records = TavirRegistry::registry().registry;
    // Loaded once into a local, so the range check and the access below use the same value even if
    // the index changes in between.
    const int32 index = processor->currentEffectIndex.load();
    if (index < 0 || index >= static_cast<int32>(records.size())) return nullptr;
    return &records[static_cast<std::size_t>(index)];
}

// Mono on both sides is required: a mono input with a stereo output does not count.
bool TQOmnivarAudioProcessorEditor::isMonoBus() const
{
    return processor->getTotalNumInputChannels() == 1 && processor->getTotalNumOutputChannels() == 1;
}

std::unique_ptr<juce::ComponentTraverser> TQOmnivarAudioProcessorEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<FxFocusTrav>(this);
}

// Applies the zoom level and the documentation setting together. The width in base units is 600
// with documentation and 330 without, and the window size is that times the zoom factor.
void TQOmnivarAudioProcessorEditor::resizeToZoom()
{
    updateDocumentation();
    const bool shown = settings().getBoolValue("isDocDisplayed", true);
    baseHeight = 600;
    baseWidth = shown ? 600 : 330;
    const float factor = static_cast<float>(zoomLevel) / 100.0f;
    // Halves go to the even neighbour (the default rounding mode).
    const auto scaled = [factor](int units)
    { return static_cast<int>(std::nearbyint(static_cast<float>(units) * factor)); };
    // At a level of 125, a height of 600 becomes 750, while a width of 330 gives 412.5 and is
    // rounded to 412.
    setSize(scaled(baseWidth), scaled(baseHeight));
    // setSize() calls resized() when the size really changes. The direct call makes sure the
    // transform and layout are applied when it does not.
    resized();
    repaint();
}

// An unknown level is replaced by 100 before it is stored, so the settings receive a valid value.
// With save false the change lasts for this window.
void TQOmnivarAudioProcessorEditor::setZoomLevel(int level, bool save)
{
    if (!isValidZoom(level)) level = 100;
    zoomLevel = level;
    if (save) settings().setValue("zoomLevel", level);
    resizeToZoom();
}

void TQOmnivarAudioProcessorEditor::resized()
{
    // The base class can call this during construction, before the children exist.
    if (picker == nullptr) return;
    const int W = baseWidth;
    const int H = baseHeight;
    const float scale = static_cast<float>(zoomLevel) / 100.0f;
    // Scaling the frame lets the children keep their unscaled bounds. Everything below is
    // therefore in base units, not window pixels.
    zoomFrame->setTransform(juce::AffineTransform::scale(scale));
    zoomFrame->setBounds(0, 0, W, H);

    const bool shown = settings().getBoolValue("isDocDisplayed", true);
    updateDocumentation();

    picker->setBounds(5, 5, juce::jmax(0, W - 10), 60);
    for (auto& display : displays)
        display->setSize(shown ? 180 : W - display->getX() - 5, display->getHeight());

    settingsCog->setBounds(6, H - 36, 32, 32);
    inLevelKnob->setBounds(42, H - 35, 32, 32);
    // Placed from the right edge, so it moves with the width: at 600 it covers 522 to 554, and the
    // bypass button follows at 558.
    outLevelKnob->setBounds(W - 78, H - 35, 32, 32);
    bypassButton->setBounds(W - 42, H - 36, 32, 32);
}

void TQOmnivarAudioProcessorEditor::paint(juce::Graphics& g)
{
    g.fillAll(findColour(TQLookAndFeel::backgroundColourId));
}

// Paints in base units, with the footer taking the bottom 40. The order counts, as the footer
// strip has to cover the gradient before the line and the texts go on top.
void TQOmnivarAudioProcessorEditor::paintFrame(juce::Graphics& g)
{
    const int W = baseWidth;
    const int H = baseHeight;
    g.setGradientFill(juce::ColourGradient(findColour(TQLookAndFeel::backgroundTopColourId), 0.0f, 0.0f,
                                           findColour(TQLookAndFeel::backgroundColourId), 0.0f,
                                           static_cast<float>(H), false));
    g.fillAll();

    const int footerTop = H - 40;
    g.setColour(findColour(TQLookAndFeel::footerBackgroundColourId));
    g.fillRect(0, footerTop, W, 40);
    g.setColour(findColour(TQLookAndFeel::footerLineColourId));
    g.drawLine(0.0f, static_cast<float>(footerTop), static_cast<float>(W), static_cast<float>(footerTop),
               1.0f);

    g.setFont(lookAndFeel->semiBoldFont(28.0f));
    g.setColour(findColour(TQLookAndFeel::footerTitleColourId));
    g.drawText("Tavirro", juce::Rectangle<int>(0, footerTop, W, 40), juce::Justification::centredTop, true);

    g.setFont(lookAndFeel->monoFont(12.0f));
    g.setColour(findColour(TQLookAndFeel::footerBuildInfoColourId));
    // Shares the footer strip with the title: that one hangs from the top, this one rests at the
    // bottom of a box two units shorter.
    g.drawText(buildDateText() + " " + sourceRevisionText(), juce::Rectangle<int>(0, footerTop, W, 38),
               juce::Justification::centredBottom, true);

    if (clipperIcon != nullptr)
    {
        // Restores the graphics context at the end of the block, so the scale and offset do not
        // affect later drawing.
        juce::Graphics::ScopedSaveState state(g);
        // The offset is applied after the scaling, so 10 and 420 are plain frame units and are not
        // multiplied by 0.4.
        g.addTransform(juce::AffineTransform::scale(0.4f).translated(10.0f, 420.0f));
        clipperIcon->draw(g, 0.6f);
    }
}

// Brings the window in line with the processor. Neither flag carries details, so each one leads to
// a full update of its part; several requests between two ticks collapse into one.
void TQOmnivarAudioProcessorEditor::idle()
{
    // exchange() reads and clears in one step. A request that comes in while this block is working
    // sets the flag again and is handled on the next tick, where a separate read and clear could
    // lose it.
    if (processor->editorRefresh.exchange(false))
    {
        updateDocumentation();
        for (auto& knob : knobs) knob->refreshActiveState();
        for (std::size_t i = 0; i < displays.size(); ++i)
        {
            auto& display = displays[i];
            display->valueEditor->setTitle("Edit " + display->parameter->getName(64));
            // Closes a text entry that is still open, since it was started for the previous
            // effect's parameter.
            display->valueEditor->setVisible(false);
            knobs[i]->grabKeyboardFocus();
        }
        picker->refresh();
        repaint();
        // Has to come after the loop, which moves the keyboard focus to the knobs. It gives the
        // focus back to the control that caused the switch: 1 and 2 are set by jogEffect() for
        // previous and next, 3 by a choice from the effect menu. With 0 the focus stays where the
        // loop left it.
        switch (pendingFocus)
        {
        case 1:
            picker->jogPrevious->grabKeyboardFocus();
            break;
        case 2:
            picker->jogNext->grabKeyboardFocus();
            break;
        case 3:
            picker->hamburger->grabKeyboardFocus();
            break;
        default:
            break;
        }
        // Cleared after use, so a later refresh from another source does not pull the focus back
        // to the picker.
        pendingFocus = 0;
    }
    if (processor->paramsChanged.exchange(false))
    {
        // Changes what the button shows without notifying its listeners, so a value that came from
        // the processor is not sent back as a user action. The cast reaches getValue() through the
        // base class, where it is public.
        bypassButton->setToggleState(
            static_cast<juce::AudioProcessorParameter*>(processor->bypassParam)->getValue() >= 0.5f,
            juce::dontSendNotification);
        repaint();
    }
}

// F7 switches the documentation between read-only and editable. The result is false for F7 as
// well, so the key press is passed on as if it had not been used.
bool TQOmnivarAudioProcessorEditor::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::F7Key)
    {
        const bool old = settings().getBoolValue("editorIsReadOnly", true);
        settings().setValue("editorIsReadOnly", !old);
        documentation->setReadOnly(!old);
        // Without an accessibility handler there is no point in an announcement. It says "On" when
        // the old state was read-only, because the field has just become editable.
        if (getAccessibilityHandler() != nullptr)
            juce::AccessibilityHandler::postAnnouncement(
                juce::String("Accessible Documentation Component is ") + (old ? "On" : "Off"),
                juce::AccessibilityHandler::AnnouncementPriority::medium);
    }
    return false;
}

// Hides the documentation or fills and lays it out for the current effect. It runs on effect
// switches, on resizing and after font changes, and replaces the whole text each time, so text
// typed into the editable field does not survive a call.
void TQOmnivarAudioProcessorEditor::updateDocumentation()
{
    // Guards the calls that come before both widgets have been created.
    if (docHeader == nullptr || documentation == nullptr) return;
    if (!settings().getBoolValue("isDocDisplayed", true))
    {
        docHeader->setVisible(false);
        documentation->setVisible(false);
        return;
    }
    docHeader->setVisible(true);
    documentation->setVisible(true);

    const TavirRegistry::tqReg* record = currentRecord();
    // An empty text covers both cases, no effect and an effect without documentation, and leads to
    // the fallback below.
    const std::string text = record != nullptr ? getDocumentation(processor->currentEffectIndex.load()) : "";
    if (!text.empty())
    {
        // Splits the text at the first line end. "# Name\r\nBody" gives the header "# Name" and
        // the text "Body". Without a line end the whole text becomes the header and the body stays
        // empty.
        const auto newline = text.find('\n');
        // The texts have CR LF line ends: the header line ends before the CR.
        docHeaderText = utf8(text.substr(0, newline)).trimCharactersAtEnd("\r");
        docText = newline == std::string::npos ? juce::String() : utf8(text.substr(newline + 1)).trim();
    }
    else
    {
        // The "# " is added so that the cut of two characters further down fits this header as
        // well.
        docHeaderText = "# " + (record != nullptr ? utf8(record->description) : juce::String());
        docText = "No documentation available.";
    }

    juce::String custom;
    // The user's own notes go in front of the built-in text, divided by a separator line. An empty
    // custom file changes nothing.
    if (record != nullptr && readCustomDoc(record->name, custom) && custom.isNotEmpty())
        docText = custom + kDocSeparator + docText;

    // Added to both font heights: an offset of 4 gives 23 for the header and 20 for the body, an
    // offset of -2 gives 17 and 14.
    const int size = lookAndFeel->docFontSize();
    const auto [x, y, w, h] =
        std::array<int, 4>{docArea.getX(), docArea.getY(), docArea.getWidth(), docArea.getHeight()};
    const juce::String headerLine = docHeaderText.substring(2);
    // Sets the header off screen, wrapped to at most three lines, to learn how high it gets. The
    // body is placed from that height, so this has to use the same font as the header is painted
    // with.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(lookAndFeel->mediumFont(19.0f + static_cast<float>(size)), headerLine,
                         static_cast<float>(x + 5), static_cast<float>(y), static_cast<float>(w - 10),
                         static_cast<float>(h), juce::Justification::topLeft, 3);
    const float bh = glyphs.getBoundingBox(0, -1, true).getHeight();

    // With a measured height of 24 the header is 28 high and the body starts 32 below the top,
    // which leaves 4 units between them and 453 for the body.
    docHeader->setBounds(x, y, w, juce::jmax(0, static_cast<int>(bh + 4.0f)));
    docHeader->text = headerLine;
    docHeader->repaint();
    // The title of the header's accessibility handler is its text, so a screen reader has to be
    // told that it has changed.
    if (auto* handler = docHeader->getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);

    const int gap = static_cast<int>(bh + 8.0f);
    documentation->setBounds(x, y + gap, w, juce::jmax(0, h - gap));
    documentation->clear();
    // A juce::TextEditor applies a new font to text added afterwards, so the font is set between
    // clearing and filling.
    documentation->setFont(lookAndFeel->mediumFont(16.0f + static_cast<float>(size)));
    // The false keeps the text editor from sending a change message for a text the user did not
    // type.
    documentation->setText(docText, false);
}

void TQOmnivarAudioProcessorEditor::readFavorites()
{
    // Remembers a malformed file, so that the next write sets a copy aside first. Other outcomes
    // leave the flag false.
    favoritesFileUnreadable = readFavoritesFile(favoritesFile(false), favorites) == FavoritesRead::malformed;
}

// Writes the whole set and replaces the previous contents, so callers first merge in what is on
// disk.
void TQOmnivarAudioProcessorEditor::writeFavorites()
{
    const juce::File file = favoritesFile(true);
    // Never overwrite a file that could not be read: keep it beside the new one.
    if (favoritesFileUnreadable && file.existsAsFile())
        file.copyFileTo(file.getSiblingFile("omnivarFavorites-unreadable.xml").getNonexistentSibling());
    // The new file comes from the set in memory, so later writes need no further copy.
    favoritesFileUnreadable = false;
    writeFavoritesFile(file, favorites);
}

void TQOmnivarAudioProcessorEditor::addFavorite()
{
    const TavirRegistry::tqReg* record = currentRecord();
    if (record == nullptr) return;
    // Start from what is on disk, so changes made in other windows are kept.
    std::set<std::string> onDisk;
    const FavoritesRead read = readFavoritesFile(favoritesFile(false), onDisk);
    // The set from disk replaces the one in memory after a proper read. With any other result the
    // names already held here are kept and written.
    if (read == FavoritesRead::read) favorites = std::move(onDisk);
    if (read == FavoritesRead::malformed) favoritesFileUnreadable = true;
    // The collection is a set, so adding a name that is already there has no effect.
    favorites.insert(record->name);
    writeFavorites();
}

// Follows the same steps as addFavorite(). Without a current effect nothing is erased, but the set
// is still written.
void TQOmnivarAudioProcessorEditor::removeFavorite()
{
    std::set<std::string> onDisk;
    const FavoritesRead read = readFavoritesFile(favoritesFile(false), onDisk);
    if (read == FavoritesRead::read) favorites = std::move(onDisk);
    if (read == FavoritesRead::malformed) favoritesFileUnreadable = true;
    if (const TavirRegistry::tqReg* record = currentRecord()) favorites.erase(record->name);
    writeFavorites();
}

// Falls back to "Recommended" while the user has not chosen a collection.
std::string TQOmnivarAudioProcessorEditor::currentCollection() const
{
    return settings().getValue("collection", "Recommended").toStdString();
}

void TQOmnivarAudioProcessorEditor::setCollection(const std::string& name)
{
    settings().setValue("collection", utf8(name));
    picker->refresh();
}

// Moves to the next (1) or previous (-1) effect that passes the collection and mono filters.
// Favorites are walked in the order of their own set; the other collections are walked in registry
// order, alphabetical or by quality. If no other effect passes, the current one stays.
void TQOmnivarAudioProcessorEditor::jogEffect(int step)
{
    const std::string collection = currentCollection();
    const bool quality = settings().getValue("ordering") == "dorvan";
    // Noted before the switch, so that the refresh it causes can return the focus to the jog
    // button used: 2 for next, 1 for previous.
    pendingFocus = step == 1 ? 2 : 1;
    const bool monoOnly = isMonoBus();
    const int32 current = processor->currentEffectIndex.load();
    const auto& reg = TavirRegistry::registry();
    if (current < 0 || current >= reg.size()) return;

    if (collection == favoritesCollectionName && !favorites.empty())
    {
        // Names that are no effect cannot be stepped to.
        std::vector<std::string> list;
        for (const auto& name : favorites)
            if (reg.find(name)) list.push_back(name);
        // filterMonoCapable() returns the new end of the kept names, in the manner of
        // std::remove_if, and the erase cuts off what is left behind it.
        list.erase(filterMonoCapable(list.begin(), list.end(), monoOnly), list.end());
        if (!list.empty())
        {
            const auto& name = reg.registry[static_cast<std::size_t>(current)].name;
            const auto found = std::find(list.begin(), list.end(), name);
            // An effect that is no favorite starts at -1. Next then gives 0, the first favorite;
            // previous gives -2, which wraps to the last. In a list of three, next from 2 gives 3
            // and wraps to 0.
            int64_t p = found == list.end() ? -1 : static_cast<int64_t>(found - list.begin());
            p += step;
            if (p < 0) p = static_cast<int64_t>(list.size()) - 1;
            if (p >= static_cast<int64_t>(list.size())) p = 0;
            // The lookup holds a value because names unknown to the registry were left out when
            // the list was built.
            processor->setEffectFromUI(*reg.find(list[static_cast<std::size_t>(p)]));
            return;
        }
    }

    // Null means no filter. It stays null for the collection of all effects and for a name the
    // registry does not have, which includes favorites when none can be used, if no collection
    // bears that key.
    const std::unordered_set<std::string>* members = nullptr;
    if (collection != allCollectionName)
        if (const auto found = reg.fxByCollection.find(collection); found != reg.fxByCollection.end())
            members = &found->second;

    // Every walk comes back to the start within one lap of the registry; the bound only
    // guards against orderings that do not hold every effect.
    int32 n = stepEffectIndex(quality, current, step);
    // Ends when the walk is back at the current effect. The start value is already one step on, so
    // the current effect itself is not tested.
    for (int32 guard = 0; n != current && guard <= reg.size(); ++guard)
    {
        const auto& record = reg.registry[static_cast<std::size_t>(n)];
        const bool inCollection = members == nullptr || members->count(record.name) > 0;
        if (inCollection && (!monoOnly || record.monoCapable))
        {
            processor->setEffectFromUI(n);
            return;
        }
        n = stepEffectIndex(quality, n, step);
    }
}

juce::PopupMenu::Item TQOmnivarAudioProcessorEditor::effectItem(const TavirRegistry::tqReg& record,
                                                                const juce::String& text, bool monoBus,
                                                                bool allowStereo, bool showIcons)
{
    juce::PopupMenu::Item item(text);
    // Disabled in one case only: a stereo effect on a mono bus while stereo effects are not
    // allowed there.
    item.isEnabled = allowStereo || !monoBus || record.monoCapable;
    if (monoBus || showIcons)
    {
        const juce::Drawable* icon = record.monoCapable ? monoIcon.get() : stereoIcon.get();
        // The menu item owns its image, so it gets a copy and the editor keeps the original for
        // the next item.
        if (icon != nullptr) item.image = icon->createCopy();
    }
    const TavirRegistry::tqReg* current = currentRecord();
    item.isTicked = current != nullptr && current->name == record.name;
    // The action holds the name, not the editor: a menu may outlive its window.
    item.action = [safe = SafeEditor(this), name = record.name]
    {
        auto* editor = safe.getComponent();
        if (editor == nullptr) return;
        // Looks the name up again when the item is chosen, because the action stores no index.
        const auto index = TavirRegistry::registry().find(name);
        if (!index) return;
        editor->pendingFocus = 3;
        editor->processor->setEffectFromUI(*index);
    };
    return item;
}

// Builds the effect menu from the favorites, the collection filter and the categories. With
// currentCategoryOnly the effects of the current category go straight into the top level;
// otherwise each category gets a submenu. Ticks, filters and order are fixed when the menu is
// built, so a new menu is made for each showing.
juce::PopupMenu TQOmnivarAudioProcessorEditor::buildEffectMenu(bool currentCategoryOnly)
{
    const auto& reg = TavirRegistry::registry();
    const TavirRegistry::tqReg* current = currentRecord();
    const std::string currentName = current != nullptr ? current->name : std::string();
    const std::string currentCategory = current != nullptr ? current->category : std::string();
    const bool monoBus = isMonoBus();
    const bool allowStereo = settings().getBoolValue("stereoZezavarInMono", true);
    const bool showIcons = settings().getBoolValue("alwaysShowMonoStereoIcon", false);
    const std::string collection = currentCollection();
    // Any value other than "dorvan", including a missing one, means alphabetical order.
    const bool quality = settings().getValue("ordering") == "dorvan";
    const auto item = [&](const std::string& name, const juce::String& text)
    {
        // Dereferences the lookup without a check, so callers have to make sure first that the
        // name is in the registry.
        const auto& record = reg.registry[static_cast<std::size_t>(*reg.find(name))];
        return effectItem(record, text, monoBus, allowStereo, showIcons);
    };

    juce::PopupMenu menu;
    menu.setLookAndFeel(popupLookAndFeel.get());
    menu.addSectionHeader(currentCategoryOnly ? "Tavirro - " + utf8(currentCategory) : "Tavirro Omnivar");
    menu.addSeparator();

    // Left out when the favorites are already the active collection, as the categories below then
    // list the same effects.
    if (!favorites.empty() && collection != favoritesCollectionName)
    {
        juce::PopupMenu sub;
        sub.addSectionHeader("Favorites");
        sub.addSeparator();
        int added = 0;
        for (const auto& name : favorites)
        {
            const auto index = reg.find(name);
            // A stored favorite may name an effect that this registry does not have.
            if (!index) continue;
            const auto& record = reg.registry[static_cast<std::size_t>(*index)];
            sub.addItem(item(name, utf8(name) + " (" + utf8(record.category) + ")"));
            ++added;
        }
        // Avoids an empty submenu when none of the stored names was found.
        if (added > 0)
        {
            menu.addSubMenu("Favorites", sub, true);
            menu.addSeparator();
        }
    }

    {
        juce::PopupMenu sub;
        const SafeEditor safe(this);
        const auto collectionItem = [&](const std::string& text, const std::string& key)
        {
            juce::PopupMenu::Item entry(utf8(text));
            entry.isTicked = collection == key;
            // Captures the key by value, since the menu item is used after this function has
            // returned.
            entry.action = [safe, key]
            {
                if (auto* editor = safe.getComponent()) editor->setCollection(key);
            };
            return entry;
        };
        for (const auto& [key, names] : reg.fxByCollection) sub.addItem(collectionItem(key, key));
        sub.addSeparator();
        if (!favorites.empty()) sub.addItem(collectionItem("Favorites", favoritesCollectionName));
        sub.addItem(collectionItem("All Zezavar", allCollectionName));
        menu.addSubMenu("Filter by Collection", sub, true);
        menu.addSeparator();
    }

    // Static so that members can refer to it like to a real entry, without copying a set. An empty
    // set means no filter by collection, which lets a collection name without a registry entry
    // show the full list.
    static const std::unordered_set<std::string> noMembers;
    const auto foundSet = reg.fxByCollection.find(collection);
    const auto& members = foundSet != reg.fxByCollection.end() ? foundSet->second : noMembers;
    const auto& categories = quality ? reg.fxByCategoryQuality : reg.fxByCategoryAlpha;
    for (const auto& [category, names] : categories)
    {
        if (currentCategoryOnly && category != currentCategory) continue;
        juce::PopupMenu sub;
        // Lets the loop below fill either the top level or the submenu with the same code.
        juce::PopupMenu& target = currentCategoryOnly ? menu : sub;
        int added = 0;
        for (const auto& name : names)
        {
            // Favorites are checked against the editor's own set. With no favorites stored this
            // test is skipped, so the menu is not emptied by the choice of collection.
            if (collection == favoritesCollectionName && !favorites.empty() && favorites.count(name) == 0)
                continue;
            if (collection != allCollectionName && !members.empty() && members.count(name) == 0) continue;
            if (!reg.find(name)) continue;
            target.addItem(item(name, utf8(name)));
            ++added;
        }
        // Categories left empty by the filters are dropped, and the one that holds the current
        // effect is ticked.
        if (!currentCategoryOnly && added > 0)
            menu.addSubMenu(utf8(category), sub, true, nullptr, category == currentCategory);
    }

    menu.addSeparator();
    juce::PopupMenu::Item manual("Read the Plugin Manual");
    manual.action = [] { juce::URL(kManualUrl).launchInDefaultBrowser(); };
    menu.addItem(std::move(manual));
    return menu;
}

// Returns as soon as the menu is up; the chosen action runs later. The target area is an empty
// rectangle at the mouse position, so the menu opens there, while the frame remains the component
// it belongs to.
void TQOmnivarAudioProcessorEditor::showEffectMenu(bool currentCategoryOnly)
{
    juce::PopupMenu menu = buildEffectMenu(currentCategoryOnly);
    const auto mouse = juce::Desktop::getMousePosition();
    menu.showMenuAsync(juce::PopupMenu::Options()
                           .withTargetComponent(zoomFrame.get())
                           .withTargetScreenArea({mouse.x, mouse.y, 0, 0})
                           .withMaximumNumColumns(1));
}

// Builds the settings menu with ticks that show the state at this moment. Actions that touch the
// window are wrapped in action(), and those that open a page or a folder need no editor.
juce::PopupMenu TQOmnivarAudioProcessorEditor::createSettingsMenu()
{
    const SafeEditor safe(this);
    // Wraps a body so that it runs with the editor if that still exists and does nothing
    // otherwise. This is needed because the user may close the window while the menu is open.
    const auto action = [safe](std::function<void(TQOmnivarAudioProcessorEditor&)> body)
    {
        return [safe, body]
        {
            if (auto* editor = safe.getComponent()) body(*editor);
        };
    };
    const auto entry = [](const juce::String& text, bool ticked, std::function<void()> run)
    {
        juce::PopupMenu::Item item(text);
        item.isTicked = ticked;
        item.action = std::move(run);
        return item;
    };
    const bool quality = settings().getValue("ordering") == "dorvan";

    juce::PopupMenu menu;
    menu.addSectionHeader("Settings");
    menu.addSeparator();

    {
        juce::PopupMenu sub;
        const char* const names[] = {"Follow System Settings", "Always Dark", "Always Light"};
        // Strategies count from 1 while the names count from 0, hence the strategy - 1.
        for (int strategy = 1; strategy <= 3; ++strategy)
            sub.addItem(entry(names[strategy - 1], colorStrategy == strategy,
                              action([strategy](auto& e) { e.setColorStrategy(strategy, true); })));
        menu.addSubMenu("Color Scheme", sub, true);
    }
    {
        juce::PopupMenu sub;
        for (const int level : kZoomLevels)
            sub.addItem(entry(juce::String(level) + "%", zoomLevel == level,
                              action([level](auto& e) { e.setZoomLevel(level, true); })));
        menu.addSubMenu("Zoom", sub, true);
    }
    {
        juce::PopupMenu sub;
        const int size = settings().getIntValue("docFontSize", 0);
        const std::pair<const char*, int> sizes[] = {
            {"Small", -2}, {"Regular", 0}, {"Large", 2}, {"Extra-Large", 4}};
        for (const auto& [text, value] : sizes)
            sub.addItem(entry(text, size == value,
                              action(
                                  [value = value](auto& e)
                                  {
                                      e.settings().setValue("docFontSize", value);
                                      // Storing the size changes nothing on screen by itself; this
                                      // lays the text out again with the new offset.
                                      e.updateDocumentation();
                                  })));
        menu.addSubMenu("Documentation Font", sub, true);
    }
    menu.addItem(entry("Show Documentation", settings().getBoolValue("isDocDisplayed", true),
                       action(
                           [](auto& e)
                           {
                               // Reads the setting again when chosen instead of relying on the
                               // state at build time. resizeToZoom() then switches the window
                               // between its two widths.
                               e.settings().setValue("isDocDisplayed",
                                                     !e.settings().getBoolValue("isDocDisplayed", true));
                               e.resizeToZoom();
                           })));
    menu.addSeparator();
    {
        const bool readOnly = settings().getBoolValue("editorIsReadOnly", true);
        menu.addItem(entry("Use Accessible Documentation Component", !readOnly,
                           action(
                               [readOnly](auto& e)
                               {
                                   e.settings().setValue("editorIsReadOnly", !readOnly);
                                   // The captured value is the state when the menu was built,
                                   // which is also what the tick shows, so choosing the entry
                                   // gives the opposite of what the user saw.
                                   e.documentation->setReadOnly(!readOnly);
                               })));
    }
    menu.addSeparator();
    menu.addItem(entry("Alphabetical Order Menus", !quality,
                       action([](auto& e) { e.settings().setValue("ordering", "alpha"); })));
    menu.addItem(entry("Dorvan (Quality) Order Menus", quality,
                       action([](auto& e) { e.settings().setValue("ordering", "dorvan"); })));
    menu.addSeparator();
    {
        const TavirRegistry::tqReg* current = currentRecord();
        const juce::String name = current != nullptr ? utf8(current->name) : juce::String();
        // The name is captured when the menu is built, so the effect stored is the one shown in
        // the entry even if another has been selected since.
        menu.addItem(entry("Make " + name + " your default effect", false,
                           action([name](auto& e) { e.settings().setValue("startupEffect", name); })));
    }
    menu.addSeparator();
    menu.addItem(
        entry("Open Plugin Manual...", false, [] { juce::URL(kManualUrl).launchInDefaultBrowser(); }));
    menu.addSeparator();
    menu.addItem(entry("Show Config Dir...", false,
                       [] { userDataDirectory(true).getChildFile("customDocs").revealToUser(); }));
    menu.addSeparator();
    {
        juce::PopupMenu sub;
        sub.addSectionHeader("Mono behaviour");
        sub.addSeparator();
        sub.addItem(entry("Allow stereo plugins in mono mode (global)",
                          settings().getBoolValue("stereoZezavarInMono", true),
                          action(
                              [](auto& e) {
                                  e.settings().setValue(
                                      "stereoZezavarInMono",
                                      !e.settings().getBoolValue("stereoZezavarInMono", true));
                              })));
        sub.addSeparator();
        auto* mono = processor->monoBehaviourParam;
        const int behaviour = mono->get();
        const auto setBehaviour = [](int value)
        {
            return [value](auto& e)
            {
                auto* p = e.processor->monoBehaviourParam;
                // The host expects a value from 0 to 1, so the choice is first converted from the
                // parameter's own range.
                p->setValueNotifyingHost(p->getNormalisableRange().convertTo0to1(static_cast<float>(value)));
            };
        };
        sub.addItem(entry("Output only L channel", behaviour == 0, action(setBehaviour(0))));
        sub.addItem(entry("Output L+R channel", behaviour == 2, action(setBehaviour(2))));
        sub.addSeparator();
        const auto part = [](int channels, const char* suffix) {
            // Gives, for example, "Mono -> Stereo" for one input and two outputs. Counts other
            // than 1 and 2 read "Unknown".
            return juce::String(channels == 1 ? "Mono" : channels == 2 ? "Stereo" : "Unknown") + suffix;
        };
        juce::PopupMenu::Item layout("Bus layout: " + part(processor->getTotalNumInputChannels(), " -> ") +
                                     part(processor->getTotalNumOutputChannels(), ""));
        // An information line: it is disabled and its action is empty, so it cannot be chosen.
        layout.isEnabled = false;
        layout.action = [] {};
        sub.addItem(std::move(layout));
        menu.addSubMenu("Channel Layout", sub, true);
    }
    menu.addSeparator();
    {
        juce::PopupMenu sub;
        sub.addItem(entry(kHomeLabel, false, [] { juce::URL(kHomeUrl).launchInDefaultBrowser(); }));
        sub.addItem(entry("Download Latest Version...", false,
                          [] { juce::URL(kDownloadUrl).launchInDefaultBrowser(); }));
        sub.addSeparator();
        juce::PopupMenu::Item built("Built: " + buildDateText() + " at " + buildTimeText());
        built.isEnabled = false;
        built.action = [] {};
        sub.addItem(std::move(built));
        juce::PopupMenu::Item hash("Git Hash: " + sourceRevisionText());
        hash.isEnabled = false;
        hash.action = [] {};
        sub.addItem(std::move(hash));
        menu.addSubMenu("About", sub, true);
    }
    return menu;
}

// Strategy 1 follows the system, 2 is dark and 3 is light. Other values leave the palette as it
// is, which at startup is the one picked by the look-and-feel's constructor from the system
// setting.
void TQOmnivarAudioProcessorEditor::applyPalette(int strategy)
{
    if (lookAndFeel == nullptr) return;
    const bool dark = juce::Desktop::getInstance().isDarkModeActive();
    if (strategy == 2 || (strategy == 1 && dark))
        lookAndFeel->setDarkColours();
    else if (strategy == 3 || strategy == 1)
        lookAndFeel->setLightColours();
}

// Changes the palette at once and then lets darkModeSettingChanged() pass the new colours to the
// widgets. With save false the stored strategy is not touched.
void TQOmnivarAudioProcessorEditor::setColorStrategy(int strategy, bool save)
{
    if (lookAndFeel == nullptr) return;
    colorStrategy = strategy;
    if (save) settings().setValue("colorStrategy", strategy);
    applyPalette(strategy);
    darkModeSettingChanged();
}

// Called by JUCE when the system setting changes, and directly after a change of strategy. The
// palette is picked again only under strategy 1; the rest is needed in both cases, because text
// editors hold colours of their own. The null checks cover calls during construction.
void TQOmnivarAudioProcessorEditor::darkModeSettingChanged()
{
    if (colorStrategy == 1) applyPalette(1);
    if (documentation != nullptr)
        documentation->applyColourToAllText(findColour(TQLookAndFeel::documentationTextColourId), true);
    if (picker != nullptr) picker->styleTypeahead();
    for (auto& display : displays)
        if (display != nullptr) display->styleValueEditor();
    repaint();
}

juce::Component* TQOmnivarAudioProcessorEditor::FxFocusTrav::getDefaultComponent(juce::Component*)
{
    return editor->picker.get();
}

std::vector<juce::Component*> TQOmnivarAudioProcessorEditor::FxFocusTrav::getAllComponents(juce::Component*)
{
    // Returns the list unfiltered; hidden entries are left out in step() instead.
    return editor->focusOrder;
}

// Finds the neighbour of current in the focus order, skipping what is hidden or not accessible.
// With the documentation hidden, a forward step from the last effect knob passes over header and
// text and lands on the settings button. There is no wrap-around: past either end the result is
// null.
juce::Component* TQOmnivarAudioProcessorEditor::FxFocusTrav::step(juce::Component* current,
                                                                  int direction) const
{
    const auto& order = editor->focusOrder;
    const auto found = std::find(order.begin(), order.end(), current);
    // A component outside the list, such as a parameter display, has no neighbour here.
    if (found == order.end()) return nullptr;
    const auto eligible = [](juce::Component* c)
    { return c != nullptr && c->isVisible() && c->isAccessible(); };
    if (direction == 1)
    {
        for (auto it = found + 1; it != order.end(); ++it)
            if (eligible(*it)) return *it;
    }
    else if (direction == -1)
    {
        for (auto it = found; it != order.begin();)
        {
            // Decremented before the test, so the search starts with the entry before current and
            // still covers the first one.
            --it;
            if (eligible(*it)) return *it;
        }
    }
    return nullptr;
}
} // namespace taviromnivar
