// The few Xlib calls the host makes itself, kept apart from the framework's headers
// (Xlib's macros clash with its names).
#pragma once

#include <cstdint>
#include <vector>

namespace tavirrohost::x11
{
// Thread-safe Xlib and an X error handler that reports nothing and lets the process go on.
// Must run before anything else in the process talks to an X server.
void prepareXlib();
// True when the X server named by DISPLAY accepts a connection.
bool displayAvailable();
// Reads the current pixels of a mapped window, children included, as 0xAARRGGBB rows.
bool captureWindow(unsigned long window, int& width, int& height, std::vector<std::uint32_t>& pixels);
// Presses and releases the left mouse button at (x, y) of a mapped window. The events go to
// the deepest window on top at that point, as the server would send them (a plug-in's editor
// lives in a child window of its own; a menu may cover it).
bool clickWindow(unsigned long window, int x, int y);
// Presses and releases a key, named as an X keysym ("Down", "Return"), in the topmost
// viewable window: a menu that has come up, else the newest window.
bool typeKey(const char* keysymName);
// A mapped top-level window of the host's, for an editor to live in (0 without a server), and its end.
unsigned long createWindow(int width, int height);
void destroyWindow(unsigned long window);
} // namespace tavirrohost::x11
