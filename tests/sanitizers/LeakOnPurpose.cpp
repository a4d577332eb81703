// Leaks one allocation from our own code on purpose, after opening an OpenGL window the
// way the window tests do. Run under the leak check with their settings (suppressions,
// libraries kept loaded), it must still be reported: the test passes only when the leak
// report counts exactly this block (the GL driver's own memory is not reported).
#include "Application.hpp"
#include "TopLevelWidget.hpp"
#include "Window.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
struct Blank : DGL::TopLevelWidget
{
    explicit Blank(DGL::Window& w) : DGL::TopLevelWidget(w) {}
    void onDisplay() override {}
};

// Not inlined, so that the report names it.
[[gnu::noinline]] void* leakOnPurpose()
{
    void* block = std::malloc(64);
    std::printf("leaked %p\n", block);
    return block;
}
} // namespace

int main()
{
    if (std::getenv("DISPLAY") != nullptr)
    {
        DGL::Application app;
        auto window = std::make_unique<DGL::Window>(app);
        auto top = std::make_unique<Blank>(*window);
        window->setSize(64, 64);
        top.reset();
        window.reset();
    }
    else
    {
        std::printf("no X display: the GL driver is not loaded\n");
    }
    leakOnPurpose();
    return 0;
}
