// The line width and point size an editor draws with, for the layout check: this program's calls
// of the two OpenGL functions come here first. While a feedback pass runs, each value is also
// written into the feedback stream, just before the primitives it applies to; every call then goes
// on to the system's OpenGL library unchanged.
#include "CompactGlTrace.hpp"

#include <GL/gl.h>
#include <dlfcn.h>

namespace kesh_test
{
GlTrace& glTrace()
{
    static GlTrace trace;
    return trace;
}
} // namespace kesh_test

namespace
{
template <class F> F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" void glLineWidth(GLfloat width)
{
    static const auto real = next<void (*)(GLfloat)>("glLineWidth");
    if (kesh_test::glTrace().feedback) glPassThrough(kesh_test::kLineWidthMarker + width);
    real(width);
}

extern "C" void glPointSize(GLfloat size)
{
    static const auto real = next<void (*)(GLfloat)>("glPointSize");
    if (kesh_test::glTrace().feedback) glPassThrough(kesh_test::kPointSizeMarker + size);
    real(size);
}
