// Linked into the tests that open OpenGL windows when they run under the leak check.
//
// The X server's software GL driver allocates a little for the life of the process during
// its one-time set-up, and keeps the pointers in its own data. GLX unloads the driver when
// the last display closes, before the leak check runs at exit: the blocks then look leaked,
// and the report cannot even name the module they came from. Holding one more reference to
// the driver from the start keeps it (and its data) mapped until exit, so the check sees
// those blocks as reachable, as they are, and any frame inside the driver keeps its name.
#include <dlfcn.h>

namespace
{
[[gnu::constructor]] void keepSoftwareGlDriverLoaded()
{
    // Never closed; a machine without the driver simply has nothing to keep.
    dlopen(TAVIRRO_SOFTWARE_GL_DRIVER, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
}
} // namespace
