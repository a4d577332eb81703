// The family's layout check: gathers where a live editor shows what (the artwork's records of its
// texts and frames, the widgets' rectangles, every knob's value label at every value its
// parameter can take, and the lines, dots and images the editor draws over its background) and
// holds it against the rules of LayoutRules.hpp.
//
// The value labels are measured with the very font code the editor draws them with (the
// framework's font stash and its built-in DejaVu Sans); what the editor draws is read back from
// OpenGL's feedback mode, which reports each primitive's window position instead of drawing it.
#pragma once

#include "CompactGlTrace.hpp"
#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"
#include "KeshEditor.hpp"
#include "LayoutRules.hpp"
#include "src/DistrhoPluginInternal.hpp"
#include "src/Resources.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

extern "C"
{
#include "src/nanovg/fontstash.h"
}

namespace kesh_test
{

// The glyph boxes of a value label centred at (cx, cy), as the knob's font code lays it out.
inline std::vector<kesh_layout::Box> labelGlyphs(const char* text, float cx, float cy)
{
    static FONScontext* fs = nullptr;
    static int font = FONS_INVALID;
    if (fs == nullptr)
    {
        FONSparams params{};
        params.width = params.height = 512;
        params.flags = FONS_ZERO_TOPLEFT;
        fs = fonsCreateInternal(&params);
        font = fonsAddFontMem(fs, "sans", (unsigned char*)dpf_resources::dejavusans_ttf,
                              int(dpf_resources::dejavusans_ttf_size), 0, 0);
    }
    std::vector<kesh_layout::Box> out;
    if (fs == nullptr || font == FONS_INVALID) return out;
    fonsSetFont(fs, font);
    fonsSetSize(fs, DGL::KeshKnob::kLabelFontSize);
    fonsSetSpacing(fs, 0.0f);
    fonsSetBlur(fs, 0.0f);
    fonsSetAlign(fs, FONS_ALIGN_CENTER | FONS_ALIGN_MIDDLE);
    FONStextIter it;
    FONSquad q;
    fonsTextIterInit(fs, &it, cx, cy, text, nullptr, FONS_GLYPH_BITMAP_REQUIRED);
    while (fonsTextIterNext(fs, &it, &q))
        if (q.x1 > q.x0 && q.y1 > q.y0) out.push_back({q.x0, q.y0, q.x1, q.y1});
    return out;
}

// A child widget drawn last, covering the editor, that replays the editor's own drawing in
// feedback mode when asked to.
class FeedbackProbe : public DGL::SubWidget
{
public:
    explicit FeedbackProbe(DISTRHO::UI* ui) : DGL::SubWidget(ui), fUi(ui)
    {
        setNeedsFullViewportDrawing(true);
        setAbsolutePos(0, 0);
        setSize(ui->getWidth(), ui->getHeight());
    }

    bool armed = false, done = false;
    std::vector<kesh_layout::Mark> marks;
    std::string when;

protected:
    struct DisplayAccess : DISTRHO::UI
    {
        using DISTRHO::UI::onDisplay;
    };

    void onDisplay() override
    {
        if (!armed) return;
        armed = false;
        std::vector<GLfloat> buf(1 << 22);
        GLfloat width = 1, size = 1;
        glGetFloatv(GL_LINE_WIDTH, &width);
        glGetFloatv(GL_POINT_SIZE, &size);
        glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_2D, buf.data());
        glRenderMode(GL_FEEDBACK);
        glTrace().feedback = true;
        void (DGL::Widget::*display)() = &DisplayAccess::onDisplay;
        (fUi->*display)();
        glTrace().feedback = false;
        const GLint n = glRenderMode(GL_RENDER);
        parse(buf.data(), n, width, size);
        done = true;
    }

