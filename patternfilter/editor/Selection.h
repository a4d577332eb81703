/*
 * Holds the state behind the two mouse tools of the pattern view. Point positions are fractions of
 * the area, while corners, boxes and brush sizes are in view pixels, so setArea must be called
 * before either class handles a drag. Both keep a reference to the processor, which has to outlive
 * them, and ask it for the viewed pattern at each use.
 */
#pragma once

// The point selection of the pattern view (a four-cornered box whose handles move, scale,
// mirror and skew the selected points) and the paint brush of the paint mode.

#include "editor/EditorCommon.h"

#include <array>
#include <vector>

namespace vorla
{

// The size defaults to 1 so that dividing by it is defined before setArea is called.
struct Area
{
    int x = 0, y = 0, w = 1, h = 1;
};

class PointSelection
{
public:
    // id ties the entry to its point; x and y copy the point's position, u and v are its fractions
    // within the box.
    struct Entry
    {
        std::int64_t id = 0;
        double x = 0.0, y = 0.0, u = 0.0, v = 0.0;
    };
    struct Box
    {
        double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
    };

    explicit PointSelection(VORLAAudioProcessor& p) : processor(p) {}

    void setArea(Area a) { area = a; }
    void clear();
    void selectAll();
    void recomputeBox();
    void selectInRect(const ViewMouse& e, juce::Point<int> start, juce::Point<int> end);
    void deleteSelected();
    void updateHover(const ViewMouse& e);
    void clearHover() { hoverHandle = -1; }
    void startTransform();
    void moveOrScale(const ViewMouse& e);
    void skew(const ViewMouse& e);
    void commitFlips();
    void applyCorners();
    void drawFill(juce::Graphics& g);
    void drawOutline(juce::Graphics& g);

    bool isHovered() const { return hoverHandle >= 0; }
    bool empty() const { return entries.empty(); }
    bool contains(std::int64_t id) const;
    // The handles that exist for the present entries (1..8).
    std::vector<int> existingHandles() const;
    juce::Point<int> handleCentre(int handle) const;

    // -1 is none, 0 the body of the box, 1 to 8 a handle.
    int hoverHandle = -1;
    std::vector<Entry> entries;
    std::array<juce::Point<double>, 4> corners{juce::Point<double>(0, 0), juce::Point<double>(1, 0),
                                               juce::Point<double>(0, 1), juce::Point<double>(1, 1)};
    std::array<juce::Point<double>, 4> normCorners{};
    // Mirroring pending for the current drag; u and v stay unmirrored until commitFlips.
    bool flipU = false, flipV = false;
    Box startBox;
    std::array<juce::Point<double>, 4> startCorners{};
    Area area;

private:
    std::array<juce::Point<double>, 4> expandedCorners() const;
    double snapX(double px) const;
    double snapY(double py) const;

    VORLAAudioProcessor& processor;
};

class PaintPreview
{
public:
    explicit PaintPreview(VORLAAudioProcessor& p) : work(std::make_unique<Pattern>(-1)), processor(p) {}

    struct Rect
    {
        double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
    };

    void setArea(Area a) { area = a; }
    void mouseMoved(const ViewMouse& e);
    void pressed(const ViewMouse& e);
    void dragged(const ViewMouse& e);
    Rect brushRect() const;
    void applyPaint();
    void draw(juce::Graphics& g);

    bool painting = false;
    std::unique_ptr<Pattern> work;
    int brushW = 100, brushH = 150;
    // Brush size at the last press, negative when inverted; dragged adds the mouse distance to it.
    int signedW = 100, signedH = 150;
    Area area;
    bool invertX = false, invertY = false;
    bool snapping = false;
    juce::Point<int> mousePos, dragRef, pressPos;
    juce::Point<float> pressExact;

private:
    PointList stampPoints(const Rect& r);
    Pattern* currentPaintPattern();

    VORLAAudioProcessor& processor;
};

} // namespace vorla
