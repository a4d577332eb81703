/*
 * Lets a four-cornered box transform the selected points, and stamps a resizable brush shape into
 * the viewed pattern. Points are stored as fractions of the area, while corners and mouse
 * positions are view pixels. A box drag needs updateHover to pick the handle, startTransform once,
 * moveOrScale or skew for each mouse step, and commitFlips at the end; both transforms set the
 * corners and let applyCorners write the points back. For the brush, pressed and dragged set the
 * size, brushRect turns it into a clipped rectangle, and draw and applyPaint both work from that.
 */
#include "editor/Selection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorla
{

namespace
{
double gridCount(VORLAAudioProcessor& p)
{
    return static_cast<double>(gridDivisions(rawParam(p, "grid")));
}

// Bilinear mix of the corners, ordered top left, top right, bottom left, bottom right. On a square
// from 0 to 100, u = 0.25 and v = 0.5 give (25, 50).
juce::Point<double> blend(const std::array<juce::Point<double>, 4>& P, double u, double v)
{
    const double x = (u * P[3].x + (1.0 - u) * P[2].x) * v + (u * P[1].x + (1.0 - u) * P[0].x) * (1.0 - v);
    const double y = (u * P[3].y + (1.0 - u) * P[2].y) * v + (u * P[1].y + (1.0 - u) * P[0].y) * (1.0 - v);
    return {x, y};
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Membership

void PointSelection::clear()
{
    corners = {juce::Point<double>(0, 0), juce::Point<double>(1, 0), juce::Point<double>(0, 1),
               juce::Point<double>(1, 1)};
    entries.clear();
    hoverHandle = -1;
}

bool PointSelection::contains(std::int64_t id) const
{
    return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
}

void PointSelection::selectAll()
{
    entries.clear();
    if (Pattern* pat = processor.viewPattern.load())
        for (const auto& p : pat->getPoints()) entries.push_back({p.id, p.x, p.y, 0.0, 0.0});
    recomputeBox();
}

// Drops entries whose point is gone, refreshes the others and makes the box an upright rectangle
// again, so a skewed outline is lost. Needed after points change elsewhere, since entries hold
// copies of x and y.
void PointSelection::recomputeBox()
{
    Pattern* pat = processor.viewPattern.load();
    if (pat == nullptr) return;
    std::vector<Entry> rebuilt;
    // contains() searches the old entries, so they must stay untouched until the new list is
    // complete.
    for (const auto& p : pat->getPoints())
        if (contains(p.id)) rebuilt.push_back({p.id, p.x, p.y, 0.0, 0.0});
    entries = std::move(rebuilt);
    if (entries.empty()) return;

    double minX = area.x + area.w, minY = area.y + area.h, maxX = -1.0, maxY = -1.0;
    for (const auto& e : entries)
    {
        const double px = area.w * e.x + area.x, py = area.h * e.y + area.y;
        minX = std::min(minX, px);
        minY = std::min(minY, py);
        maxX = std::max(maxX, px);
        maxY = std::max(maxY, py);
    }
    corners = {juce::Point<double>(minX, minY), juce::Point<double>(maxX, minY),
               juce::Point<double>(minX, maxY), juce::Point<double>(maxX, maxY)};
    for (auto& e : entries)
    {
        // u and v are fractions of the box: px = 150 in a box from 100 to 300 gives u = 0.25.
        // applyCorners finds the point again from them.
        const double px = area.w * e.x + area.x, py = area.h * e.y + area.y;
        // A box without width (or height) has no place inside it along that axis.
        e.u = maxX > minX ? std::clamp((px - minX) / (maxX - minX), 0.0, 1.0) : 1.0;
        e.v = maxY > minY ? std::clamp((py - minY) / (maxY - minY), 0.0, 1.0) : 1.0;
    }
}

// Without modifiers the rectangle replaces the selection, Shift adds to it, and Ctrl removes from
// it, even with Shift held too.
void PointSelection::selectInRect(const ViewMouse& e, juce::Point<int> start, juce::Point<int> end)
{
    Pattern* pat = processor.viewPattern.load();
    if (pat == nullptr) return;
    if (!e.shift && !e.ctrl) entries.clear();
    // A drag from x = 200 to 120 covers 120 to 199, the far edge being left out. A rectangle
    // without width or height therefore holds no point.
    const int minX = std::min(start.x, end.x), minY = std::min(start.y, end.y);
    const int w = std::abs(end.x - start.x), h = std::abs(end.y - start.y);
    for (const auto& p : pat->getPoints())
    {
        const int px = static_cast<int>(area.w * p.x + area.x);
        const int py = static_cast<int>(area.h * p.y + area.y);
        const bool inside = px >= minX && py >= minY && px < minX + w && py < minY + h;
        if (!inside) continue;
        if (e.ctrl)
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [&](const Entry& en) { return en.id == p.id; }),
                          entries.end());
        else if (!contains(p.id))
            entries.push_back({p.id, p.x, p.y, 0.0, 0.0});
    }
    if (!entries.empty()) recomputeBox();
}

void PointSelection::deleteSelected()
{
    if (Pattern* pat = processor.viewPattern.load())
    {
        for (const auto& e : entries)
        {
            // Each removal shifts the indices behind it, so the list is read again for every entry
            // and the point is looked up by its id.
            const auto pts = pat->getPoints();
            for (std::size_t i = 0; i < pts.size(); ++i)
                if (pts[i].id == e.id)
                {
                    pat->removePoint(static_cast<int>(i));
                    break;
                }
        }
        clear();
        pat->buildSegments();
        return;
    }
    clear();
}

// ---------------------------------------------------------------------------------------------
// Handles and hover

std::array<juce::Point<double>, 4> PointSelection::expandedCorners() const
{
    // The 8 pixel margin keeps the handles off the outermost points and gives a single point a 16
    // by 16 pixel target.
    return {corners[0] + juce::Point<double>(-8, -8), corners[1] + juce::Point<double>(8, -8),
            corners[2] + juce::Point<double>(-8, 8), corners[3] + juce::Point<double>(8, 8)};
}

// Handles are numbered row by row: 1 2 3 on top, 4 and 5 at the sides, 6 7 8 at the bottom. A box
// without extent along an axis has no handles that would scale it there. A single point has none,
// but can still be moved.
std::vector<int> PointSelection::existingHandles() const
{
    if (entries.size() < 2) return {};
    bool sameX = true, sameY = true;
    for (const auto& e : entries)
    {
        sameX = sameX && std::abs(e.x - entries.front().x) <= 1e-5;
        sameY = sameY && std::abs(e.y - entries.front().y) <= 1e-5;
    }
    if (sameX && sameY) return {};
    if (sameX) return {2, 7};
    if (sameY) return {4, 5};
    return {1, 2, 3, 4, 5, 6, 7, 8};
}

juce::Point<int> PointSelection::handleCentre(int handle) const
{
    const auto E = expandedCorners();
    juce::Point<double> c;
    switch (handle)
    {
    case 1:
        c = E[0];
        break;
    case 3:
        c = E[1];
        break;
    case 6:
        c = E[2];
        break;
    case 8:
        c = E[3];
        break;
    case 2:
        c = (E[0] + E[1]) * 0.5;
        break;
    case 7:
        c = (E[2] + E[3]) * 0.5;
        break;
    case 4:
        c = (E[0] + E[2]) * 0.5;
        break;
    case 5:
        c = (E[1] + E[3]) * 0.5;
        break;
    default:
        break;
    }
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
}

// Handles are tested before the body because they straddle the outline and would otherwise lose
// their inner part to it.
void PointSelection::updateHover(const ViewMouse& e)
{
    hoverHandle = -1;
    if (entries.empty()) return;
    for (int h : existingHandles())
    {
        const auto c = handleCentre(h);
        const int left = c.x - 3, top = c.y - 3;
        if (e.x >= left && e.y >= top && e.x < left + 6 && e.y < top + 6)
        {
            hoverHandle = h;
            return;
        }
    }
    const auto E = expandedCorners();
    double minX = E[0].x, maxX = E[0].x, minY = E[0].y, maxY = E[0].y;
    for (const auto& p : E)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double mx = e.x, my = e.y;
    if (mx < minX || mx >= maxX || my < minY || my >= maxY) return;
    juce::Path box;
    // The corners are visited 0, 1, 3, 2 to go round the box; in index order the outline would
    // cross itself.
    box.startNewSubPath(static_cast<float>(E[0].x), static_cast<float>(E[0].y));
    box.lineTo(static_cast<float>(E[1].x), static_cast<float>(E[1].y));
    box.lineTo(static_cast<float>(E[3].x), static_cast<float>(E[3].y));
    box.lineTo(static_cast<float>(E[2].x), static_cast<float>(E[2].y));
    box.closeSubPath();
    if (box.contains(static_cast<float>(mx), static_cast<float>(my), 1.0f)) hoverHandle = 0;
}

// ---------------------------------------------------------------------------------------------
// Transforms

double PointSelection::snapX(double px) const
{
    // Grid lines count from the edge of the area: with area.x = 10 and cells 100 wide, px = 270 is
    // 2.6 cells in, rounds to 3 and gives 310.
    const double cw = area.w / gridCount(processor);
    return std::round((px - area.x) / cw) * cw + area.x;
}

double PointSelection::snapY(double py) const
{
    const double ch = area.h / gridCount(processor);
    return std::round((py - area.y) / ch) * ch + area.y;
}

// Must run before a drag. moveOrScale works from startBox and normCorners, skew from startCorners,
// so each mouse step is computed from the state at the press and rounding doesn't add up.
void PointSelection::startTransform()
{
    startCorners = corners;
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& p : corners)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    startBox = {minX, minY, maxX - minX, maxY - minY};
    // Fractions of the bounding box carry a skewed outline through scaling: a corner at y = 150
    // between 100 and 300 is stored as 0.25. A side of zero length stores 0 instead of dividing by
    // it.
    for (std::size_t i = 0; i < 4; ++i)
        normCorners[i] = {startBox.w != 0.0 ? (corners[i].x - startBox.x) / startBox.w : 0.0,
                          startBox.h != 0.0 ? (corners[i].y - startBox.y) / startBox.h : 0.0};
}

