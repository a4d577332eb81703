/*
 * Declares the plugin window as one class that owns its controls, together with the tables that
 * feed the filter type and mode menus. Parameter changes reach it through the listener callbacks,
 * while the attachments tie single controls straight to parameters. The show and apply methods
 * split each menu into opening it and acting on a result code. Members are destroyed in reverse
 * order of declaration, so their order here is part of the design.
 */
#pragma once

// The editor window of the pattern filter: every control, their layout and refresh, and the
// icons of the buttons it draws itself.

#include "editor/LookAndFeel.h"
#include "editor/Panels.h"
#include "editor/Tools.h"
#include "editor/View.h"

#include <vector>

namespace vorla
{

// The filter type menu: section titles and the types under each, and the mode items of a type.
struct FilterMenuSection
{
    const char* title;
    // The labels are bare pointers and are not copied, so they must point at text that outlives
    // the table, such as string literals.
    std::vector<std::pair<int, const char*>> items; // filter type, label
};
const std::vector<FilterMenuSection>& filterTypeSections();
// JUCE popup menus return 0 when closed without a choice, so 0 cannot serve as an item id.
std::vector<std::pair<int, juce::String>> filterModeItems(int filterType); // item id, label
juce::String filterModeLabel(int filterType, int mode);

class VORLAAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::ChangeListener
{
public:
    explicit VORLAAudioProcessorEditor(VORLAAudioProcessor& p);
    ~VORLAAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void updateUI();
    // JUCE calls this on whichever thread changed the parameter, possibly the audio thread, so
    // controls must not be touched directly from here.
    void parameterChanged(const juce::String& id, float value) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    void showFilterTypeMenu();
    void showFilterModeMenu();
    void applyFilterTypeResult(int r);
    void applyFilterModeResult(int r);
    void shiftPattern(int direction);
    void undoOrRedo(bool redo);
    void clickResonancePattern(int i);
    void clickLink();
    void clickAudioSettings();
    void clickBands();
    void clickEnvelope();
    void clickEnvelopePower(bool resonance);
    void clickPaint();
    void clickSeq();

    static const juce::StringArray& listenedParameters();

    // Hides the base class member of the same name, which has only the general AudioProcessor
    // type. The window does not own it.
    VORLAAudioProcessor& processor;
    bool initialised = false;
    // Declared ahead of the controls so that it is destroyed after them.
    std::unique_ptr<CustomLookAndFeel> lookAndFeel;
    std::unique_ptr<About> about;
    juce::OwnedArray<juce::TextButton> cutoffPatternButtons, resPatternButtons;
    juce::Label logo;
    juce::ComboBox syncBox;
    // An attachment refers to its control, so each one is declared after that control and is
    // destroyed first. Keep that order when adding more.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> syncAttachment;
    juce::Label patSyncLabel;
    juce::ComboBox patSyncBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> patSyncAttachment;
    juce::Slider stereoSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> stereoAttachment;
    std::unique_ptr<SettingsButton> settingsButton;
    std::unique_ptr<TextDial> mixDial;
    std::unique_ptr<EnvelopeWidget> cutoffEnvelope, resEnvelope;
    juce::TextButton bandsButton{"Bands"};
    std::unique_ptr<BandsWidget> bands;
    std::unique_ptr<Rotary> cutoffKnob, resKnob, driveKnob, cutOffsetKnob, resOffsetKnob, morphKnob,
        slopeKnob, rateKnob, smoothKnob, attackKnob, releaseKnob, tensionKnob, tensionAtkKnob, tensionRelKnob;
    std::unique_ptr<AudioWidget> audioPanel;
    std::unique_ptr<Meter> meter;
    juce::ComboBox algoBox;
    juce::TextButton linkButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> algoAttachment;
    juce::TextButton filterTypeButton, filterModeButton;
    juce::TextButton resEnvelopeButton{"Envelope"}, resPowerButton, cutEnvelopeButton{"Envelope"},
        cutPowerButton;
    juce::TextButton shiftRightButton;
    juce::TextButton shiftLeftButton, undoButton{"undo"}, redoButton{"redo"};
    juce::TextButton paintButton{"Paint"}, seqButton{"Seq"};
    juce::ComboBox pointModeBox;
    juce::Label pointIcon;
    juce::TextButton playButton;
    juce::Label triggerLabel;
    juce::ComboBox triggerBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> triggerAttachment;
    juce::TextButton audioSettingsButton;
    juce::TextButton snapButton{"Snap"};
    std::unique_ptr<GridSelector> gridSelector;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> snapAttachment;
    std::unique_ptr<View> view;
    juce::Label latencyNotice;
    std::unique_ptr<PaintToolWidget> paintTools;
    std::unique_ptr<SequencerWidget> sequencerBar;
    // With no parent the tips open in a desktop window of their own, after the mouse has rested
    // for 700 ms.
    juce::TooltipWindow tooltipWindow{nullptr, 700};

    // How many refreshes have run (the window's own bookkeeping, read by its checks).
    int refreshCount = 0;

private:
    // Hands the callable to postTo with this window as its target.
    template <typename Fn> void post(Fn fn) { postTo(this, fn); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VORLAAudioProcessorEditor)
};

} // namespace vorla
