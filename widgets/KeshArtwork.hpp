// One bitmap compiled into a plug-in: raw pixels with their size and layout. The build draws them
// (widgets/art/) and writes each plug-in's table of images.
#pragma once

#include "ImageBase.hpp"

struct KeshImageData
{
    const char* pixels;
    unsigned width;
    unsigned height;
    DGL::ImageFormat format;
};

// Where the artwork script put what on an image, kept beside the pixels so that a layout can be
// checked from geometry: texts with their inked boxes (shadow included), recessed frames, and the
// knob's pointer. Boxes are in pixels of the image, x and y of the top-left corner.
enum class KeshArtRole
{
    title,  // the plug-in's name
    logo,   // the brand word
    legend, // any other text
    graph,  // a frame the editor draws a graph into
    meter,  // the strip behind a row of LEDs
    slot    // a slider's track
};

struct KeshArtText
{
    int x, y, w, h;
    const char* text;
    KeshArtRole role;
    int group; // lines of one caption or list share a group other than 0
};

struct KeshArtFrame
{
    int x, y, w, h;
    KeshArtRole role;
};

// The pointer line of a knob image, as drawn at the start of its sweep; width is the full width
// its pixels reach, anti-aliased edge included.
struct KeshArtPointer
{
    float x0, y0, x1, y1, width;
};

struct KeshArtLayout
{
    const char* image;
    unsigned width, height;
    const KeshArtText* texts;
    unsigned textCount;
    const KeshArtFrame* frames;
    unsigned frameCount;
    const KeshArtPointer* pointer;
};