    bool onMouse(const MouseEvent&) override { return false; }

private:
    void parse(const GLfloat* b, GLint n, double width, double size)
    {
        const double h = fUi->getHeight(), w = fUi->getWidth();
        using kesh_layout::Mark;
        for (GLint i = 0; i < n;)
        {
            const GLint token = static_cast<GLint>(b[i++]);
            if (token == GL_PASS_THROUGH_TOKEN)
            {
                const double v = b[i++];
                if (v >= kPointSizeMarker)
                    size = v - kPointSizeMarker;
                else if (v >= kLineWidthMarker)
                    width = v - kLineWidthMarker;
            }
            else if (token == GL_POINT_TOKEN)
            {
                marks.push_back({Mark::dot, b[i], h - b[i + 1], b[i], h - b[i + 1], size, when});
                i += 2;
            }
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            {
                marks.push_back({Mark::line, b[i], h - b[i + 1], b[i + 2], h - b[i + 3], width, when});
                i += 4;
            }
            else if (token == GL_POLYGON_TOKEN)
            {
                const GLint count = static_cast<GLint>(b[i++]);
                double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
                for (GLint k = 0; k < count; ++k, i += 2)
                {
                    x0 = std::min<double>(x0, b[i]), x1 = std::max<double>(x1, b[i]);
                    y0 = std::min<double>(y0, h - b[i + 1]), y1 = std::max<double>(y1, h - b[i + 1]);
                }
                // The background image itself covers the whole editor.
                if (!(x0 <= 0.5 && y0 <= 0.5 && x1 >= w - 0.5 && y1 >= h - 0.5))
                    marks.push_back({Mark::image, x0, y0, x1, y1, 0, when});
            }
            else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN)
                i += 2;
            else
                break;
        }
    }

    DISTRHO::UI* fUi;
};

// Runs one feedback pass of the editor's drawing in its current state; false (and a failure)
// when the editor was not drawn.
inline bool feedbackPass(UiHarness& h, FeedbackProbe& probe, const std::string& when)
{
    probe.when = when;
    probe.done = false;
    probe.armed = true;
    h.exporter->setWindowVisible(true);
    // A busy X server can be slow to deliver the window's expose: ask again every tenth of a
    // second, for up to ten seconds.
    for (int i = 0; i < 2000 && !probe.done; ++i)
    {
        if (i % 20 == 0) h.ui->repaint();
        h.exporter->plugin_idle();
        usleep(5000);
    }
    if (!probe.done) ADD_FAILURE() << "the editor was not drawn for the feedback pass (" << when << ")";
    return probe.done;
}

inline kesh_layout::Box boxOf(const DGL::Rectangle<int>& r)
{
    return {double(r.getX()), double(r.getY()), double(r.getX() + int(r.getWidth())),
            double(r.getY() + int(r.getHeight()))};
}

// Every value a knob can be asked to show: its own travel, its parameter's range, the programs'
// values, and the values either side of each change in the label's digits.
inline std::vector<float> valuesToShow(const DGL::KeshKnob& k, const DISTRHO::PluginExporter& plugin,
                                       int param)
{
    std::vector<float> v;
    const auto sweep = [&](double lo, double hi, bool log)
    {
        for (int i = 0; i <= 2000; ++i)
        {
            const double t = i / 2000.0;
            v.push_back(float(log && lo > 0 ? lo * std::pow(hi / lo, t) : lo + (hi - lo) * t));
        }
    };
    double lo = k.getMinimum(), hi = k.getMaximum();
    sweep(lo, hi, k.isUsingLogScale());
    if (param >= 0)
    {
        const uint32_t p = static_cast<uint32_t>(param);
        const DISTRHO::ParameterRanges& r = plugin.getParameterRanges(p);
        sweep(r.min, r.max, (plugin.getParameterHints(p) & DISTRHO::kParameterIsLogarithmic) != 0);
        lo = std::min<double>(lo, r.min), hi = std::max<double>(hi, r.max);
    }
    for (double b : {0.1, 1.0, 10.0, 100.0, 1000.0, 10000.0})
        for (double sign : {-1.0, 1.0})
            for (double d : {-0.051, -0.049, 0.0, 0.049, 0.051})
            {
                const double x = sign * b + d;
                if (x >= lo && x <= hi) v.push_back(float(x));
            }
    if (lo < 0 && hi > 0) v.push_back(-0.04f); // shown as "-0.0"
    return v;
}

