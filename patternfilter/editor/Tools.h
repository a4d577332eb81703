#pragma once

// The tool bars above the pattern view: the sequencer's and the paint palette.

#include "editor/Widgets.h"

namespace vorla
{

class SequencerWidget : public juce::Component
{
public:
    explicit SequencerWidget(VORLAAudioProcessor& p);

    void refresh();
    void resized() override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent&) override {}

    void modeClicked(int mode);
    void shapeClicked(int shape);
    void diceClicked();
    void randomizeAll();
    void rangeChanged();
    void resetClicked();
    void applyClicked();
    void linkClicked();
    juce::TextButton& shapeButton(int shape) { return shapes[static_cast<std::size_t>(shape - 1)]; }

    GridSelector stepSelector;
    juce::TextButton paintMode{"Paint"}, tenMode{"Ten"}, skewMode{"Skew"}, flipMode{"FlipX"};
    std::array<juce::TextButton, 7> shapes;
    juce::TextButton dice, menuButton;
    juce::Slider range{juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox};
    juce::TextButton clearButton{"Clear"}, applyButton{"Apply"}, resetButton{"Reset"}, linkButton;
    double randomMin = 0.0, randomMax = 1.0;
    VORLAAudioProcessor& processor;
};

class PaintToolWidget : public juce::Component, public juce::Timer
{
public:
    explicit PaintToolWidget(VORLAAudioProcessor& p);
    ~PaintToolWidget() override { stopTimer(); }

    void refresh();
    void timerCallback() override
    {
        if (isVisible()) repaint();
    }
    void resized() override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    // The tile under a point, or -1.
    int tileAt(juce::Point<int> p);
    std::array<juce::Rectangle<int>, 8> tiles();
    void selectTile(int tile);
    void pageBy(int step);

    juce::TextButton edit{"Edit"}, nextPage, previousPage;
    juce::Label pageLabel;
    VORLAAudioProcessor& processor;
};

// Draws paint pattern n over an area in one colour.
void drawPaintPattern(juce::Graphics& g, juce::Rectangle<int> area, Pattern& pattern, juce::Colour colour);
// The link icon shared by the window and the sequencer bar.
void drawLinkIcon(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

} // namespace vorla
