// The window of Tavirro Omnivar: the picker bar, ten knobs with value displays, the
// level knobs, the documentation panel and the footer, laid out on a 600 x 600 design
// surface that one transform scales by the zoom level.
#pragma once

#include "host/TQOmnivarAudioProcessor.h"
#include "host/TavirRegistry.h"
#include "host/editor/EditorLogic.h"
#include "host/editor/EditorWidgets.h"
#include "host/editor/TQLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace taviromnivar
{
// Gathers the plug-in window's state and widgets around one editor object, to which small nested
// helpers forward their callbacks. Timer ticks arrive through idle(), frame painting through
// paintFrame(), and focus moves through a traverser that steps from one component to another. The
// effect, its parameters and the settings file are reached through the processor, which the editor
// points to but doesn't own. Widgets are held by unique_ptr, so their declaration order also fixes
// the order in which they are torn down.
class TQOmnivarAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::AsyncUpdater,
                                      public juce::DarkModeSettingListener
{
public:
    // Holds a plain back pointer, so it must not tick once the editor is gone; the editor owning
    // it keeps the two lifetimes together.
    class IdleTimer : public juce::Timer
    {
    public:
        explicit IdleTimer(TQOmnivarAudioProcessorEditor* owner) : editor(owner) {}
        void timerCallback() override { editor->idle(); }
        TQOmnivarAudioProcessorEditor* editor;
    };

    class ZoomFrame : public juce::Component
    {
    public:
        explicit ZoomFrame(TQOmnivarAudioProcessorEditor* owner) : editor(owner) {}
        void paint(juce::Graphics& g) override { editor->paintFrame(g); }
        TQOmnivarAudioProcessorEditor* editor;
    };

    // Forward and backward moves share step(), with 1 and -1 as the direction, so both follow the
    // same rules for finding a neighbour.
    class FxFocusTrav : public juce::ComponentTraverser
    {
    public:
        explicit FxFocusTrav(TQOmnivarAudioProcessorEditor* owner) : editor(owner) {}
        juce::Component* getDefaultComponent(juce::Component*) override;
        juce::Component* getNextComponent(juce::Component* current) override { return step(current, 1); }
        juce::Component* getPreviousComponent(juce::Component* current) override { return step(current, -1); }
        std::vector<juce::Component*> getAllComponents(juce::Component*) override;
        juce::Component* step(juce::Component* current, int direction) const;
        TQOmnivarAudioProcessorEditor* editor;
    };

    // Percentages of the design size: 75 turns the 600-unit side into 450, and 200 turns it into
    // 1200.
    static constexpr int kZoomLevels[] = {75, 90, 100, 125, 150, 175, 200};

    explicit TQOmnivarAudioProcessorEditor(TQOmnivarAudioProcessor& owner);
    ~TQOmnivarAudioProcessorEditor() override;

    // The caller owns the returned traverser, which keeps only a raw pointer back to this editor.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    // AsyncUpdater leaves this pure virtual, so a body is required even though a triggered update
    // does nothing here.
    void handleAsyncUpdate() override {}
    void darkModeSettingChanged() override;

    void resizeToZoom();
    void setZoomLevel(int level, bool save);
    void paintFrame(juce::Graphics& g);
    void idle();

    // Documentation panel.
    void updateDocumentation();

    // Favourites.
    void readFavorites();
    void writeFavorites();
    void addFavorite();
    void removeFavorite();

    // Selection.
    void jogEffect(int step);
    std::string currentCollection() const;
    void setCollection(const std::string& name);

    // Menus: built here, shown asynchronously.
    juce::PopupMenu buildEffectMenu(bool currentCategoryOnly);
    void showEffectMenu(bool currentCategoryOnly);
    juce::PopupMenu createSettingsMenu();
    void setColorStrategy(int strategy, bool save);

    // The record of the current effect, or null when the registry holds nothing there.
    const TavirRegistry::tqReg* currentRecord() const;
    // Hands out a writable file from a const method, because the constness of the editor doesn't
    // reach through the processor pointer. The processor's properties must already exist, as they
    // are dereferenced unchecked.
    juce::PropertiesFile& settings() const { return *processor->properties; }
    bool isMonoBus() const;
    static bool isValidZoom(int level);

    const std::string allCollectionName = "All";
    const std::string favoritesCollectionName = "Favorites";
    TQOmnivarAudioProcessor* processor;
    int baseWidth = 600;
    int baseHeight = 600;
    int zoomLevel = 100;
    // The look-and-feels outlive every widget that paints with them.
    std::unique_ptr<TQLookAndFeel> lookAndFeel;
    std::unique_ptr<TQEffectPopupLookAndFeel> popupLookAndFeel;
    std::unique_ptr<IdleTimer> idleTimer;
    // Members are destroyed in reverse order, so the widgets declared below go before this frame,
    // and the frame before the look-and-feels.
    std::unique_ptr<ZoomFrame> zoomFrame;
    std::unique_ptr<Picker> picker;
    std::array<std::unique_ptr<ParamKnob>, 10> knobs;
    std::array<std::unique_ptr<ParamDisp>, 10> displays;
    // Atomic, so another thread can touch these flags without a lock. Each is independent: a
    // reader may see one change before the other.
    std::atomic<bool> inLevelActive{true};
    std::atomic<bool> outLevelActive{true};
    std::unique_ptr<ParamKnob> inLevelKnob, outLevelKnob;
    std::unique_ptr<juce::Drawable> clipperIcon, monoIcon, stereoIcon;
    juce::Rectangle<int> docArea;
    std::unique_ptr<juce::TextEditor> documentation;
    std::unique_ptr<DocHeader> docHeader;
    std::unique_ptr<SettingsCog> settingsCog;
    std::unique_ptr<BypassButton> bypassButton;
    juce::String docText;
    juce::String docHeaderText;
    // Non-owning pointers: replacing or resetting a widget leaves its old entry dangling until
    // this list is rebuilt.
    std::vector<juce::Component*> focusOrder;
    // A set, so adding a name twice keeps one entry and iteration runs in sorted order, not in
    // order of adding.
    std::set<std::string> favorites;
    int pendingFocus = 0;
    int colorStrategy = 1;

private:
    juce::PopupMenu::Item effectItem(const TavirRegistry::tqReg& record, const juce::String& text,
                                     bool monoBus, bool allowStereo, bool showIcons);
    void applyPalette(int strategy);
    // True when the last read of the favourites file found something unreadable there.
    bool favoritesFileUnreadable = false;

    // Copying would leave the helpers' back pointers aimed at the original editor.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TQOmnivarAudioProcessorEditor)
};
} // namespace taviromnivar
