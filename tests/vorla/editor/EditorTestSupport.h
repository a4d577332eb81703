/*
 * Lets the editor tests run the message loop, set parameters and drive the pattern view without a
 * mouse. ViewFixture owns a processor and a view on it; a test fills the pattern with setPoints,
 * turns pattern positions into pixels with px and sends gestures straight to the view's handlers.
 */
#pragma once

#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

namespace vorla::test
{

// Lets posted calls run.
inline void pump(int ms = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

inline void setParam(VORLAAudioProcessor& p, const char* id, float plain)
{
    setPlain(p, id, plain);
}

// A processor with its pattern view laid out on a known area: (15, 25, 600, 300).
struct ViewFixture : ::testing::Test
{
    VORLAAudioProcessor processor;
    // Built from the processor and declared after it, so the view is destroyed first.
    View view{processor};

    void SetUp() override
    {
        view.onShowPointMenu = [](int, int) {};
        view.onShowContextMenu = [this](int, int) { ++contextMenus; };
        view.setBounds(0, 0, 630, 340);
        setParam(processor, "snap", 0.0f);
        view.tick();
    }

    Pattern& pattern() { return *processor.viewPattern.load(); }

    // Pixel of a pattern position.
    juce::Point<int> px(double x, double y) const
    {
        // The casts truncate: the pattern's centre (0.5, 0.5) lands on pixel (315, 175).
        return {static_cast<int>(15 + 600 * x), static_cast<int>(25 + 300 * y)};
    }

    void setPoints(std::initializer_list<std::pair<double, double>> pts)
    {
        Pattern& p = pattern();
        p.clear();
        for (auto [x, y] : pts) p.insertPoint(x, y, 0.0, Curve, true);
        p.buildSegments();
        // Drops the undo steps so that a test counts only its own.
        p.clearUndo();
        view.tick();
    }

    ViewMouse at(juce::Point<int> p) const { return ViewMouse::at(p.x, p.y); }

    // One whole gesture: hover, press, drags along a line, release.
    void gesture(ViewMouse m, juce::Point<int> to, int steps = 4)
    {
        view.move(m);
        view.press(m);
        const auto from = juce::Point<int>(m.x, m.y);
        for (int i = 1; i <= steps; ++i)
        {
            // Multiplying before dividing makes the last drag land exactly on the target: a
            // distance of 10 in 4 steps gives 2, 5, 7, 10.
            const auto q = from + (to - from) * i / steps;
            view.drag(m.movedTo(q.x, q.y));
        }
        view.release(m.movedTo(to.x, to.y));
    }

    int contextMenus = 0;
};

} // namespace vorla::test