void PointSelection::moveOrScale(const ViewMouse& e)
{
    double L = startBox.x, R = startBox.x + startBox.w, T = startBox.y, B = startBox.y + startBox.h;
    double px = std::round(static_cast<double>(e.downX)), py = std::round(static_cast<double>(e.downY));
    double mx = e.x, my = e.y;
    double cL = 0.0, cR = 0.0, cT = 0.0, cB = 0.0;
    if (snappingFor(processor, e.shift))
    {
        mx = snapX(mx);
        px = snapX(px);
        my = snapY(my);
        py = snapY(py);
        // Distance from an edge to its nearest grid line, for edges that started off the grid: L =
        // 262 with lines at 210 and 310 gives cL = 48. Less than one pixel counts as already on
        // the line.
        auto corr = [](double c) { return std::abs(c) < 1.0 ? 0.0 : c; };
        cL = corr(snapX(L) - L);
        cR = corr(snapX(R) - R);
        cT = corr(snapY(T) - T);
        cB = corr(snapY(B) - B);
    }
    const double dx = mx - px, dy = my - py;
    // A handle moves its edge; with Ctrl the opposite edge moves the other way.
    auto drag = [mirror = e.ctrl](double& edge, double& opposite, double d)
    {
        edge += d;
        if (mirror) opposite -= d;
    };
    switch (hoverHandle)
    {
    case 0:
        // Each edge takes its own correction, so moving a box with snapping can also change its
        // size to fit the grid.
        L += dx + cL;
        R += dx + cR;
        T += dy + cT;
        B += dy + cB;
        break;
    case 1:
        drag(L, R, dx + cL);
        drag(T, B, dy + cT);
        break;
    case 2:
        drag(T, B, dy + cT);
        break;
    case 3:
        drag(R, L, dx);
        drag(T, B, dy);
        break;
    case 4:
        drag(L, R, dx + cL);
        break;
    case 5:
        drag(R, L, dx + cR);
        break;
    case 6:
        drag(L, R, dx + cL);
        drag(B, T, dy + cB);
        break;
    case 7:
        drag(B, T, dy + cB);
        break;
    case 8:
        drag(R, L, dx + cR);
        drag(B, T, dy + cB);
        break;
    default:
        return;
    }

    // Decided anew on each mouse step, so dragging back undoes the mirroring. Pulling L from 100
    // to 350 past R = 300 gives a box from 300 to 350 with flipU set.
    flipU = flipV = false;
    if (R < L)
    {
        std::swap(L, R);
        flipU = true;
    }
    if (B < T)
    {
        std::swap(T, B);
        flipV = true;
    }

    const double ax = area.x, ay = area.y, aw = area.w, ah = area.h;
    // Slides a span back inside [start, start + size] on one axis.
    auto pushInside = [](double& lo, double& hi, double start, double size)
    {
        // The size is kept: in an area from 0 to 500, a span from -20 to 80 becomes 0 to 100. A
        // span longer than the area is cut by the width and height checks below.
        if (lo < start)
        {
            hi += start - lo;
            lo = start;
        }
        if (hi > start + size)
        {
            lo -= hi - (start + size);
            hi = start + size;
        }
    };
    pushInside(L, R, ax, aw);
    pushInside(T, B, ay, ah);
    double width = R - L, height = B - T;
    if (width > aw)
    {
        L = ax;
        width = aw;
    }
    if (height > ah)
    {
        T = ay;
        height = ah;
    }
    // A point never lands exactly on x = 1, where it would meet the wrap-around copy.
    if (L + width == ax + aw) width -= 1e-8;

    // applyCorners mirrors the points through flipU and flipV, so the outline has to be mirrored
    // here as well. The swaps put each corner back under its index, so that 0 is still top left.
    auto n = normCorners;
    if (flipU)
    {
        for (auto& p : n) p.x = 1.0 - p.x;
        std::swap(n[0], n[1]);
        std::swap(n[2], n[3]);
    }
    if (flipV)
    {
        for (auto& p : n) p.y = 1.0 - p.y;
        std::swap(n[0], n[2]);
        std::swap(n[1], n[3]);
    }
    for (std::size_t i = 0; i < 4; ++i) corners[i] = {L + n[i].x * width, T + n[i].y * height};
    applyCorners();
}

