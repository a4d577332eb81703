#include "X11Glue.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavirrohost::x11
{
namespace
{
// The framework asks a bare server for atoms and properties it may not have; those
// errors are harmless for a test host, but Xlib's default handler would end the process.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

int lowestBit(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1ul) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0) return 0;
    const unsigned long value = (pixel & mask) >> lowestBit(mask);
    const unsigned long top = mask >> lowestBit(mask);
    return static_cast<std::uint32_t>(value * 255ul / top);
}
} // namespace

void prepareXlib()
{
    static bool done = false;
    if (done) return;
    done = true;
    XInitThreads();
    XSetErrorHandler(ignoreError);
}

bool displayAvailable()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

bool captureWindow(unsigned long window, int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || window == 0)
    {
        if (display != nullptr) XCloseDisplay(display);
        return false;
    }

    bool captured = false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, static_cast<Window>(window), &attributes) != 0 &&
        attributes.map_state == IsViewable && attributes.width > 0 && attributes.height > 0)
    {
        XImage* image =
            XGetImage(display, static_cast<Window>(window), 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image != nullptr)
        {
            width = attributes.width;
            height = attributes.height;
            pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const unsigned long p = XGetPixel(image, x, y);
                    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] = 0xff000000u | (channel(p, image->red_mask) << 16) |
                                                          (channel(p, image->green_mask) << 8) |
                                                          channel(p, image->blue_mask);
                }
            XDestroyImage(image);
            captured = true;
        }
    }
    XCloseDisplay(display);
    return captured;
}
} // namespace tavirrohost::x11
