#pragma once

// The knob of the editor: an arc with a value arc and a pointer, its name or, while dragged,
// its value underneath.

#include "editor/EditorCommon.h"

namespace vorla
{

class Rotary : public juce::SettableTooltipClient,
               public juce::Component,
               public juce::AudioProcessorValueTreeState::Listener
{
public:
    Rotary(VORLAAudioProcessor& p, juce::String paramId, juce::String name, int format, bool isSymmetric,
           juce::Colour colour, int linkedPattern);
    ~Rotary() override;

    void parameterChanged(const juce::String& id, float value) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override;
    void paint(juce::Graphics& g) override;

    // The gestures without the framework's events.
    void press(juce::Point<int> pos);
    void dragTo(juce::Point<int> pos, bool shift);
    void release();
    void wheel(float deltaY, bool shift);

    // The value text of a format; format 14 also needs the filter type.
    static juce::String formatValue(int format, double x, int filterType);
    juce::String labelText();

    const juce::String paramId;
    const juce::String name;
    const int format;
    VORLAAudioProcessor& processor;
    const int linkedPattern;
    const juce::Colour colour;
    const bool isSymmetric;
    const float angle = 2.268928f;
    const float dragPixels = 100.0f;
    float dragValue = 0.0f;
    juce::Point<int> lastMousePos;
    juce::Point<float> mouseDownScreenPos;
    bool isDragging = false;

private:
    void drawKnob(juce::Graphics& g, float v);
    void drawLabel(juce::Graphics& g, double x);
    juce::RangedAudioParameter* parameter() { return findParam(processor, paramId); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Rotary)
};

} // namespace vorla