// Moves corners vertically and leaves their x alone: handles 4 and 5 take a whole side, corner
// handles one corner. y grows downwards, so a top corner stops at yMax, the lowest corner on
// screen, and a bottom corner at yMin.
void PointSelection::skew(const ViewMouse& e)
{
    double yMax = -1.0, yMin = area.y + area.h;
    for (const auto& p : corners)
    {
        yMax = std::max(yMax, p.y);
        yMin = std::min(yMin, p.y);
    }
    double py = std::round(static_cast<double>(e.downY)), my = e.y;
    if (snappingFor(processor, e.shift))
    {
        py = snapY(py);
        my = snapY(my);
    }
    const double dy = my - py;
    switch (hoverHandle)
    {
    case 1:
        corners[0].y = std::min(startCorners[0].y + dy, yMax);
        break;
    case 3:
        corners[1].y = std::min(startCorners[1].y + dy, yMax);
        break;
    case 4:
        corners[0].y = startCorners[0].y + dy;
        corners[2].y = startCorners[2].y + dy;
        break;
    case 5:
        corners[1].y = startCorners[1].y + dy;
        corners[3].y = startCorners[3].y + dy;
        break;
    case 6:
        corners[2].y = std::max(startCorners[2].y + dy, yMin);
        break;
    case 8:
        corners[3].y = std::max(startCorners[3].y + dy, yMin);
        break;
    default:
        break;
    }
    // Every blended point lies between the corners, so corners inside the area keep the points' y
    // within 0 to 1.
    for (auto& p : corners)
        p.y = std::clamp(p.y, static_cast<double>(area.y), static_cast<double>(area.y + area.h));
    applyCorners();
}

