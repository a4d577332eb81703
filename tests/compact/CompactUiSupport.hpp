// An in-process editor harness: the member's editor created through the framework's exporter on
// an X display (Xvfb in the test run), with the parameter edits it sends recorded.
#pragma once

#include "DistrhoPluginInfo.h"
#include "src/DistrhoUIInternal.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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
        exporter = std::make_unique<DISTRHO::UIExporter>(this, 0, 44100.0, editParam, setParam, nullptr, nullptr,
                                                         setSize, nullptr);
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
                if (W* t = dynamic_cast<W*>(w))
                    return t;
        return nullptr;
    }
};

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
