/*
 * Declares editor controls that connect what is drawn and dragged to the audio processor. The
 * dial, the grid selector and the meter also listen to parameters, so a change can reach them from
 * the host as well as from the mouse. Dial and meter pair their mouse handlers with press, dragTo,
 * release and wheel, which take plain positions and amounts, and drag state sits in member fields
 * between those calls. Controls that hold the processor do so by reference, so it must outlive
 * them.
 */
#pragma once

// The smaller controls of the editor: the text dial, the grid selector, the output meter,
// the about overlay and the settings menu button.

#include "editor/EditorCommon.h"

namespace vorla
{

class TextDial : public juce::SettableTooltipClient,
                 public juce::Component,
                 public juce::AudioProcessorValueTreeState::Listener
{
public:
    TextDial(VORLAAudioProcessor& p, juce::String paramId, juce::String label, juce::String unused,
             int unusedInt, float fontHeight, juce::Colour colour);
    ~TextDial() override;

    // JUCE may call this on whichever thread changed the parameter, the audio thread included, so
    // direct component work does not belong here.
    void parameterChanged(const juce::String&, float) override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override;

    void press(juce::Point<int> pos);
    void dragTo(juce::Point<int> pos, bool shift);
    void release();
    void wheel(float deltaY, bool shift);
    juce::String valueText();

    const juce::String paramId, label, third;
    const int unusedNumber;
    const float fontHeight;
    const juce::Colour colour;
    VORLAAudioProcessor& processor;
    float dragValue = 0.0f;
    juce::Point<int> lastMouse;
    juce::Point<float> pressScreen;
    bool dragging = false;
};

class GridSelector : public juce::SettableTooltipClient,
                     public juce::Component,
                     public juce::AudioProcessorValueTreeState::Listener
{
public:
    GridSelector(VORLAAudioProcessor& p, bool isSeqStep);
    ~GridSelector() override;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void parameterChanged(const juce::String& id, float value) override;
    // What a menu result does (posted to the message thread).
    void applyResult(int r);
    juce::String text();
    // Being static, it cannot read isSeqStep or the current value. JUCE reports 0 when a menu is
    // dismissed, so an item needs a nonzero id.
    static juce::PopupMenu buildMenu();

    const bool isSeqStep;
    VORLAAudioProcessor& processor;
};

class Meter : public juce::SettableTooltipClient,
              public juce::Component,
              public juce::AudioProcessorValueTreeState::Listener,
              public juce::Timer
{
public:
    explicit Meter(VORLAAudioProcessor& p);
    ~Meter() override;

    static double scale(double x);
    static juce::String gainText(double gain);
    void parameterChanged(const juce::String& id, float value) override;
    // Repainting on the timer keeps drawing on the message thread; repaint() only marks the area,
    // and paint() follows later.
    void timerCallback() override { repaint(); }
    void paint(juce::Graphics& g) override;
    void updateLevels();
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override;

    void press(juce::Point<int> pos);
    void dragTo(juce::Point<int> pos, bool shift);
    void release();
    void wheel(float deltaY, bool shift);

    VORLAAudioProcessor& processor;
    // Atomic because parameterChanged may run off the message thread while painting reads. The two
    // are separate atomics, so a reader can see a new gain beside an old position.
    std::atomic<double> gain{1.0};
    std::atomic<double> gainPosition{0.75};
    // Matches the starting pair above: gain 1.0 sits at position 0.75.
    double unityPosition = 0.75;
    // Plain doubles, unlike the gain, so they must stay on one thread.
    double leftLevel = 0.0, rightLevel = 0.0;
    bool dragging = false;
    float dragValue = 0.0f;
    juce::Point<int> lastMouse;
    juce::Point<float> pressScreen;
};

class About : public juce::Component
{
public:
    static constexpr const char* kVersion = "1.3.0";
    static constexpr const char* kMaker = "Tavirro";
    static constexpr const char* kWebsite = "https://tavirro.invalid";

    void mouseDown(const juce::MouseEvent&) override { setVisible(false); }
    void paint(juce::Graphics& g) override;
};

class SettingsButton : public juce::Component
{
public:
    explicit SettingsButton(VORLAAudioProcessor& p) : processor(p) {}

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    juce::PopupMenu buildMenu();
    void onMenuResult(int id);

    // Empty until the owner assigns them; calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> onScaleChange, onDualModeChange, onShowAbout;
    VORLAAudioProcessor& processor;
};

} // namespace vorla