void PointSelection::applyCorners()
{
    Pattern* pat = processor.viewPattern.load();
    if (pat == nullptr) return;
    {
        // std::mutex can't be locked twice by one thread, so nothing called within this block may
        // take pointMutex.
        std::lock_guard<std::mutex> lock(pat->pointMutex);
        for (auto& e : entries)
        {
            const double u = flipU ? 1.0 - e.u : e.u;
            const double v = flipV ? 1.0 - e.v : e.v;
            const auto px = blend(corners, u, v);
            e.x = (px.x - area.x) / area.w;
            e.y = (px.y - area.y) / area.h;
            // Matched by id, as sortPoints may have changed the indices since the last mouse step.
            for (auto& p : pat->points)
                if (p.id == e.id)
                {
                    p.x = e.x;
                    p.y = e.y;
                    break;
                }
        }
    }
    pat->sortPoints();
    pat->buildSegments();
}

// Has to run when a drag ends. u = 0.25 with flipU becomes 0.75 without it, so the points stay in
// place; left in the flags, the mirroring would vanish with the next moveOrScale, which resets
// them.
void PointSelection::commitFlips()
{
    if (flipV)
    {
        for (auto& e : entries) e.v = 1.0 - e.v;
        flipV = false;
    }
    if (flipU)
    {
        for (auto& e : entries) e.u = 1.0 - e.u;
        flipU = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void PointSelection::drawFill(juce::Graphics& g)
{
    if (entries.empty()) return;
    const auto E = expandedCorners();
    juce::Path p;
    p.startNewSubPath(E[0].toFloat());
    p.lineTo(E[1].toFloat());
    p.lineTo(E[3].toFloat());
    p.lineTo(E[2].toFloat());
    p.closeSubPath();
    g.setColour(juce::Colour(0x4050a9ffu));
    g.fillPath(p);
}

void PointSelection::drawOutline(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff50a9ffu));
    for (const auto& e : entries)
    {
        const float px = static_cast<float>(area.w * e.x + area.x),
                    py = static_cast<float>(area.h * e.y + area.y);
        g.fillEllipse(px - 2.0f, py - 2.0f, 4.0f, 4.0f);
    }
    if (!entries.empty())
    {
        const auto E = expandedCorners();
        juce::Path p;
        p.startNewSubPath(E[0].toFloat());
        p.lineTo(E[1].toFloat());
        p.lineTo(E[3].toFloat());
        p.lineTo(E[2].toFloat());
        p.closeSubPath();
        g.strokePath(p, juce::PathStrokeType(1.0f));
    }
    for (int h : existingHandles())
    {
        const auto c = handleCentre(h);
        g.setColour(juce::Colour(h == hoverHandle ? 0xffffffffu : 0xff50a9ffu));
        // The same 6 by 6 square that updateHover tests, so what is drawn is what can be grabbed.
        g.fillRect(c.x - 3, c.y - 3, 6, 6);
    }
}

