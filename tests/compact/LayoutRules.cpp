/*
 * Turns a scene's boxes and lines into messages about layout faults. Four rule functions, for
 * texts, widgets, knob labels and drawn marks, read the same constant scene and append to one
 * list, so none depends on what another found; faults runs them in turn and puts the editor's name
 * before each message. They rest on gapX and gapY, whose sign tells overlap from separation, and
 * on the containment and distance helpers at the end. Boxes that share an edge have a gap of 0 and
 * do not count as overlapping.
 */
#include "LayoutRules.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace kesh_layout
{

namespace
{

std::string describe(const Box& b)
{
    // Four %g numbers take at most 13 characters each, so the text fits. Whole coordinates print
    // without decimals, as in "(1, 30)-(47, 38)", and the tests match on that form.
    char buf[96];
    std::snprintf(buf, sizeof(buf), "(%g, %g)-(%g, %g)", b.x0, b.y0, b.x1, b.y1);
    return buf;
}

std::string quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

bool overlaps(const Box& a, const Box& b)
{
    return gapX(a, b) < 0 && gapY(a, b) < 0;
}

// Apart by at least `gap` along one axis or the other.
bool apart(const Box& a, const Box& b, double gap)
{
    // With both gaps below the limit the boxes are too close, even if they only meet diagonally;
    // one wide enough axis settles it.
    return gapX(a, b) >= gap || gapY(a, b) >= gap;
}

const char* roleName(KeshArtRole r)
{
    switch (r)
    {
    case KeshArtRole::title:
        return "the title";
    case KeshArtRole::logo:
        return "the logo";
    case KeshArtRole::legend:
        return "the legend";
    case KeshArtRole::graph:
        return "the graph frame";
    case KeshArtRole::meter:
        return "the meter strip";
    case KeshArtRole::slot:
        return "the slider track";
    }
    return "?";
}

std::string upper(std::string s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void textRules(const Scene& s, std::vector<std::string>& out)
{
    // The area texts may use: a 200 x 100 editor leaves (2, 2)-(198, 98), and a text may reach
    // that line but not pass it.
    const Box editor{kBorderGap, kBorderGap, s.width - kBorderGap, s.height - kBorderGap};
    for (const Text& t : s.texts)
        if (!inside(t.box, editor))
            out.push_back(std::string(roleName(t.role)) + " " + quoted(t.text) + " at " + describe(t.box) +
                          " is cut by or touches the editor's edge");

    for (size_t i = 0; i < s.texts.size(); ++i)
        for (size_t j = i + 1; j < s.texts.size(); ++j)
        {
            const Text& a = s.texts[i];
            const Text& b = s.texts[j];
            // The signs choose the rule below: dx < 0 means shared columns (one above the other),
            // dy < 0 shared rows (side by side), both an overlap, neither a diagonal pair. The
            // order of the tests matters, as each later branch relies on the earlier ones having
            // failed.
            const double dx = gapX(a.box, b.box), dy = gapY(a.box, b.box);
            const std::string pair = quoted(a.text) + " at " + describe(a.box) + " and " + quoted(b.text) +
                                     " at " + describe(b.box);
            if (dx < 0 && dy < 0)
                out.push_back(pair + " overlap");
            else if (dy < 0 && dx < kSideGap)
                out.push_back(pair + " run together (" + std::to_string(int(dx)) + " px apart)");
            else if (dx < 0)
            {
                // Group 0 means no caption, so two ungrouped texts never count as lines of one and
                // need the wider gap of 8 instead of 2.
                const bool oneCaption = a.group != 0 && a.group == b.group;
                const double need = oneCaption ? kLineGap : kStackGap;
                if (dy < need)
                    out.push_back(pair + (oneCaption ? " touch" : " crowd each other") + " (" +
                                  std::to_string(int(dy)) + " px apart)");
            }
            else if (!apart(a.box, b.box, kLineGap))
                out.push_back(pair + " touch at a corner");
        }

    for (const Text& t : s.texts)
        for (const Widget& w : s.widgets)
            if (!apart(t.box, w.box, kWidgetGap))
                out.push_back(std::string(roleName(t.role)) + " " + quoted(t.text) + " at " +
                              describe(t.box) + (overlaps(t.box, w.box) ? " is covered by " : " touches ") +
                              w.name + " at " + describe(w.box));

    for (const Text& t : s.texts)
        for (const Frame& f : s.frames)
        {
            // A legend wholly within a frame's border is allowed, as a graph's scale text is.
            // Other roles there, and a legend that crosses the border, go on to the distance test.
            const bool within = inside(t.box, innerOf(f.box)) && t.role == KeshArtRole::legend;
            if (!within && !apart(t.box, f.box, kWidgetGap))
                out.push_back(std::string(roleName(t.role)) + " " + quoted(t.text) + " at " +
                              describe(t.box) + (overlaps(t.box, f.box) ? " is covered by " : " touches ") +
                              roleName(f.role) + " at " + describe(f.box));
        }

    // These boxes are measured on the image, not the editor, so the image's own size sets the
    // limits.
    for (const ImageText& t : s.imageTexts)
        if (!inside(t.box, Box{kBorderGap, kBorderGap, t.width - kBorderGap, t.height - kBorderGap}))
            out.push_back("the legend " + quoted(t.text) + " of the image " + t.image + " at " +
                          describe(t.box) + " is cut by or touches the image's edge");

    // Compared without regard to case but as whole strings: a text "100 HZ" satisfies the name
    // "100 Hz", while a shortened name does not.
    std::set<std::string> shown;
    for (const Text& t : s.texts) shown.insert(upper(t.text));
    for (const std::string& whole : s.wholeTexts)
        if (shown.count(upper(whole)) == 0)
            out.push_back("the name " + quoted(whole) + " is not shown whole");
}

void widgetRules(const Scene& s, std::vector<std::string>& out)
{
    // Unlike texts, widgets may reach the editor's very edge and may touch each other; only
    // leaving it or overlapping is reported.
    const Box editor{0, 0, double(s.width), double(s.height)};
    for (size_t i = 0; i < s.widgets.size(); ++i)
    {
        const Widget& a = s.widgets[i];
        if (!inside(a.box, editor)) out.push_back(a.name + " at " + describe(a.box) + " leaves the editor");
        for (size_t j = i + 1; j < s.widgets.size(); ++j)
            if (overlaps(a.box, s.widgets[j].box))
                out.push_back(a.name + " at " + describe(a.box) + " and " + s.widgets[j].name + " at " +
                              describe(s.widgets[j].box) + " overlap");
    }
    for (const Widget& w : s.widgets)
        for (const Frame& f : s.frames)
            if (f.role == KeshArtRole::graph && overlaps(w.box, f.box))
                out.push_back(w.name + " at " + describe(w.box) + " covers the graph frame at " +
                              describe(f.box));
}

void labelRules(const Scene& s, std::vector<std::string>& out)
{
    // One message per knob and rule, for the first value that breaks it.
    std::set<std::pair<std::string, int>> told;
    const auto tell = [&](const KnobLabel& l, int rule, const std::string& what)
    {
        // insert reports false when this knob and rule are already in the set, so later values of
        // the same knob stay quiet. The two rules are counted apart.
        if (!told.insert({l.knob, rule}).second) return;
        char value[32];
        std::snprintf(value, sizeof(value), "%g", double(l.value));
        out.push_back("the value label " + quoted(l.text) + " of " + l.knob + " (value " + value + ") " +
                      what);
    };
    for (const KnobLabel& l : s.labels)
    {
        // Starts inside out, so the first glyph replaces all four edges and the rest widen the box
        // to the whole label.
        Box ink{1e9, 1e9, -1e9, -1e9};
        for (const Box& g : l.glyphs)
        {
            ink = {std::min(ink.x0, g.x0), std::min(ink.y0, g.y0), std::max(ink.x1, g.x1),
                   std::max(ink.y1, g.y1)};
            // The segment is the pointer's centre line, so its ink reaches half the width to each
            // side: at width 3.5, a glyph closer than 1.75 pixels is hit.
            if (segmentToBox(l.px0, l.py0, l.px1, l.py1, g) < l.pointerWidth / 2)
                tell(l, 1, "is crossed by the knob's pointer");
        }
        if (!l.glyphs.empty() && !inside(ink, l.knobBox))
            tell(l, 0, "spans " + describe(ink) + ", wider than its knob at " + describe(l.knobBox));
    }
}

void markRules(const Scene& s, std::vector<std::string>& out)
{
    // Holds whole messages, so the same mark at the same place in the same state is told once, but
    // again for another state.
    std::set<std::string> told;
    std::map<size_t, std::pair<double, double>> reach; // graph frame -> leftmost and rightmost line x
    for (const Mark& m : s.marks)
    {
        const Box e = markExtent(m);
        // An index one past the last frame stands for "no home found".
        size_t home = s.frames.size();
        for (size_t f = 0; f < s.frames.size(); ++f)
        {
            const KeshArtRole r = s.frames[f].role;
            // The whole extent, line width included, must clear the frame's border; touching the
            // border pixel already counts as outside.
            if ((r == KeshArtRole::graph || r == KeshArtRole::meter) && inside(e, innerOf(s.frames[f].box)))
                home = f;
        }
        // Indexed by Mark::Kind, so the order must follow that enum.
        static const char* const kinds[] = {"a line", "a dot", "an image"};
        if (home == s.frames.size())
        {
            std::string msg = std::string(kinds[m.kind]) + " at " + describe(e) + " (" + m.when +
                              ") is drawn outside every graph and meter frame";
            for (const Frame& f : s.frames)
                if (overlaps(e, f.box))
                    msg += ", crossing " + std::string(roleName(f.role)) + " at " + describe(f.box);
            if (told.insert(msg).second) out.push_back(msg);
            // A stray mark has no home frame, so it must not reach the indexing of s.frames below.
            continue;
        }
        // Every line but an upright marker belongs to a curve across the graph (a curve's steps
        // can be a fraction of a pixel long where its points lie close together).
        const bool upright = std::fabs(m.x1 - m.x0) < 0.5 && std::fabs(m.y1 - m.y0) >= 2;
        if (m.kind == Mark::line && s.frames[home].role == KeshArtRole::graph && !upright)
        {
            auto it = reach.find(home);
            // A line may be drawn from right to left, so its ends are sorted first.
            const double lo = std::min(m.x0, m.x1), hi = std::max(m.x0, m.x1);
            if (it == reach.end())
                reach[home] = {lo, hi};
            else
                it->second = {std::min(it->second.first, lo), std::max(it->second.second, hi)};
        }
    }
    // A curve runs across the whole graph, from its left to its right edge.
    for (const auto& [f, span] : reach)
    {
        // Only graphs that got at least one such line are in the map; a graph without a curve is
        // not reported here.
        const Box in = innerOf(s.frames[f].box);
        // Two pixels of slack at each end: a frame from x 90 to 190 has its inside from 91 to 189,
        // so the curve must start by 93 and reach 187.
        if (span.first > in.x0 + 2 || span.second < in.x1 - 2)
        {
            char buf[160];
            std::snprintf(buf, sizeof(buf),
                          "the curve in the graph frame at %s runs from x %g to %g, short of its "
                          "edges at %g and %g",
                          describe(s.frames[f].box).c_str(), span.first, span.second, in.x0, in.x1);
            out.push_back(buf);
        }
    }
}

} // namespace

Box innerOf(const Box& f)
{
    // Takes off the frame's one-pixel border on each side.
    return {f.x0 + 1, f.y0 + 1, f.x1 - 1, f.y1 - 1};
}

bool inside(const Box& in, const Box& out)
{
    // Shared edges count as inside.
    return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
}

double gapX(const Box& a, const Box& b)
{
    // One term is the distance when b lies to the right, the other when a does; the larger is the
    // real one. For columns 8-50 and 140-193 it is max(90, -185) = 90, in either argument order.
    return std::max(b.x0 - a.x1, a.x0 - b.x1);
}

double gapY(const Box& a, const Box& b)
{
    return std::max(b.y0 - a.y1, a.y0 - b.y1);
}

// Shortest distance from a segment to a box, 0 when they meet. Contact is looked for first;
// failing that, the nearest points of a segment and a convex box include an end of the segment or
// a corner of the box, so only those are measured.
double segmentToBox(double x0, double y0, double x1, double y1, const Box& b)
{
    const auto pointToBox = [&](double x, double y)
    {
        // How far the point lies outside the box along x, 0 between its sides.
        const double dx = std::max({b.x0 - x, 0.0, x - b.x1});
        const double dy = std::max({b.y0 - y, 0.0, y - b.y1});
        return std::hypot(dx, dy);
    };
    const auto pointToSegment = [&](double x, double y)
    {
        const double vx = x1 - x0, vy = y1 - y0, ll = vx * vx + vy * vy;
        // The nearest point's place along the segment, held to its ends. A segment of no length
        // would divide by zero, so its start is used.
        const double t = ll == 0 ? 0 : std::clamp(((x - x0) * vx + (y - y0) * vy) / ll, 0.0, 1.0);
        return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy));
    };
    // The segment crosses the box when an end lies in it or it cuts one of the box's sides.
    const auto cross =
        [](double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
    {
        // The sign tells on which side of the line p-q the point r lies. Two segments cross when
        // each has its ends on opposite sides of the other, hence the two negative products.
        const auto side = [](double px, double py, double qx, double qy, double rx, double ry)
        { return (qx - px) * (ry - py) - (qy - py) * (rx - px); };
        return side(ax, ay, bx, by, cx, cy) * side(ax, ay, bx, by, dx, dy) < 0 &&
               side(cx, cy, dx, dy, ax, ay) * side(cx, cy, dx, dy, bx, by) < 0;
    };
    if (pointToBox(x0, y0) == 0 || pointToBox(x1, y1) == 0) return 0;
    // The corners go around the box, so each one and the next, wrapping after the fourth, make a
    // side.
    const double cx[4] = {b.x0, b.x1, b.x1, b.x0}, cy[4] = {b.y0, b.y0, b.y1, b.y1};
    double best = std::min(pointToBox(x0, y0), pointToBox(x1, y1));
    for (int k = 0; k < 4; ++k)
    {
        if (cross(x0, y0, x1, y1, cx[k], cy[k], cx[(k + 1) % 4], cy[(k + 1) % 4])) return 0;
        best = std::min(best, pointToSegment(cx[k], cy[k]));
    }
    return best;
}

Box markExtent(const Mark& m)
{
    // Lines and dots are given by their centres and grow by half their size; an image's
    // coordinates are already its edges. A dot of size 8 at (5, 50) covers (1, 46)-(9, 54).
    const double h = m.kind == Mark::image ? 0 : m.size / 2;
    return {std::min(m.x0, m.x1) - h, std::min(m.y0, m.y1) - h, std::max(m.x0, m.x1) + h,
            std::max(m.y0, m.y1) + h};
}

std::vector<std::string> faults(const Scene& s)
{
    std::vector<std::string> out;
    textRules(s, out);
    widgetRules(s, out);
    labelRules(s, out);
    markRules(s, out);
    // The name goes on last, over all the rules' messages at once.
    for (std::string& m : out) m = s.editor + ": " + m;
    return out;
}

} // namespace kesh_layout
