// The widgets of the effect host window: the picker bar with its buttons and the
// type-ahead search, the parameter knobs and value displays, and the footer buttons
// and documentation header.
#pragma once

#include "host/TavirOmnivarBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace taviromnivar
{
// The widgets here keep the editor as a plain pointer, so its full type is not needed in this
// header, and none of them owns or frees it.
class TQOmnivarAudioProcessorEditor;

// The nested buttons and the list model point back to this Picker, which holds them through
// unique_ptr, so none of them may be kept alive beyond it. From outside, the editor calls
// refresh() after an effect switch or a change of collection, and styleTypeahead() after a palette
// change.
class Picker : public juce::Component, public juce::TextEditor::Listener
{
public:
    class Jog : public juce::Button
    {
    public:
        Jog(Picker* owner, const juce::String& name, int direction);
        void mouseEnter(const juce::MouseEvent&) override;
        void mouseExit(const juce::MouseEvent&) override;
        void mouseDown(const juce::MouseEvent&) override;
        void mouseUp(const juce::MouseEvent&) override;
        bool keyPressed(const juce::KeyPress& key) override;
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

        Picker* picker;
        int direction;
        bool hovered = false;
    };

    class Hamburger : public juce::Button
    {
    public:
        explicit Hamburger(Picker* owner);
        void mouseEnter(const juce::MouseEvent&) override;
        void mouseExit(const juce::MouseEvent&) override;
        void mouseDown(const juce::MouseEvent&) override;
        bool keyPressed(const juce::KeyPress& key) override;
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

        Picker* picker;
        bool hovered = false;
    };

    class Heart : public juce::ToggleButton, public juce::Button::Listener
    {
    public:
        explicit Heart(Picker* owner);
        ~Heart() override;
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
        void buttonClicked(juce::Button*) override;

        Picker* picker;
    };

    // Serves the type-ahead list from rows, one line per entry. A juce::ListBox keeps its own idea
    // of the row count, so after rows has changed it needs updateContent() to pick up the new
    // size.
    class TALBM : public juce::ListBoxModel
    {
    public:
        explicit TALBM(Picker* owner) : picker(owner) {}
        int getNumRows() override { return static_cast<int>(rows.size()); }
        void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
        void listBoxItemClicked(int row, const juce::MouseEvent&) override;

        std::vector<int32> rows;
        Picker* picker;
    };

    explicit Picker(TQOmnivarAudioProcessorEditor* owner);
    ~Picker() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

    void refresh();
    bool isFavorite() const;
    void jogRepeat(int direction, juce::int64 pressId);
    void openTypeahead();
    void closeTypeahead();
    void updateTypeahead();
    // Colours and font of the type-ahead field and list from the look-and-feel.
    void styleTypeahead();

    // The editor copies the raw pointers of these two, the heart and the hamburger into its focus
    // order once, in its constructor. Replacing one of them later would leave a dangling entry
    // there, so they have to last as long as the Picker.
    std::unique_ptr<Jog> jogPrevious, jogNext;
    std::unique_ptr<Heart> heart;
    std::unique_ptr<Hamburger> hamburger;
    juce::Rectangle<float> nameArea;
    juce::Rectangle<float> categoryArea;
    juce::int64 jogPressId = 0;
    // The next step of a held jog button. A member rather than a one-shot timer callback, so
    // that closing the editor while a button is held leaves nothing pending behind it.
    class JogRepeatTimer : public juce::Timer
    {
    public:
        explicit JogRepeatTimer(Picker& owner) : picker(owner) {}
        void schedule(int milliseconds, int dir, juce::int64 press);
        void timerCallback() override;

    private:
        // A reference is enough because the timer is itself a member of the Picker it points to.
        Picker& picker;
        int direction = 0;
        juce::int64 pressId = 0;
    };
    // The Picker is still under construction when *this is passed, which works because the timer's
    // constructor does no more than bind the reference. The juce::Timer destructor stops a running
    // timer, so a scheduled step ends with the Picker.
    JogRepeatTimer jogRepeatTimer{*this};
    TQOmnivarAudioProcessorEditor* editor;
    std::unique_ptr<juce::TextEditor> typeahead;
    std::unique_ptr<juce::ListBox> typeaheadList;
    std::unique_ptr<TALBM> typeaheadModel;
};

// One class serves two uses: the ten effect parameters, with index 0 to 9, and the input and
// output level knobs, which the editor creates with index -1 and a label.
class ParamKnob : public juce::Component
{
public:
    class AH : public juce::AccessibilityHandler
    {
    public:
        explicit AH(ParamKnob& owner);
        juce::String getTitle() const override;
        ParamKnob& knob;
    };

    // The value side of accessibility. It reports itself as writable, so assistive tools can
    // change the parameter by number through setValue(); a value sent as text is ignored.
    class AHValue : public juce::AccessibilityValueInterface
    {
    public:
        explicit AHValue(ParamKnob& owner) : knob(owner) {}
        bool isReadOnly() const override { return false; }
        double getCurrentValue() const override;
        juce::String getCurrentValueAsString() const override;
        void setValue(double newValue) override;
        void setValueAsString(const juce::String&) override {}
        juce::AccessibilityValueInterface::AccessibleValueRange getRange() const override;
        ParamKnob& knob;
    };

    ParamKnob(const juce::String& name, juce::RangedAudioParameter* parameter,
              const std::atomic<bool>* active, TQOmnivarAudioProcessorEditor* editor, int index);

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The editor's idle() calls this on the ten effect knobs after an effect switch, since the new
    // effect may use a different number of parameters. The level knobs are not part of that loop.
    void refreshActiveState();
    void setValueFromUser(float value);
    void notifyValueChanged();
    // A missing flag counts as inactive. The flag is read afresh on each call, so the answer can
    // change between two calls.
    bool isActive() const { return active != nullptr && active->load(); }
    // Normalised to 0 to 1, as JUCE parameters report it, whatever the parameter's own range is.
    float value() const { return parameter->getValue(); }
    static juce::Path makeKnobArc(juce::Rectangle<float> bounds, float from, float to);

    juce::RangedAudioParameter* parameter;
    // Borrowed: points at the processor's flag for an effect slot, or at a flag of the editor for
    // the level knobs. The flag has to outlive the knob.
    const std::atomic<bool>* active;
    TQOmnivarAudioProcessorEditor* editor;
    int index;
    // Set by the editor after construction, together with label, for the level knobs.
    bool showsLabel = false;
    juce::String label;
    juce::Point<float> lastMousePosition;
    bool hovered = false;
};

// The text half of a parameter row. It shares the parameter and the active flag with the knob of
// the same index, so both show the same state without talking to each other.
class ParamDisp : public juce::Component, public juce::TextEditor::Listener
{
public:
    ParamDisp(const juce::String& name, juce::RangedAudioParameter* parameter,
              const std::atomic<bool>* active, TQOmnivarAudioProcessorEditor* editor, int index,
              bool isFirst);
    ~ParamDisp() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

    void beginTextEntry();
    // Called again by the editor whenever the palette changes, because colours set on a text
    // editor stay with it and do not follow the look-and-feel.
    void styleValueEditor();
    bool isActive() const { return active != nullptr && active->load(); }

    juce::RangedAudioParameter* parameter;
    const std::atomic<bool>* active;
    // True for slot 0 and false for the other nine.
    bool isFirst;
    int index;
    TQOmnivarAudioProcessorEditor* editor;
    // The editor's idle() retitles and hides this on each display without a null check, so it has
    // to exist for as long as the display does.
    std::unique_ptr<juce::TextEditor> valueEditor;

private:
    void endTextEntry();
};

class BypassButton : public juce::ToggleButton
{
public:
    explicit BypassButton(TQOmnivarAudioProcessorEditor* owner);
    bool keyPressed(const juce::KeyPress& key) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    // JUCE calls this for hover and press changes too, so a call does not by itself mean that the
    // toggle has flipped.
    void buttonStateChanged() override;

    TQOmnivarAudioProcessorEditor* editor;
};

class SettingsCog : public juce::Button
{
public:
    explicit SettingsCog(TQOmnivarAudioProcessorEditor* owner);
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void showSettingsMenu(int dx, int dy);

    TQOmnivarAudioProcessorEditor* editor;
    bool hovered = false;
};

// Shows the first line of the documentation. The editor measures that line, sizes this component
// to fit and fills in text, then sends an accessibility event so that screen readers ask for the
// title again.
class DocHeader : public juce::Component
{
public:
    class AH : public juce::AccessibilityHandler
    {
    public:
        explicit AH(DocHeader& owner);
        // Reads the text at the time of the call, so the title follows the current effect without
        // being set again.
        juce::String getTitle() const override { return header.text; }
        DocHeader& header;
    };

    explicit DocHeader(TQOmnivarAudioProcessorEditor* owner);
    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    TQOmnivarAudioProcessorEditor* editor;
    // Written by updateDocumentation() with the leading "# " already cut off.
    juce::String text;
};
} // namespace taviromnivar