// ---------------------------------------------------------------------------------------------
// Paint brush

Pattern* PaintPreview::currentPaintPattern()
{
    return processor.getPaintPattern(std::clamp(processor.paintTool.load(), 0, 31));
}

void PaintPreview::mouseMoved(const ViewMouse& e)
{
    mousePos = {e.x, e.y};
    snapping = snappingFor(processor, e.shift);
}

void PaintPreview::pressed(const ViewMouse& e)
{
    mousePos = dragRef = pressPos = {e.x, e.y};
    pressExact = {e.fx, e.fy};
    snapping = snappingFor(processor, e.shift);
    signedW = invertX ? -brushW : brushW;
    signedH = invertY ? -brushH : brushH;
}

void PaintPreview::dragged(const ViewMouse& e)
{
    painting = true;
    if (e.right)
    {
        // Right and up raise the tension: 40 pixels add 0.1, with Shift 0.01.
        const int d = (e.x - dragRef.x) + (dragRef.y - e.y);
        const double step = static_cast<double>(d) / (e.shift ? 4000.0 : 400.0);
        if (Pattern* pp = currentPaintPattern())
        {
            {
                std::lock_guard<std::mutex> lock(pp->pointMutex);
                for (auto& p : pp->points) p.tension = std::clamp(p.tension + step, -1.0, 1.0);
            }
            pp->buildSegments();
        }
        dragRef = {e.x, e.y};
        return;
    }
    snapping = snappingFor(processor, e.shift);
    // Upward drags grow the height. Going through zero flips the brush: signedW = 100 dragged 130
    // pixels left gives -30, so invertX with a width of 30.
    const int w = signedW + static_cast<int>(std::round(e.fx - pressExact.x));
    const int h = signedH - static_cast<int>(std::round(e.fy - pressExact.y));
    invertX = w < 0;
    invertY = h < 0;
    brushW = std::abs(w);
    brushH = std::abs(h);
    if (snapping)
    {
        // Needs the inversion and size set just above, as brushRect reads them. The next step
        // starts from signedW and signedH again.
        const Rect r = brushRect();
        brushW = static_cast<int>(std::round(r.w));
        brushH = static_cast<int>(std::round(r.h));
    }
}

