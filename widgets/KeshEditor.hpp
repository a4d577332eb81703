// Editor code shared by the compact plug-ins: images from the compiled artwork, the standard
// knob set-up and the LED meter rows.
#pragma once

#include "ImageBaseWidgets.hpp"
#include "KeshArtwork.hpp"
#include "KeshWidgets.hpp"

namespace kesh
{

inline DGL::OpenGLImage makeImage(const KeshImageData& d)
{
    return DGL::OpenGLImage(d.pixels, d.width, d.height, d.format);
}

// Settings of one editor knob: position, range, default, scroll step and mapping.
struct KnobSpec
{
    int x;
    int y;
    float min;
    float max;
    float def;
    float scrollStep;
    bool log;
    bool reset = true; // shift-click restores the default
};

// A vertical-drag, labelled knob rotating its single image through 240 degrees, with a reset default
// unless the knob has none.
inline DGL::KeshKnob* makeKnob(DGL::Widget* parent, const DGL::OpenGLImage& image,
                               DGL::KeshKnob::Callback* cb, uint id, const KnobSpec& s)
{
    auto* k = new DGL::KeshKnob(parent, image, DGL::KeshKnob::Vertical);
    k->setId(id);
    k->setAbsolutePos(s.x, s.y);
    k->setRange(s.min, s.max);
    if (s.reset) k->setDefault(s.def);
    k->setValue(s.def);
    k->setUsingLogScale(s.log);
    k->setScrollStep(s.scrollStep);
    k->setLabel(true);
    k->setRotationAngle(240);
    k->setCallback(cb);
    return k;
}

// A two-image switch carrying its parameter index as its id.
inline DGL::ImageBaseSwitch<DGL::OpenGLImage>*
makeSwitch(DGL::Widget* parent, const DGL::OpenGLImage& off, const DGL::OpenGLImage& on,
           DGL::ImageBaseSwitch<DGL::OpenGLImage>::Callback* cb, uint id, int x, int y)
{
    auto* s = new DGL::ImageBaseSwitch<DGL::OpenGLImage>(parent, off, on);
    s->setId(id);
    s->setAbsolutePos(x, y);
    s->setCallback(cb);
    return s;
}

// A checkable image button that shows its down image while checked (the framework's button shows
// it only while pressed).
class CheckButton : public DGL::ImageBaseButton<DGL::OpenGLImage>
{
public:
    CheckButton(DGL::Widget* parent, const DGL::OpenGLImage& up, const DGL::OpenGLImage& down)
        : DGL::ImageBaseButton<DGL::OpenGLImage>(parent, up, down), fUp(up), fDown(down)
    {
        setCheckable(true);
    }

protected:
    void onDisplay() override
    {
        const DGL::GraphicsContext& ctx = getGraphicsContext();
        if (isChecked() || (getState() & kButtonStateActive) != 0)
            fDown.draw(ctx);
        else
            fUp.draw(ctx);
    }

private:
    DGL::OpenGLImage fUp, fDown;
};

// Settings of one image slider: track from start to end, range, step and initial value.
struct SliderSpec
{
    int x0, y0, x1, y1;
    float min, max, step, value;
    bool inverted;
};

// An image slider that remembers where its handle travels, so that the area it takes on the
// editor can be read back (the framework's slider keeps it to itself).
class Slider : public DGL::ImageBaseSlider<DGL::OpenGLImage>
{
public:
    Slider(DGL::Widget* parent, const DGL::OpenGLImage& handle)
        : DGL::ImageBaseSlider<DGL::OpenGLImage>(parent, handle), fHandleWidth(handle.getWidth()),
          fHandleHeight(handle.getHeight())
    {
    }

    // The handle's travel from its start to its end position (top-left corners).
    void place(int x0, int y0, int x1, int y1) noexcept
    {
        setStartPos(x0, y0);
        setEndPos(x1, y1);
        fArea = DGL::Rectangle<int>(x0, y0, x1 - x0 + static_cast<int>(fHandleWidth),
                                    y1 - y0 + static_cast<int>(fHandleHeight));
    }

    // Everything the handle can cover: the framework's own slider area.
    DGL::Rectangle<int> area() const noexcept { return fArea; }

private:
    uint fHandleWidth, fHandleHeight;
    DGL::Rectangle<int> fArea;
};

inline Slider* makeSlider(DGL::Widget* parent, const DGL::OpenGLImage& handle,
                          DGL::ImageBaseSlider<DGL::OpenGLImage>::Callback* cb, uint id, const SliderSpec& s)
{
    auto* w = new Slider(parent, handle);
    w->setId(id);
    w->place(s.x0, s.y0, s.x1, s.y1);
    w->setRange(s.min, s.max);
    w->setStep(s.step);
    w->setInverted(s.inverted);
    w->setDefault(s.value);
    w->setValue(s.value);
    w->setCallback(cb);
    return w;
}

// Number of lit LEDs for a gain reduction in dB (12-step scale).
inline int gainReductionLeds(float db) noexcept
{
    static const float steps[12] = {40, 30, 20, 15, 10, 8, 6, 5, 4, 3, 2, 1};
    for (int i = 0; i < 12; ++i)
        if (db >= steps[i]) return 12 - i;
    return 0;
}

// Number of lit LEDs for an output level in dB (19-step scale).
inline int outputLeds(float db) noexcept
{
    static const float steps[19] = {20, 10, 8,  4,  2,   1,   0,   -1,  -2, -3,
                                    -4, -5, -6, -8, -10, -15, -20, -30, -40};
    for (int i = 0; i < 19; ++i)
        if (db >= steps[i]) return 19 - i;
    return 0;
}

// The gain-reduction row fills from the right with LED A.
inline void drawGainReductionRow(const DGL::GraphicsContext& ctx, DGL::OpenGLImage& ledA, float db, double x0,
                                 double spacing, int y)
{
    const int lit = gainReductionLeds(db);
    for (int i = 12 - lit; i < 12; ++i) ledA.drawAt(ctx, static_cast<int>(i * spacing + x0), y);
}

// The output row: the first twelve LEDs with LED B, the overload ones beyond with LED A.
inline void drawOutputRow(const DGL::GraphicsContext& ctx, DGL::OpenGLImage& ledA, DGL::OpenGLImage& ledB,
                          float db, double x0, double spacing, int y)
{
    const int lit = outputLeds(db);
    for (int i = 0; i < lit && i < 12; ++i) ledB.drawAt(ctx, static_cast<int>(i * spacing + x0), y);
    for (int i = 12; i < lit; ++i) ledA.drawAt(ctx, static_cast<int>(i * spacing + x0), y);
}

} // namespace kesh
