/*
 * Components that read shared state from the processor and hold references to it, so the processor
 * must outlive them. AudioDisplay and BandsWidget refresh by timer polling, while EnvelopeWidget
 * reacts to parameter callbacks and to updateState(). AudioWidget wraps an AudioDisplay with its
 * knobs and toggles.
 */
#pragma once

// The side panels of the knob row: the audio trigger panel, the envelope follower panels and
// the band split display.

#include "editor/Rotary.h"

#include <juce_dsp/juce_dsp.h>

namespace vorla
{

class AudioDisplay : public juce::Component, public juce::Timer
{
public:
    explicit AudioDisplay(VORLAAudioProcessor& p) : processor(p) { startTimer(16); }
    // The timer starts in the constructor at 16 ms, roughly 60 ticks a second, and is stopped here
    // so that no tick reaches a half-destroyed object.
    ~AudioDisplay() override { stopTimer(); }
    void timerCallback() override
    {
        // Ticks keep arriving while the display is hidden; this test only saves the repaint.
        if (isVisible()) repaint();
    }
    void resized() override;
    void paint(juce::Graphics& g) override;

    VORLAAudioProcessor& processor;
};

class AudioWidget : public juce::Component
{
public:
    explicit AudioWidget(VORLAAudioProcessor& p);
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(COLOR_BG)); }
    void resized() override;
    void updateToggles();

    std::unique_ptr<Rotary> threshold, sense, lowcut, highcut, offset;
    AudioDisplay display;
    juce::TextButton sidechain{"Sidechain"}, monitor{"Monitor"};
    VORLAAudioProcessor& processor;
};

class EnvelopeWidget : public juce::Component, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // One class serves both envelopes. isResonance is fixed at construction and selects the
    // parameter prefix and the processor flags through the helpers below.
    EnvelopeWidget(VORLAAudioProcessor& p, bool isResonance, int width);
    ~EnvelopeWidget() override;

    void parameterChanged(const juce::String& id, float value) override;
    void paint(juce::Graphics& g) override;
    void updateState();
    // The label under the band slider for a band.
    static juce::String rangeText(double lo, double hi);
    void sliderChanged();

    juce::String id(const char* suffix) const
    {
        // Joins prefix and suffix, so id("on") gives "resenvon" or "cutenvon". Parameter names
        // must keep this pattern for both envelopes.
        return juce::String(isResonance ? "resenv" : "cutenv") + suffix;
    }
    // Returns the processor's own atomic by reference, so a write through it changes the shared
    // flag and not a copy.
    std::atomic<bool>& sidechainFlag()
    {
        return isResonance ? processor.resenvSidechain : processor.cutenvSidechain;
    }
    std::atomic<bool>& monitorFlag()
    {
        return isResonance ? processor.resenvMonitor : processor.cutenvMonitor;
    }
    std::atomic<bool>& autoReleaseFlag()
    {
        return isResonance ? processor.resenvAutoRel : processor.cutenvAutoRel;
    }

    std::unique_ptr<Rotary> threshold, amount, attack, release;
    juce::Slider rangeSlider{juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox};
    juce::Label rangeLabel;
    juce::TextButton sidechainButton, monitorButton, autoReleaseButton{"AR"};
    std::atomic<bool> isOn{false};
    const bool isResonance;
    VORLAAudioProcessor& processor;

private:
    void toggleMonitor();
};

class BandsWidget : public juce::Component, public juce::Timer
{
public:
    explicit BandsWidget(VORLAAudioProcessor& p);
    ~BandsWidget() override { stopTimer(); }

    void timerCallback() override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    void computeSpectrum();
    bool pollSpectrum();
    void layoutHandles();
    void hoverAt(juce::Point<int> p);
    void press(juce::Point<int> p);
    void dragTo(juce::Point<int> p, bool shift);
    void cycleSlope();
    static float axis(double f);
    static juce::String frequencyText(double f);

    VORLAAudioProcessor& processor;
    juce::TextButton slopeButton;
    // Order 12 means 4096 points, which ties four members together: the window has 4096 samples,
    // fftData has 8192 floats because JUCE's real transforms need twice the size in place, and
    // spectrum has 2048 entries, half the transform size. Change them together.
    juce::dsp::FFT fft{12};
    juce::dsp::WindowingFunction<float> window{4096, juce::dsp::WindowingFunction<float>::blackmanHarris,
                                               true};
    std::vector<float> fftData = std::vector<float>(8192, 0.0f);
    std::vector<float> spectrum = std::vector<float>(2048, 0.0f);
    juce::Rectangle<float> lowHandle, highHandle;
    int hover = 0;
    bool dragging = false;
    float dragValue = 0.0f;
    juce::Point<int> lastMouse;
};

} // namespace vorla