// mousePos is the anchor: the brush reaches right and up from it, or left and down when inverted.
PaintPreview::Rect PaintPreview::brushRect() const
{
    const double ax = area.x, ay = area.y, aw = area.w, ah = area.h;
    double left = mousePos.x - (invertX ? brushW : 0);
    double right = left + brushW;
    // An anchored side outside the area slides the brush back in at full size; a far side outside
    // is cut. Between 0 and 500, width 100 at x = 450 shrinks to 50, but at x = -20 it becomes 0
    // to 100.
    if (left < ax)
    {
        if (!invertX) right += ax - left;
        left = ax;
    }
    if (right > ax + aw)
    {
        if (invertX) left -= right - (ax + aw);
        right = ax + aw;
    }
    double top = mousePos.y - (invertY ? 0 : brushH);
    double bottom = top + brushH;
    if (top < ay)
    {
        if (invertY) bottom += ay - top;
        top = ay;
    }
    if (bottom > ay + ah)
    {
        if (!invertY) top -= bottom - (ay + ah);
        bottom = ay + ah;
    }
    if (snapping)
    {
        const double n = static_cast<double>(gridDivisions(rawParam(processor, "grid")));
        const double cw = aw / n, ch = ah / n;
        // The size becomes whole cells: with 50 pixel cells a width of 120 gives 2 columns. Under
        // half a cell rounds to 0, a flat brush that stampPoints handles.
        const double cols = std::round((right - left) / cw), rows = std::round((bottom - top) / ch);
        const double anchorCol = std::round(((invertX ? right : left) - ax) / cw);
        const double anchorRow = std::round(((invertY ? top : bottom) - ay) / ch);
        left = anchorCol * cw + ax - (invertX ? cols * cw : 0.0);
        top = anchorRow * ch + ay - (invertY ? 0.0 : rows * ch);
        left = std::clamp(left, ax, ax + aw);
        top = std::clamp(top, ay, ay + ah);
        right = left + cols * cw;
        bottom = top + rows * ch;
    }
    Rect r;
    r.x = std::clamp(left, ax, ax + aw);
    r.y = std::clamp(top, ay, ay + ah);
    r.w = std::clamp(right, ax, ax + aw) - r.x;
    r.h = std::clamp(bottom, ay, ay + ah) - r.y;
    return r;
}

