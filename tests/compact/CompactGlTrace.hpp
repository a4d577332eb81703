// The line width and point size an editor draws with, for the layout check's feedback passes
// (CompactGlTrace.cpp traces the two OpenGL calls that set them).
#pragma once

namespace kesh_test
{
struct GlTrace
{
    // While set, every width and size the editor sets is written into the feedback stream as a
    // pass-through marker: the marker's base plus the value.
    bool feedback = false;
};
GlTrace& glTrace();
constexpr float kLineWidthMarker = 1000.0f, kPointSizeMarker = 2000.0f;
} // namespace kesh_test
