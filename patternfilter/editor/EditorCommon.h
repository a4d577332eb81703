#pragma once

// Colours, the grid and the parameter functions that the whole editor shares.

#include "engine/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace vorla
{

constexpr juce::uint32 COLOR_BG = 0xff181818u;
constexpr juce::uint32 COLOR_ACTIVE = 0xff00bbffu;
constexpr juce::uint32 COLOR_AUDIO = 0xffffd42au;
constexpr juce::uint32 COLOR_MIDI = 0xff00e672u;
constexpr juce::uint32 COLOR_NEUTRAL = 0x99999999u;
constexpr juce::uint32 COLOR_GREY = 0xff666666u;

// Red, green and blue multiplied by a factor and truncated, alpha kept.
inline juce::Colour scaledColour(juce::uint32 argb, float factor)
{
    const juce::Colour c(argb);
    auto ch = [factor](juce::uint8 v) { return static_cast<juce::uint8>(static_cast<float>(v) * factor); };
    return juce::Colour(ch(c.getRed()), ch(c.getGreen()), ch(c.getBlue()), c.getAlpha());
}

// The grid divisions of an index of "grid" or "seqstep" (clamped to the table).
inline int gridDivisions(float rawIndex)
{
    const int i = std::clamp(static_cast<int>(rawIndex), 0, 8);
    return kGridTable[static_cast<std::size_t>(i)];
}

inline float rawParam(VORLAAudioProcessor& p, const juce::String& id)
{
    if (auto* v = p.params.getRawParameterValue(id)) return v->load();
    return 0.0f;
}

inline juce::RangedAudioParameter* findParam(VORLAAudioProcessor& p, const juce::String& id)
{
    return p.params.getParameter(id);
}

// Sets a parameter from a normalised value and tells the host and the listeners.
inline void setNormalised(VORLAAudioProcessor& p, const juce::String& id, float normalised)
{
    if (auto* prm = findParam(p, id)) prm->setValueNotifyingHost(std::clamp(normalised, 0.0f, 1.0f));
}

// Sets a parameter from a plain value, snapped to a legal value.
inline void setPlain(VORLAAudioProcessor& p, const juce::String& id, float plain)
{
    if (auto* prm = findParam(p, id))
    {
        const auto& r = prm->getNormalisableRange();
        prm->setValueNotifyingHost(r.convertTo0to1(r.snapToLegalValue(plain)));
    }
}

// The same as setNormalised, framed as one host gesture.
inline void setNormalisedAsGesture(VORLAAudioProcessor& p, const juce::String& id, float normalised)
{
    if (auto* prm = findParam(p, id))
    {
        prm->beginChangeGesture();
        prm->setValueNotifyingHost(std::clamp(normalised, 0.0f, 1.0f));
        prm->endChangeGesture();
    }
}

// One wheel notch on a parameter as one gesture: a twentieth of the range, a hundredth with
// Shift. A step up always leaves the minimum, also on a stepped range.
inline void wheelParameter(juce::RangedAudioParameter* prm, float deltaY, bool shift)
{
    if (prm == nullptr) return;
    float s = deltaY > 0.0f ? (shift ? 0.01f : 0.05f) : deltaY < 0.0f ? -(shift ? 0.01f : 0.05f) : 0.0f;
    prm->beginChangeGesture();
    prm->setValueNotifyingHost(std::clamp(prm->getValue() + s, 0.0f, 1.0f));
    while (deltaY > 0.0f && prm->getValue() == 0.0f && s < 1.0f)
    {
        s += 0.05f;
        prm->setValueNotifyingHost(std::clamp(prm->getValue() + s, 0.0f, 1.0f));
    }
    prm->endChangeGesture();
}

// Snapping is on when "snap" is set and Shift is up, or "snap" is clear and Shift is down.
inline bool snappingFor(VORLAAudioProcessor& p, bool shiftDown)
{
    const bool snap = rawParam(p, "snap") == 1.0f;
    return snap != shiftDown;
}

// Posts work to the message thread; it is dropped when the component has gone meanwhile.
template <typename ComponentType, typename Fn> void postTo(ComponentType* c, Fn fn)
{
    juce::Component::SafePointer<ComponentType> safe(c);
    juce::MessageManager::callAsync(
        [safe, fn]() mutable
        {
            if (auto* target = safe.getComponent()) fn(*target);
        });
}

// Creates a component's weak-reference anchor on the message thread, so that a later post
// from the audio thread finds it made rather than racing to make it.
inline void prepareForPosts(juce::Component* c)
{
    juce::Component::SafePointer<juce::Component> anchor(c);
}

inline void postRepaint(juce::Component* c)
{
    postTo(c, [](juce::Component& comp) { comp.repaint(); });
}

// What the pattern view, the selection and the brush need of one mouse event.
struct ViewMouse
{
    int x = 0;
    int y = 0;
    float fx = 0.0f; // exact position
    float fy = 0.0f;
    int downX = 0; // where the press started
    int downY = 0;
    bool left = true;
    bool right = false;
    bool middle = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    static ViewMouse from(const juce::MouseEvent& e)
    {
        ViewMouse m;
        m.x = e.x;
        m.y = e.y;
        m.fx = e.position.x;
        m.fy = e.position.y;
        m.downX = e.getMouseDownX();
        m.downY = e.getMouseDownY();
        m.left = e.mods.isLeftButtonDown();
        m.right = e.mods.isRightButtonDown();
        m.middle = e.mods.isMiddleButtonDown();
        m.shift = e.mods.isShiftDown();
        m.ctrl = e.mods.isCtrlDown();
        m.alt = e.mods.isAltDown();
        return m;
    }
    static ViewMouse at(int x, int y)
    {
        ViewMouse m;
        m.x = m.downX = x;
        m.y = m.downY = y;
        m.fx = static_cast<float>(x);
        m.fy = static_cast<float>(y);
        return m;
    }
    ViewMouse movedTo(int nx, int ny) const
    {
        ViewMouse m = *this;
        m.x = nx;
        m.y = ny;
        m.fx = static_cast<float>(nx);
        m.fy = static_cast<float>(ny);
        return m;
    }
};

// Hides the pointer and lets it travel without bounds for a drag; undone on release.
inline void beginUnboundedDrag(const juce::MouseEvent& e)
{
    auto source = e.source;
    source.enableUnboundedMouseMovement(true, false);
    source.hideCursor();
}
inline void endUnboundedDrag(const juce::MouseEvent& e)
{
    auto source = e.source;
    source.enableUnboundedMouseMovement(false, false);
    source.showMouseCursor(juce::MouseCursor::NormalCursor);
}
// Puts the pointer back where a drag began. Where the platform cannot warp the pointer the
// gesture still works, since drags read relative movement only.
inline void placePointer(juce::Point<float> screenPos)
{
    juce::Desktop::setMousePosition(screenPos.roundToInt());
}

// The press and the release of a dragged control (knob, dial, meter): the pointer hides during
// the drag and comes back where the press began.
template <typename Control>
void pressDragged(Control& control, juce::Point<float>& pressScreen, const juce::MouseEvent& e)
{
    pressScreen = e.source.getScreenPosition();
    beginUnboundedDrag(e);
    control.press(e.getPosition());
}
template <typename Control>
void releaseDragged(Control& control, juce::Point<float> pressScreen, const juce::MouseEvent& e)
{
    endUnboundedDrag(e);
    placePointer(pressScreen);
    control.release();
}

} // namespace vorla
