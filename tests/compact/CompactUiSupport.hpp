// An in-process editor harness: the member's editor created through the framework's exporter on
// an X display (Xvfb in the test run), with the parameter edits it sends recorded.
#pragma once

#include "DistrhoPluginInfo.h"
#include "src/DistrhoUIInternal.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kesh_test
{

// Set by the test's createUI().
inline DISTRHO::UI* gLastUI = nullptr;

struct UiHarness
{
    std::vector<std::pair<uint32_t, bool>> edits;
    std::vector<std::pair<uint32_t, float>> values;
    std::unique_ptr<DISTRHO::UIExporter> exporter;
    DISTRHO::UI* ui = nullptr;

    UiHarness()
    {
        exporter = std::make_unique<DISTRHO::UIExporter>(this, 0, 44100.0, editParam, setParam, nullptr,
                                                         nullptr, setSize, nullptr);
        ui = gLastUI;
    }

    static bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

    static void editParam(void* ptr, uint32_t index, bool started)
    {
        static_cast<UiHarness*>(ptr)->edits.emplace_back(index, started);
    }
    static void setParam(void* ptr, uint32_t index, float value)
    {
        static_cast<UiHarness*>(ptr)->values.emplace_back(index, value);
    }
    static void setSize(void*, uint, uint) {}

    // The child widget placed at (x, y), or null.
    template <class W> W* widgetAt(int x, int y) const
    {
        for (DGL::SubWidget* w : ui->getChildren())
            if (w->getAbsoluteX() == x && w->getAbsoluteY() == y)
                if (W* t = dynamic_cast<W*>(w)) return t;
        return nullptr;
    }
};

// A picture of the editor as drawn on screen, RGB, top row first.
struct Picture
{
    uint width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(uint x, uint y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Shows the editor, has the window draw itself into <build>/screenshots/<name>.ppm and reads it back.
inline Picture screenshot(UiHarness& h, const std::string& name)
{
    const std::string path = std::string(KESH_SCREENSHOT_DIR) + "/" + name + ".ppm";
    std::remove(path.c_str());
    h.exporter->setWindowVisible(true);
    h.ui->getWindow().renderToPicture(path.c_str());
    h.ui->repaint();
    Picture pic;
    for (int i = 0; i < 400; ++i)
    {
        h.exporter->plugin_idle();
        std::ifstream f(path);
        std::string magic;
        if (f >> magic >> pic.width >> pic.height)
        {
            uint maxval = 0;
            f >> maxval;
            pic.rgb.clear();
            int v;
            while (f >> v) pic.rgb.push_back(uint8_t(v));
            if (pic.rgb.size() == size_t(pic.width) * pic.height * 3) return pic;
        }
        usleep(5000);
    }
    ADD_FAILURE() << "the editor did not draw into " << path;
    return pic;
}

// Whether the LED at (x, y) (11 x 11) is lit: lit LEDs are bright red or green, the unlit strip dark.
inline bool ledLit(const Picture& pic, int x, int y)
{
    const uint8_t* px = pic.at(uint(x + 5), uint(y + 5));
    return px[0] > 120 || px[1] > 120;
}

// Clicks a framework image switch as the window would deliver a left-button press and release.
struct SwitchAccess : DGL::OpenGLImageSwitch
{
    using DGL::OpenGLImageSwitch::onMouse;
};

inline void clickSwitch(DGL::OpenGLImageSwitch* sw)
{
    bool (DGL::OpenGLImageSwitch::*handler)(const DGL::Widget::MouseEvent&) = &SwitchAccess::onMouse;
    DGL::Widget::MouseEvent ev;
    ev.button = DGL::kMouseButtonLeft;
    ev.press = true;
    ev.pos = DGL::Point<double>(3, 3);
    (sw->*handler)(ev);
    ev.press = false;
    (sw->*handler)(ev);
}

// Clicks a framework image slider at a window position (its events come in window coordinates).
struct SliderAccess : DGL::OpenGLImageSlider
{
    using DGL::OpenGLImageSlider::onMouse;
};

inline void clickSlider(DGL::OpenGLImageSlider* s, double x, double y)
{
    bool (DGL::OpenGLImageSlider::*handler)(const DGL::Widget::MouseEvent&) = &SliderAccess::onMouse;
    DGL::Widget::MouseEvent ev;
    ev.button = DGL::kMouseButtonLeft;
    ev.press = true;
    ev.pos = DGL::Point<double>(x, y);
    (s->*handler)(ev);
    ev.press = false;
    (s->*handler)(ev);
}

// Clicks a framework image button (press and release inside it).
struct ButtonAccess : DGL::OpenGLImageButton
{
    using DGL::OpenGLImageButton::onMouse;
};

inline void clickButton(DGL::OpenGLImageButton* b)
{
    bool (DGL::OpenGLImageButton::*handler)(const DGL::Widget::MouseEvent&) = &ButtonAccess::onMouse;
    DGL::Widget::MouseEvent ev;
    ev.button = DGL::kMouseButtonLeft;
    ev.press = true;
    ev.pos = DGL::Point<double>(3, 3);
    (b->*handler)(ev);
    ev.press = false;
    (b->*handler)(ev);
}

// All children of one kind, in creation order.
template <class W> std::vector<W*> widgetsOf(const UiHarness& h)
{
    std::vector<W*> out;
    for (DGL::SubWidget* w : h.ui->getChildren())
        if (W* t = dynamic_cast<W*>(w)) out.push_back(t);
    return out;
}

// Drags a knob vertically by dy pixels (upwards positive), with the given modifiers.
template <class Knob> void dragKnob(Knob* k, int dy, uint mods = 0)
{
    DGL::Widget::MouseEvent press;
    press.button = DGL::kMouseButtonLeft;
    press.press = true;
    press.mod = mods;
    press.pos = DGL::Point<double>(20, 20);
    k->onMouse(press);
    DGL::Widget::MotionEvent motion;
    motion.mod = mods;
    motion.pos = DGL::Point<double>(20, 20 - dy);
    k->onMotion(motion);
    DGL::Widget::MouseEvent release = press;
    release.press = false;
    k->onMouse(release);
}

} // namespace kesh_test