// Gathers the editor's scene. The plug-in gives the parameters' ranges, programs and value names.
inline kesh_layout::Scene gatherScene(UiHarness& h, DISTRHO::PluginExporter& plugin, const char* editor,
                                      const KeshArtLayout* layouts, size_t layoutCount)
{
    using namespace kesh_layout;
    Scene s;
    s.editor = editor;
    s.width = int(h.ui->getWidth());
    s.height = int(h.ui->getHeight());

    const KeshArtPointer* pointer = nullptr;
    for (size_t i = 0; i < layoutCount; ++i)
    {
        const KeshArtLayout& l = layouts[i];
        const bool background = std::string(l.image) == "background";
        for (unsigned t = 0; t < l.textCount; ++t)
        {
            const KeshArtText& a = l.texts[t];
            const Box b{double(a.x), double(a.y), double(a.x + a.w), double(a.y + a.h)};
            if (background)
                s.texts.push_back({b, a.text, a.role, a.group});
            else
                s.imageTexts.push_back({l.image, int(l.width), int(l.height), b, a.text});
        }
        if (background)
            for (unsigned f = 0; f < l.frameCount; ++f)
            {
                const KeshArtFrame& a = l.frames[f];
                s.frames.push_back(
                    {{double(a.x), double(a.y), double(a.x + a.w), double(a.y + a.h)}, a.role});
            }
        if (std::string(l.image) == "knob") pointer = l.pointer;
    }

    // The parameters' programs, read once.
    std::vector<std::vector<float>> programs;
#if DISTRHO_PLUGIN_WANT_PROGRAMS
    for (uint32_t p = 0; p < plugin.getProgramCount(); ++p)
    {
        plugin.loadProgram(p);
        std::vector<float> values;
        for (uint32_t i = 0; i < plugin.getParameterCount(); ++i)
            values.push_back(plugin.getParameterValue(i));
        programs.push_back(values);
    }
#endif
    for (uint32_t i = 0; i < plugin.getParameterCount(); ++i)
    {
        const DISTRHO::ParameterEnumerationValues& e = plugin.getParameterEnumValues(i);
        for (uint8_t k = 0; k < e.count; ++k) s.wholeTexts.push_back(e.values[k].label.buffer());
    }

    // What the editor draws over its background as it opens, before any control is touched.
    FeedbackProbe* probe = new FeedbackProbe(h.ui);
    if (!feedbackPass(h, *probe, "as opened"))
    {
        delete probe;
        return s;
    }

    for (DGL::SubWidget* w : h.ui->getChildren())
    {
        if (w == probe) continue;
        char name[96];
        if (auto* k = dynamic_cast<DGL::KeshKnob*>(w))
        {
            std::snprintf(name, sizeof(name), "the knob at (%d, %d)", k->getAbsoluteX(), k->getAbsoluteY());
            s.widgets.push_back({boxOf(k->getAbsoluteArea()), "the knob"});
            if (!k->hasLabel()) continue;
            // The knob's parameter: the one it sets when dragged.
            int param = -1;
            const float before = k->getValue();
            for (int dy : {10, -10})
            {
                h.values.clear();
                dragKnob(k, dy);
                if (!h.values.empty())
                {
                    param = int(h.values.back().first);
                    break;
                }
            }
            k->setValue(before, false);
            std::vector<float> values = valuesToShow(*k, plugin, param);
            if (param >= 0)
                for (const auto& prog : programs) values.push_back(prog[size_t(param)]);
            const double kx = k->getAbsoluteX(), ky = k->getAbsoluteY();
            const int kw = int(k->getWidth()), kh = int(k->getHeight());
            std::set<std::pair<std::string, int>> seen;
            for (float v : values)
            {
                char text[16];
                DGL::KeshKnob::formatValueLabel(v, text, sizeof(text));
                const double turn = k->getRotationAngle() * double(k->positionOf(v));
                if (!seen.insert({text, int(std::lround(turn * 4))}).second) continue;
                KnobLabel l;
                l.knob = name;
                l.knobBox = boxOf(k->getAbsoluteArea());
                l.value = v;
                l.text = text;
                for (const Box& g : labelGlyphs(text, kw / 2.0f, kh / 2.0f))
                    l.glyphs.push_back({g.x0 + kx, g.y0 + ky, g.x1 + kx, g.y1 + ky});
                if (pointer != nullptr)
                {
                    // The image turns about its centre (whole pixels), clockwise on the screen.
                    const double a = turn * M_PI / 180.0, c = std::cos(a), sn = std::sin(a);
                    const double cx = kw / 2, cy = kh / 2;
                    const auto turned = [&](double x, double y, double& ox, double& oy)
                    {
                        ox = kx + cx + (x - cx) * c - (y - cy) * sn;
                        oy = ky + cy + (x - cx) * sn + (y - cy) * c;
                    };
                    turned(pointer->x0, pointer->y0, l.px0, l.py0);
                    turned(pointer->x1, pointer->y1, l.px1, l.py1);
                    l.pointerWidth = pointer->width;
                }
                s.labels.push_back(l);
            }
        }
        else if (auto* sl = dynamic_cast<kesh::Slider*>(w))
        {
            s.widgets.push_back({boxOf(sl->area()), "the slider"});
        }
        else if (dynamic_cast<DGL::OpenGLImageSlider*>(w) != nullptr)
            ADD_FAILURE() << "a slider whose area cannot be read (make it a kesh::Slider)";
        else
        {
            const char* kind =
                dynamic_cast<DGL::OpenGLImageSwitch*>(w) != nullptr ? "the switch" : "the button";
            s.widgets.push_back({boxOf(w->getAbsoluteArea()), kind});
        }
    }

    // Then with every meter and position at its top, with every control at its top as well, and
    // with every parameter at its bottom (the markers of the lowest frequencies sit at a graph's
    // left edge).
    for (uint32_t i = 0; i < plugin.getParameterCount(); ++i)
        if (plugin.isParameterOutput(i)) h.exporter->parameterChanged(i, plugin.getParameterRanges(i).max);
    bool drawn = feedbackPass(h, *probe, "meters at their top");
    for (uint32_t i = 0; drawn && i < plugin.getParameterCount(); ++i)
        h.exporter->parameterChanged(i, plugin.getParameterRanges(i).max);
    drawn = drawn && feedbackPass(h, *probe, "every parameter at its top");
    for (uint32_t i = 0; drawn && i < plugin.getParameterCount(); ++i)
        h.exporter->parameterChanged(i, plugin.getParameterRanges(i).min);
    drawn = drawn && feedbackPass(h, *probe, "every parameter at its bottom");
    s.marks = probe->marks;
    delete probe;
    return s;
}

// The check itself, for one member's editor.
inline void expectSoundLayout(const char* editor, const KeshArtLayout* layouts, size_t layoutCount)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    auto plugin = makeMember(48000.0, 512);
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    const kesh_layout::Scene scene = gatherScene(h, *plugin, editor, layouts, layoutCount);
    EXPECT_FALSE(scene.texts.empty());
    const std::vector<std::string> found = kesh_layout::faults(scene);
    std::string all;
    for (const std::string& f : found) all += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " layout faults:" << all;
}

} // namespace kesh_test

// The check as a test of one member: KESH_LAYOUT_TEST(KeshEQ2) checks KeshEQ2's editor against the
// layout records of its artwork (KeshEQ2Art::kLayouts).
#define KESH_LAYOUT_TEST(Name)                                                                               \
    TEST(Name##Editor, NothingClippedOverlappingOrRunTogether)                                               \
    {                                                                                                        \
        kesh_test::expectSoundLayout(#Name, Name##Art::kLayouts, std::size(Name##Art::kLayouts));            \
    }
