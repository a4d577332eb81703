// Linked into the tests that load libraries which keep memory for the life of the process
// and may be unloaded before the leak check runs at exit.
//
// The X server's software GL driver allocates during its one-time set-up and keeps the
// pointers in its own data; GLX unloads it when the last display closes. The FFT library
// keeps its planner's memory in its own data too; the test host unloads a plug-in bundle,
// and the library goes with it. Once unloaded, those blocks look leaked, and the report
// cannot even name the module they came from. Holding one more reference to each library
// from the start keeps it, and its data, mapped until exit: the check sees those blocks as
// reachable, as they are, and a frame inside the library keeps its name.
#include <dlfcn.h>

#include <initializer_list>

namespace
{
[[gnu::constructor]] void keepLibrariesLoaded()
{
    // Never closed; a library this machine lacks is simply not kept.
    for (const char* library : {TAVIRRO_SOFTWARE_GL_DRIVER, "libfftw3f.so.3", "libfftw3f_threads.so.3"})
        if (library[0] != '\0') dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
}
} // namespace