PointList PaintPreview::stampPoints(const Rect& r)
{
    Pattern* pp = currentPaintPattern();
    PointList pts = pp != nullptr ? pp->getPoints() : PointList{};
    // A brush without any extent stamps one point, and one flat along a single axis its first and
    // last, as the rest would pile up on one line.
    if (r.w == 0.0 && r.h == 0.0)
    {
        if (!pts.empty()) pts.resize(1);
    }
    else if (r.w == 0.0 || r.h == 0.0)
    {
        if (pts.size() >= 2) pts = {pts.front(), pts.back()};
    }
    work->setPoints(pts);
    if (invertX) work->reverse();
    if (invertY) work->invert();
    work->buildSegments();
    return work->getPoints();
}

void PaintPreview::applyPaint()
{
    Pattern* view = processor.viewPattern.load();
    if (view == nullptr) return;
    const Rect r = brushRect();
    {
        std::lock_guard<std::mutex> lock(view->pointMutex);
        view->levelSnapshot.clear();
        // The old points under the brush have to go first, or they would mix with the stamped
        // ones.
        const double x1 = std::clamp((r.x - area.x) / area.w, 0.0, 1.0);
        const double x2 = std::clamp((r.x + r.w - area.x) / area.w, 0.0, 1.0);
        view->removePointsInRange(x1, x2);
    }
    for (const auto& p : stampPoints(r))
    {
        // From brush fraction to pixels to pattern: with an 800 wide area at 0 and a brush 100
        // wide at 200, p.x = 0.5 gives 250 / 800 = 0.3125.
        const double x = std::clamp((r.w * p.x + r.x - area.x) / area.w, 0.0, 1.0);
        const double y = std::clamp((r.h * p.y + r.y - area.y) / area.h, 0.0, 1.0);
        view->insertPoint(x, y, p.tension, p.type, true);
    }
    view->buildSegments();
}

void PaintPreview::draw(juce::Graphics& g)
{
    const Rect r = brushRect();
    Pattern* pp = currentPaintPattern();
    if (pp == nullptr) return;
    work->setPoints(pp->getPoints());
    if (invertX) work->reverse();
    if (invertY) work->invert();
    work->setTension(pp->getTension(), pp->getTensionAtk(), pp->getTensionRel(),
                     processor.dualTension.load());
    work->buildSegments();
    const auto pts = work->getPoints();
    const double f = pts.empty() ? 0.0 : pts.front().x;
    const double e = pts.empty() ? 0.0 : pts.back().x;
    // At least 1, as the loop divides by it.
    const double w = std::max(r.w, 1.0);
    juce::Path path;
    path.startNewSubPath(static_cast<float>(f * w + r.x), static_cast<float>(work->get(f) * r.h + r.y));
    for (int i = 0; i <= static_cast<int>(w); ++i)
    {
        const double t = i / w;
        if (t >= f && t <= e)
            path.lineTo(static_cast<float>(r.x + i), static_cast<float>(work->get(t) * r.h + r.y));
    }
    const juce::Colour c = juce::Colours::white.withAlpha(static_cast<juce::uint8>(0xbf));
    g.setColour(c);
    g.strokePath(path, juce::PathStrokeType(1.0f));
    g.fillEllipse(static_cast<float>(f * w + r.x) - 4.0f, static_cast<float>(work->get(f) * r.h + r.y) - 4.0f,
                  8.0f, 8.0f);
    g.fillEllipse(static_cast<float>(e * w + r.x) - 4.0f, static_cast<float>(work->get(e) * r.h + r.y) - 4.0f,
                  8.0f, 8.0f);
}

} // namespace vorla
