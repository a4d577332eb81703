// The rules an editor's layout must keep, checked on its geometry: where every text, widget, frame
// and drawn mark lies, taken from the artwork's records, the widgets' rectangles, the label font's
// glyph boxes and what the editor draws. No pixel is read.
#pragma once

#include "KeshArtwork.hpp"

#include <string>
#include <vector>

namespace kesh_layout
{

// A box in editor pixels: x0, y0 inclusive, x1, y1 exclusive (the pixel grid's edges).
struct Box
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Text
{
    Box box;
    std::string text;
    KeshArtRole role = KeshArtRole::legend;
    int group = 0;
};

struct Widget
{
    Box box;
    std::string name;
};

struct Frame
{
    Box box;
    KeshArtRole role = KeshArtRole::graph;
};

// A knob showing one value: its label's glyph boxes and its pointer, turned to the value.
struct KnobLabel
{
    std::string knob;
    Box knobBox;
    float value = 0;
    std::string text;
    std::vector<Box> glyphs;
    double px0 = 0, py0 = 0, px1 = 0, py1 = 0, pointerWidth = 0;
};

// Something the editor draws over its background: a line of a width, a dot of a size, an image.
struct Mark
{
    enum Kind
    {
        line,
        dot,
        image
    } kind = line;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double size = 1;
    std::string when; // the state it was drawn in
};

// A text drawn on another image (a button's legend) with that image's size.
struct ImageText
{
    std::string image;
    int width = 0, height = 0;
    Box box;
    std::string text;
};

struct Scene
{
    std::string editor;
    int width = 0, height = 0;
    std::vector<Text> texts;
    std::vector<Widget> widgets;
    std::vector<Frame> frames;
    std::vector<KnobLabel> labels;
    std::vector<Mark> marks;
    std::vector<ImageText> imageTexts;
    // Texts the editor must show whole (a parameter's value names).
    std::vector<std::string> wholeTexts;
};

// Least gaps, in pixels. Texts beside each other need more than the space between two letters of
// a word (one pixel) to read as two; a text above another belongs with it only when both are
// lines of one caption or list, else a line's height keeps them apart.
constexpr double kBorderGap = 2; // from the editor's edge (its one-pixel frame and one free)
constexpr double kSideGap = 4;   // between texts side by side
constexpr double kLineGap = 2;   // between lines of one caption or list
constexpr double kStackGap = 8;  // between texts above each other that are not one caption
constexpr double kWidgetGap = 1; // between a text and a widget, frame or the logo

// Every fault the scene shows, one message each (empty when the layout is sound).
std::vector<std::string> faults(const Scene& scene);

// Pieces of the rules, for their own tests.
Box innerOf(const Box& frame);
bool inside(const Box& inner, const Box& outer);
double gapX(const Box& a, const Box& b); // negative when their columns overlap
double gapY(const Box& a, const Box& b);
double segmentToBox(double x0, double y0, double x1, double y1, const Box& b);
Box markExtent(const Mark& m);

} // namespace kesh_layout
