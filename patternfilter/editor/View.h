#pragma once

// The pattern view: the drawing surface on which the shown pattern is edited point by point,
// painted with the brush or sequenced, with the grid, levels and playhead behind it.

#include "editor/Selection.h"

#include <deque>

namespace vorla
{

class View : public juce::Component, public juce::Timer
{
public:
    explicit View(VORLAAudioProcessor& p);
    ~View() override;

    // juce::Component
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // The gestures, free of the framework's event objects. Each returns what the pointer
    // should do: the juce handlers above hide it, free it and put it back.
    enum class Pointer
    {
        Keep,
        Hide,
        HideUnbounded
    };
    Pointer press(const ViewMouse& m);
    void drag(const ViewMouse& m);
    void release(const ViewMouse& m);
    void doubleClick(const ViewMouse& m);
    void move(const ViewMouse& m);
    void exit();
    void wheel(float deltaY, bool shift, bool alt);
    bool deleteKey(bool shift, bool ctrl, bool alt);
    void tick();

    // Menu results, also what the asynchronous menus call.
    void applyPointType(int result);
    void applyPointTypeAt(int index, int result);
    void applyContextMenu(int result);

    std::int64_t getHoveredPoint(int mx, int my);
    std::int64_t getHoveredMidpoint(int mx, int my);
    juce::Point<double> getMidpointPosition(const PatternSegment& s);
    int findPointIndex(std::int64_t id);
    PatternPoint& findPoint(std::int64_t id);
    void insertPointAtMouse(const ViewMouse& m);
    bool inputBlocked();

    // The mouse drawing and hit tests read the area; screen placement happens through these.
    std::function<void(int x, int y)> onShowPointMenu;
    std::function<void(int x, int y)> onShowContextMenu;

    VORLAAudioProcessor& processor;
    int areaX = 15, areaY = 25, areaW = 1, areaH = 1;
    std::int64_t draggedPoint = 0, draggedMidpoint = 0, hoveredPoint = 0, hoveredMidpoint = 0, menuPoint = 0;
    int lastMode = 0;
    double tensionStart = 0.0;
    int dragStartY = 0;
    std::int64_t patternVersion = 0;
    PointList undoSnapshot;
    int snapshotIndex = -1000;
    PatternPoint dummyPoint;
    PointSelection selection;
    juce::Point<int> rubberStart{-1, -1}, rubberEnd{-1, -1};
    PaintPreview preview;
    std::deque<juce::Point<double>> trail;
    juce::Point<int> pressPoint;

private:
    void showPointTypeMenu(int x, int y);
    void showContextMenu(int x, int y);
    void markEdited();
    void paintPatternLine(juce::Graphics& g, Pattern& pat, juce::Colour colour, bool fill);
    void paintLevels(juce::Graphics& g);
    void paintGrid(juce::Graphics& g);
    void paintPointsAndHandles(juce::Graphics& g, Pattern& pat, juce::Colour colour);
    void paintPlayhead(juce::Graphics& g, juce::Colour colour);
    static juce::Colour patternColour(const Pattern& p);
    Area area() const { return {areaX, areaY, areaW, areaH}; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(View)
};

} // namespace vorla
