/*
 * Talks to the X server directly: it sets up Xlib, reads a window's pixels, sends clicks and keys
 * as synthetic events, and makes plain windows. Probing, capturing, clicking and typing each open
 * a connection of their own and close it before returning; this works because window ids are valid
 * across the whole server. Created windows belong instead to one connection that stays open, since
 * the server by default destroys a client's windows when its connection closes. prepareXlib has to
 * run before the other functions, and its error handler lets a failed request come back as a zero
 * or null result that they test.
 */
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
    // Xlib ignores this value; what matters is that the handler returns instead of ending the
    // process.
    return 0;
}

// Gives the shift that brings a colour mask down to bit 0: 0xff0000 gives 16. The test for 0 keeps
// an empty mask from looping forever.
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

// Scales a colour field of any width to 0..255. With the 5-bit mask 0xf800 the top value is 31, so
// 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131; an 8-bit field is unchanged. An empty mask
// returns early, as top would be 0 and the division would fail.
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
    // Makes repeated calls harmless. The flag has no lock, so the first call belongs on the main
    // thread before others use Xlib.
    static bool done = false;
    if (done) return;
    done = true;
    // Has to precede other Xlib calls in the process for its locking to cover them. The error
    // handler set next is process-wide, so it serves connections opened elsewhere too.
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

// width, height and pixels are written only on success; on failure the caller's values stay as
// they were. The pixels come out row by row from the top, at y * width + x.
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
    // An unmapped window has no pixels to read, and XGetImage would fail on it.
    if (XGetWindowAttributes(display, static_cast<Window>(window), &attributes) != 0 &&
        attributes.map_state == IsViewable && attributes.width > 0 && attributes.height > 0)
    {
        // Reads what the screen shows there, so a window lying on top can appear in the picture.
        // The result is null if part of the window lies off the screen.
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
                    // The image's own masks locate the colours, so other pixel layouts work too.
                    // Alpha is forced to opaque: 0x336699 with the usual 8-bit masks becomes
                    // 0xff336699.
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
namespace
{
// The deepest viewable window under a point of the root window, and the point in it.
Window windowAt(Display* display, int rootX, int rootY, int& localX, int& localY)
{
    Window target = DefaultRootWindow(display);
    localX = rootX;
    localY = rootY;
    // Goes down one level per turn until no mapped child contains the point. The limit ends the
    // walk in any case and returns the window reached so far.
    for (int depth = 0; depth < 32; ++depth)
    {
        Window child = 0;
        int childX = 0, childY = 0;
        if (XTranslateCoordinates(display, target, target, localX, localY, &childX, &childY, &child) == 0 ||
            child == 0)
            break;
        Window unused = 0;
        // Re-expresses the point for the child: with the child at (100, 50), (130, 70) becomes
        // (30, 20). Passing localX as both input and output works because the input is copied
        // first.
        XTranslateCoordinates(display, target, child, localX, localY, &localX, &localY, &unused);
        target = child;
    }
    return target;
}
} // namespace

// x and y are relative to the window given. They are converted to root coordinates, and from there
// windowAt finds the receiver, which may be a child or a different window altogether.
bool clickWindow(unsigned long window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || window == 0)
    {
        if (display != nullptr) XCloseDisplay(display);
        return false;
    }
    const Window root = DefaultRootWindow(display);
    int rootX = 0, rootY = 0;
    Window unused = 0;
    XTranslateCoordinates(display, static_cast<Window>(window), root, x, y, &rootX, &rootY, &unused);
    // Whatever lies on top there is clicked, a menu that covers the window included.
    int localX = 0, localY = 0;
    const Window target = windowAt(display, rootX, rootY, localX, localY);

    bool sent = true;
    // The motion goes first, so the receiver learns the pointer's position before the press. The
    // real pointer doesn't move.
    for (const int type : {MotionNotify, ButtonPress, ButtonRelease})
    {
        XEvent event{};
        if (type == MotionNotify)
        {
            XMotionEvent& m = event.xmotion;
            m.type = MotionNotify;
            m.display = display;
            m.window = target;
            m.root = root;
            m.x = localX;
            m.y = localY;
            m.x_root = rootX;
            m.y_root = rootY;
            m.same_screen = True;
        }
        else
        {
            XButtonEvent& b = event.xbutton;
            b.type = type;
            b.display = display;
            b.window = target;
            b.root = root;
            b.x = localX;
            b.y = localY;
            b.x_root = rootX;
            b.y_root = rootY;
            b.button = Button1;
            // X reports the buttons held just before the event: none at the press, the first
            // button at the release.
            b.state = type == ButtonRelease ? Button1Mask : 0;
            b.same_screen = True;
        }
        const long mask = type == MotionNotify  ? PointerMotionMask
                          : type == ButtonPress ? ButtonPressMask
                                                : ButtonReleaseMask;
        // The call stands before && so that the remaining events still go out after a failure, and
        // a press isn't left without its release. True here means the events could be sent, not
        // that a client acted on them.
        sent = XSendEvent(display, target, True, mask, &event) != 0 && sent;
    }
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

bool typeKey(const char* keysymName)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Window root = DefaultRootWindow(display);
    // The topmost viewable window: a menu that has just come up, else the newest window.
    Window target = 0;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0)
    {
        // XQueryTree lists children from bottom to top, so the search runs from the end. The
        // decrement inside the test visits 2, 1, 0 for a count of 3 and skips the loop for 0,
        // without the unsigned index wrapping in use.
        for (unsigned i = count; i-- > 0 && target == 0;)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable)
                target = children[i];
        }
        if (children != nullptr) XFree(children);
    }
    const KeySym symbol = XStringToKeysym(keysymName);
    // The keycode depends on the server's keyboard map. An unknown name or a key missing from that
    // map gives 0, and then nothing is sent. The events carry no modifiers, which suits keys such
    // as Down or Return.
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    bool sent = target != 0 && code != 0;
    for (const int type : {KeyPress, KeyRelease})
    {
        // Stops after a failed press, so no release is sent on its own.
        if (!sent) break;
        XEvent event{};
        XKeyEvent& k = event.xkey;
        k.type = type;
        k.display = display;
        k.window = target;
        k.root = root;
        k.keycode = code;
        k.same_screen = True;
        sent =
            XSendEvent(display, target, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event) != 0;
    }
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}
namespace
{
// The host's own connection, for the windows it makes.
Display* hostDisplay()
{
    // Opened on first use and kept for the life of the process. A failed attempt is kept as well:
    // later calls get the same null and don't try again.
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}
} // namespace

// Returns 0 without a display, a value that destroyWindow, clickWindow and captureWindow all
// accept as "no window". Both sizes must be at least 1, as X refuses an empty window.
unsigned long createWindow(int width, int height)
{
    Display* const display = hostDisplay();
    if (display == nullptr) return 0;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display, window);
    // Waits until the server has handled the requests, so that the id is known there before
    // another connection uses it.
    XSync(display, False);
    return window;
}

void destroyWindow(unsigned long window)
{
    Display* const display = hostDisplay();
    if (display == nullptr || window == 0) return;
    XDestroyWindow(display, window);
    XSync(display, False);
}
} // namespace tavirrohost::x11
