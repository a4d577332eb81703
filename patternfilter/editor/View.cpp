/*
 * Edits and paints the view pattern. The JUCE handlers turn events into ViewMouse values for
 * move(), press(), drag() and release(), which pass them to the sequencer in mode 3, to the paint
 * preview in mode 1, and otherwise work on the selection, a point, a tension handle or a rubber
 * band. press() chooses the target and keeps a snapshot, drag() changes the points and rebuilds
 * the segments, and release() hands the snapshot to createUndo(). A timer runs tick(), which drops
 * hover and drag ids when the mode or pattern version changes; until it has caught up with a new
 * version, gestures are refused.
 */
#include "editor/View.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

namespace
{
// Hold segments, and segments spanning under 0.01 in either direction, get no tension handle. The
// hit test and the painter both ask here, so a handle that is not drawn cannot be grabbed.
bool hasHandle(const PatternSegment& s)
{
    return !(std::abs(s.x1 - s.x2) < 0.01 || std::abs(s.y1 - s.y2) < 0.01 || s.type == Hold);
}

SequencerMouse toSequencer(const ViewMouse& m)
{
    SequencerMouse s;
    s.x = m.x;
    s.y = m.y;
    s.rightButton = m.right;
    s.shift = m.shift;
    return s;
}

// The number of steps a stepped shape shows for the tension of its own point.
int stepCount(int type, double t)
{
    // Squaring drops the sign, so tensions of 0.5 and -0.5 show the same count: 25 for Pulse, Wave
    // and Triangle, 38 for both stairs. At tension 0 Pulse gives 1, Stairs 2 and Wave 0, and the
    // painter shows no label for a count below 1.
    const double t2 = t * t;
    switch (type)
    {
    case Pulse:
        return std::max(1, static_cast<int>(std::round(100.0 * t2)));
    case Wave:
    case Triangle:
        return static_cast<int>(std::round(std::abs(100.0 * t2) + 1.0)) - 1;
    case Stairs:
        return std::max(2, static_cast<int>(std::round(150.0 * t2)));
    case SmoothStairs:
        return std::max(1, static_cast<int>(std::round(150.0 * t2)));
    default:
        return 0;
    }
}
} // namespace

View::View(VORLAAudioProcessor& p) : processor(p), selection(p), preview(p)
{
    setWantsKeyboardFocus(true);
    // Takes the current version at once, since a mismatch would block input until the first tick.
    if (Pattern* v = processor.viewPattern.load()) patternVersion = v->getVersion();
    lastMode = processor.editMode.load();
    startTimer(16);
}

View::~View()
{
    stopTimer();
}

juce::Colour View::patternColour(const Pattern& p)
{
    return p.getIndex() >= 12 && p.getIndex() <= 23 ? juce::Colour(COLOR_ACTIVE) : juce::Colours::white;
}

// Ids held by the view may name points of an earlier state, so input is refused while the
// pattern's version differs from the one tick() last recorded. A disabled view, or one without a
// pattern, is blocked as well.
bool View::inputBlocked()
{
    Pattern* v = processor.viewPattern.load();
    return !isEnabled() || v == nullptr || v->getVersion() != patternVersion;
}

void View::markEdited()
{
    processor.requestCutoffKnobSync();
    processor.requestResKnobSync();
}

// ---------------------------------------------------------------------------------------------
// Hit tests

std::int64_t View::getHoveredPoint(int mx, int my)
{
    // Returns the id of the first point, in list order, whose pixel lies within 7 px of the mouse
    // on both axes. 0 means none, so no real point may carry the id 0.
    Pattern* v = processor.viewPattern.load();
    if (v == nullptr) return 0;
    for (const auto& p : v->getPoints())
    {
        const int px = static_cast<int>(areaX + areaW * p.x);
        const int py = static_cast<int>(areaY + areaH * p.y);
        if (std::abs(px - mx) <= 7 && std::abs(py - my) <= 7) return p.id;
    }
    return 0;
}

// Finds where a segment's tension handle sits, in pixels. The view pattern must not be null here;
// the callers have checked it.
juce::Point<double> View::getMidpointPosition(const PatternSegment& s)
{
    // Uses the middle of the visible part, because the outer segments can reach past 0 or 1. A
    // segment from -0.2 to 0.4 gets its handle at 0.2, not at 0.1.
    const double d = (std::max(0.0, s.x1) + std::min(1.0, s.x2)) / 2.0;
    double y;
    const bool stepped = s.type == SCurve || s.type == Pulse || s.type == Wave || s.type == Triangle ||
                         s.type == Stairs || s.type == SmoothStairs;
    // These shapes can jump or swing around their middle, so the handle takes the mean height of
    // the two ends. A segment cut off by an edge uses the curve's own value instead.
    if (stepped && s.x1 >= 0.0 && s.x2 <= 1.0)
        y = (s.y1 + s.y2) / 2.0;
    else
        y = processor.viewPattern.load()->get(d);
    return {areaX + areaW * d, areaY + areaH * y};
}

std::int64_t View::getHoveredMidpoint(int mx, int my)
{
    Pattern* v = processor.viewPattern.load();
    if (v == nullptr) return 0;
    const auto pts = v->getPoints();
    if (pts.empty()) return 0;
    const auto segs = v->getSegments();
    for (std::size_t i = 0; i < segs.size(); ++i)
    {
        if (!hasHandle(segs[i])) continue;
        const auto h = getMidpointPosition(segs[i]);
        if (std::abs(static_cast<int>(h.x) - mx) <= 5 && std::abs(static_cast<int>(h.y) - my) <= 5)
        {
            // Tension belongs to the point on a segment's left. Segment 0 lies before the first
            // point, so it belongs to the last one: with four points, segment 0 maps to index 3
            // and segment 1 to index 0. The painter uses the same mapping, and both must change
            // together.
            const std::size_t owner = i == 0 ? pts.size() - 1 : std::min(i - 1, pts.size() - 1);
            return pts[owner].id;
        }
    }
    return 0;
}

// An unknown id also gives 0, the index of the first point, so the result alone does not tell
// whether the id was found.
int View::findPointIndex(std::int64_t id)
{
    Pattern* v = processor.viewPattern.load();
    if (v == nullptr) return 0;
    const auto pts = v->getPoints();
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (pts[i].id == id) return static_cast<int>(i);
    return 0;
}

// The caller holds the view pattern's point mutex.
PatternPoint& View::findPoint(std::int64_t id)
{
    // The reference points into the live list, so it must not outlive the lock or any insert or
    // sort. An unknown id yields a freshly reset dummy, and writes to that never reach the
    // pattern.
    Pattern* v = processor.viewPattern.load();
    if (v != nullptr)
        for (auto& p : v->points)
            if (p.id == id) return p;
    dummyPoint = PatternPoint{};
    return dummyPoint;
}

void View::insertPointAtMouse(const ViewMouse& m)
{
    Pattern* v = processor.viewPattern.load();
    if (v == nullptr) return;
    double mx = m.x, my = m.y;
    // Snaps in pixels before converting to 0..1. With an area 800 wide starting at 15 and 8
    // divisions, a click at 160 moves to 115, which is 0.125. A click just outside, at 10, snaps
    // to the edge and is accepted, whereas without snapping it is dropped below.
    if (snappingFor(processor, m.shift))
    {
        const double n = gridDivisions(rawParam(processor, "grid"));
        const double cw = areaW / n, ch = areaH / n;
        mx = std::round((mx - areaX) / cw) * cw + areaX;
        my = std::round((my - areaY) / ch) * ch + areaY;
    }
    const double x = (mx - areaX) / areaW, y = (my - areaY) / areaH;
    if (x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0) return;
    // The clamp keeps the type within the nine that the point menu offers.
    v->insertPoint(x, y, 0.0, std::clamp(processor.pointMode.load(), 0, 8), true);
    v->sortPoints();
    v->buildSegments();
}

// ---------------------------------------------------------------------------------------------
// Gestures

void View::move(const ViewMouse& m)
{
    // Hover is cleared before the guard, so a blocked view does not keep an old highlight.
    selection.clearHover();
    hoveredPoint = hoveredMidpoint = 0;
    if (inputBlocked()) return;
    const int mode = processor.editMode.load();
    if (mode == 3)
    {
        processor.getSequencer().mouseMove(toSequencer(m));
        return;
    }
    if (mode == 1)
    {
        preview.mouseMoved(m);
        return;
    }
    if (draggedPoint != 0 || draggedMidpoint != 0) return;
    // The selection wins over points, and points over tension handles. press() uses the same
    // order, so what lights up is what gets grabbed.
    selection.updateHover(m);
    if (!selection.isHovered())
    {
        hoveredPoint = getHoveredPoint(m.x, m.y);
        if (hoveredPoint == 0) hoveredMidpoint = getHoveredMidpoint(m.x, m.y);
    }
}

void View::exit()
{
    draggedPoint = draggedMidpoint = hoveredPoint = hoveredMidpoint = 0;
}

// Chooses what the coming drag acts on and tells mouseDown() how to treat the cursor. A left press
// tries the selection, then a point, then a tension handle, and otherwise starts a rubber band.
View::Pointer View::press(const ViewMouse& m)
{
    if (inputBlocked()) return Pointer::Keep;
    Pattern* v = processor.viewPattern.load();
    {
        std::lock_guard<std::mutex> lock(v->pointMutex);
        v->levelSnapshot.clear();
    }
    // release() measures from here to tell a click from a drag.
    pressPoint = {m.x, m.y};
    const int mode = processor.editMode.load();
    if (mode == 3)
    {
        processor.getSequencer().mouseDown(toSequencer(m));
        return Pointer::Keep;
    }
    // The points as they were before the gesture, with the index of their pattern. Mode 3 has
    // returned by now, so sequencer gestures leave this snapshot alone.
    undoSnapshot = v->getPoints();
    snapshotIndex = v->getIndex();
    if (mode == 1)
    {
        preview.pressed(m);
        return Pointer::HideUnbounded;
    }
    if (m.left)
    {
        if (selection.isHovered())
        {
            selection.startTransform();
            return Pointer::Hide;
        }
        draggedPoint = getHoveredPoint(m.x, m.y);
        if (draggedPoint == 0) draggedMidpoint = getHoveredMidpoint(m.x, m.y);
        if (draggedPoint != 0) return Pointer::Hide;
        if (draggedMidpoint != 0)
        {
            {
                std::lock_guard<std::mutex> lock(v->pointMutex);
                // The drag works from this starting tension and the press height, not from the
                // last event, so rounding does not add up.
                tensionStart = findPoint(draggedMidpoint).tension;
            }
            dragStartY = m.y;
            return Pointer::HideUnbounded;
        }
        // A start x of 0 or more marks the rubber band as active; -1 means there is none.
        rubberStart = rubberEnd = {m.x, m.y};
        return Pointer::Keep;
    }
    if (m.right && !selection.isHovered())
    {
        // Over a selection menuPoint stays 0, which lets release() open the context menu there
        // instead of the type menu.
        menuPoint = getHoveredPoint(m.x, m.y);
        if (menuPoint != 0) showPointTypeMenu(m.x, m.y);
    }
    return Pointer::Keep;
}

void View::drag(const ViewMouse& m)
{
    if (inputBlocked()) return;
    const int mode = processor.editMode.load();
    if (mode == 3)
    {
        processor.getSequencer().mouseDrag(toSequencer(m));
        return;
    }
    if (mode == 1)
    {
        preview.dragged(m);
        return;
    }
    Pattern* v = processor.viewPattern.load();
    if (selection.isHovered())
    {
        if (m.right) return;
        // Alt turns the gesture into a skew, except on handles 2 and 7, which go on to
        // moveOrScale().
        if (m.alt && selection.hoverHandle != 2 && selection.hoverHandle != 7)
            selection.skew(m);
        else
            selection.moveOrScale(m);
        markEdited();
        return;
    }
    if (m.right) return;
    if (draggedPoint != 0)
    {
        double mx = m.x, my = m.y;
        if (snappingFor(processor, m.shift))
        {
            const double n = gridDivisions(rawParam(processor, "grid"));
            const double cw = areaW / n, ch = areaH / n;
            mx = std::round((mx - areaX) / cw) * cw + areaX;
            my = std::round((my - areaY) / ch) * ch + areaY;
        }
        {
            // The lock covers the in-place edit and ends with this block, before sortPoints() and
            // buildSegments() are called.
            std::lock_guard<std::mutex> lock(v->pointMutex);
            auto& pts = v->points;
            int i = -1;
            // The point is looked up by id on each event, because sorting may have moved it to
            // another index since the last one.
            for (std::size_t k = 0; k < pts.size(); ++k)
                if (pts[k].id == draggedPoint) i = static_cast<int>(k);
            if (i >= 0)
            {
                const int n = static_cast<int>(pts.size());
                auto& p = pts[static_cast<std::size_t>(i)];
                double x = std::clamp((mx - areaX) / areaW, 0.0, 1.0);
                p.y = std::clamp((my - areaY) / areaH, 0.0, 1.0);
                // A point sticks to its neighbour until the mouse is 20 px past it.
                const double stick = 20.0 / areaW;
                if (i < n - 1)
                {
                    const double nx = pts[static_cast<std::size_t>(i + 1)].x;
                    // With a width of 800 the sticking range is 0.025. Next to a neighbour at 0.5,
                    // a mouse at 0.51 leaves the point just below 0.5, while 0.53 lets it through.
                    // The offset of 1e-8 keeps the two from sharing an x, so their order stays
                    // defined.
                    if (x >= nx && x - nx < stick) x = nx - 1e-8;
                }
                if (i > 0)
                {
                    const double px = pts[static_cast<std::size_t>(i - 1)].x;
                    if (x <= px && px - x < stick) x = px + 1e-8;
                }
                p.x = x;
            }
        }
        // A point that has passed its neighbour leaves the list out of order, so it is sorted
        // before the segments are built from it.
        v->sortPoints();
        v->buildSegments();
        markEdited();
        return;
    }
    if (draggedMidpoint != 0)
    {
        {
            std::lock_guard<std::mutex> lock(v->pointMutex);
            auto& pts = v->points;
            if (!pts.empty())
            {
                std::size_t i = 0;
                for (std::size_t k = 0; k < pts.size(); ++k)
                    if (pts[k].id == draggedMidpoint) i = k;
                // The last point's segment wraps round to the first point, so that is its other
                // end.
                const std::size_t j = i + 1 >= pts.size() ? 0 : i + 1;
                // y grows downwards, so the sign depends on which end is higher on screen: if this
                // point is the higher one, dragging up raises the tension, otherwise dragging down
                // does. It takes 500 px for a full unit, so 100 px from 0.2 gives 0.4, and the
                // result is held within -1 to 1.
                const int d = pts[i].y < pts[j].y ? dragStartY - m.y : m.y - dragStartY;
                float t = static_cast<float>(tensionStart) + static_cast<float>(d) / 500.0f;
                t = std::max(-1.0f, std::min(1.0f, t));
                pts[i].tension = static_cast<double>(t);
            }
        }
        v->buildSegments();
        return;
    }
    if (rubberStart.x >= 0) rubberEnd = {m.x, m.y};
}

// Finishes whatever press() started and records the undo step. The empty branch for a dragged
// point matters: without it the release would fall into the click handling at the end and clear
// the selection.
void View::release(const ViewMouse& m)
{
    if (inputBlocked()) return;
    const int mode = processor.editMode.load();
    if (mode == 3)
    {
        processor.getSequencer().mouseUp();
        return;
    }
    Pattern* v = processor.viewPattern.load();
    if (m.right)
    {
        // A right click opens the context menu if it hit no point and moved at most 3 px.
        if (menuPoint == 0 && std::abs(m.x - pressPoint.x) <= 3 && std::abs(m.y - pressPoint.y) <= 3)
            showContextMenu(m.x, m.y);
        if (mode == 1) preview.painting = false;
    }
    else if (mode == 1)
    {
        preview.painting = false;
        // In mode 1 a left press that moved under 5 px on both axes counts as a click and applies
        // the paint once here.
        if (m.left && std::abs(m.x - pressPoint.x) < 5 && std::abs(m.y - pressPoint.y) < 5)
            preview.applyPaint();
    }
    else if (draggedPoint != 0)
    {
    }
    else if (draggedMidpoint != 0)
    {
        if (isShowing())
        {
            // The cursor was hidden and unbounded during a tension drag, so it is put back on the
            // curve at the x of the press, where the reshaped line now runs.
            const double x = std::round(static_cast<double>(pressPoint.x));
            const double y = areaY + areaH * v->get((x - areaX) / areaW);
            placePointer(
                localPointToGlobal(juce::Point<float>(static_cast<float>(x), static_cast<float>(y))));
        }
    }
    else
    {
        const int dx = rubberEnd.x - rubberStart.x, dy = rubberEnd.y - rubberStart.y;
        // A band of under 5 px both ways is treated as a plain click, so a slight shake of the
        // hand does not start a selection.
        if (rubberStart.x >= 0 && (std::abs(dx) > 4 || std::abs(dy) >= 5))
            selection.selectInRect(m, rubberStart, rubberEnd);
        else if (!selection.isHovered())
        {
            // The first click on empty space just drops an existing selection. Adding a point
            // takes alt and a click with nothing selected or hovered.
            if (!selection.empty())
                selection.clear();
            else if (hoveredPoint == 0 && hoveredMidpoint == 0 && m.alt)
                insertPointAtMouse(m);
        }
        else
            selection.commitFlips();
    }
    // If the view moved to another pattern during the gesture, the snapshot belongs to the old one
    // and must not be recorded against the new.
    if (v->getIndex() == snapshotIndex) processor.createUndo(PointList(undoSnapshot));
    rubberStart = {-1, -1};
    draggedMidpoint = draggedPoint = menuPoint = 0;
}

// Clears a hovered selection, removes a point, resets a handle's tension to 0, or adds a point on
// empty space, in that order of priority. The last three share the snapshot taken before the
// change.
void View::doubleClick(const ViewMouse& m)
{
    const int mode = processor.editMode.load();
    if (mode == 1 || mode == 3 || m.right) return;
    if (inputBlocked()) return;
    if (selection.isHovered())
    {
        selection.clear();
        return;
    }
    Pattern* v = processor.viewPattern.load();
    undoSnapshot = v->getPoints();
    if (const auto p = getHoveredPoint(m.x, m.y); p != 0)
    {
        v->removePoint(findPointIndex(p));
        hoveredPoint = hoveredMidpoint = 0;
    }
    else if (const auto h = getHoveredMidpoint(m.x, m.y); h != 0)
    {
        // findPoint() needs this lock held. It is released at the end of the branch, before
        // createUndo() runs.
        std::lock_guard<std::mutex> lock(v->pointMutex);
        findPoint(h).tension = 0.0;
    }
    else
        insertPointAtMouse(m);
    processor.createUndo(PointList(undoSnapshot));
    v->buildSegments();
}

// Scrolling up moves one entry back in the size list and scrolling down one forward. The grid is
// the target unless shift or alt is held in mode 3, which picks the sequencer step.
void View::wheel(float deltaY, bool shift, bool alt)
{
    if (inputBlocked()) return;
    juce::String id = "grid";
    if (processor.editMode.load() == 3 && (shift || alt))
    {
        id = "seqstep";
        // Stepping the sequencer by itself breaks the link to the grid size.
        if (processor.linkSeqToGrid.load() != 0) processor.linkSeqToGrid.store(0);
    }
    const int cur = static_cast<int>(rawParam(processor, id));
    const int next = deltaY > 0.0f ? cur - 1 : cur + 1;
    // The wheel never crosses between the straight and the triplet sizes.
    if ((cur == 4 && next == 5) || (cur == 5 && next == 4)) return;
    if (auto* prm = findParam(processor, id))
    {
        const auto& r = prm->getNormalisableRange();
        // The index is held to the parameter's range, so scrolling past either end stays on the
        // last size.
        const float idx = std::clamp(static_cast<float>(next), r.start, r.end);
        setNormalisedAsGesture(processor, id, r.convertTo0to1(idx));
    }
}

// Returning false leaves the key to other handlers. The undo point is made before the deletion,
// unlike createUndo(), which is given the earlier list after a change.
bool View::deleteKey(bool shift, bool ctrl, bool alt)
{
    if (shift || ctrl || alt || processor.editMode.load() == 3 || selection.empty() || inputBlocked())
        return false;
    processor.createUndoPoint();
    selection.deleteSelected();
    markEdited();
    return true;
}

void View::tick()
{
    const int mode = processor.editMode.load();
    Pattern* v = processor.viewPattern.load();
    const std::int64_t version = v != nullptr ? v->getVersion() : 0;
    // A mode change drops the selection, while a new pattern version keeps it and has its box
    // worked out again below.
    if (mode != lastMode) selection.clear();
    if (mode != lastMode || version != patternVersion)
    {
        // The stored ids may name points that no longer exist, so they are dropped, which also
        // ends a drag in progress. Recording the version comes last and opens the view to input
        // again.
        selection.clearHover();
        rubberStart = {-1, -1};
        draggedPoint = draggedMidpoint = hoveredPoint = hoveredMidpoint = 0;
        selection.recomputeBox();
        patternVersion = version;
    }
    const bool queued = processor.getQueuedCutoffPattern() != 0 || processor.getQueuedResPattern() != 0;
    // While a pattern switch is queued the view is dimmed and disabled, and inputBlocked() then
    // refuses edits. Testing the current state makes each change happen once rather than on each
    // tick.
    if (queued && isEnabled())
    {
        setAlpha(0.5f);
        setEnabled(false);
    }
    else if (!queued && !isEnabled())
    {
        setAlpha(1.0f);
        setEnabled(true);
    }
    lastMode = mode;
    repaint();
}

// ---------------------------------------------------------------------------------------------
// Menus

void View::showPointTypeMenu(int x, int y)
{
    // A handler set from outside replaces the built-in menu altogether.
    if (onShowPointMenu)
    {
        onShowPointMenu(x, y);
        return;
    }
    Pattern* v = processor.viewPattern.load();
    // The index is captured rather than read from menuPoint later, because release() resets
    // menuPoint and the menu answers after that.
    const int index = findPointIndex(menuPoint);
    int type = 0;
    {
        std::lock_guard<std::mutex> lock(v->pointMutex);
        if (static_cast<std::size_t>(index) < v->points.size())
            type = v->points[static_cast<std::size_t>(index)].type;
    }
    juce::PopupMenu menu;
    const char* names[] = {"Hold",     "Curve",  "S-Curve",       "Pulse",    "Wave",
                           "Triangle", "Stairs", "Smooth Stairs", "Half Sine"};
    // Item ids are the type plus 1, since JUCE reports 0 for a dismissed menu. The order of the
    // names must match the type numbers 0 to 8.
    for (int i = 0; i < 9; ++i) menu.addItem(i + 1, names[i], true, type == i);
    juce::Component::SafePointer<View> safe(this);
    menu.showMenuAsync(
        juce::PopupMenu::Options().withTargetScreenArea(
            juce::Rectangle<int>(localPointToGlobal(juce::Point<int>(x, y)), {}).withSize(1, 1)),
        [safe, index](int r)
        {
            if (auto* view = safe.getComponent())
            {
                view->menuPoint = 0;
                view->applyPointTypeAt(index, r);
            }
        });
}

void View::applyPointType(int r)
{
    const int index = findPointIndex(menuPoint);
    menuPoint = 0;
    applyPointTypeAt(index, r);
}

// The points may have changed while the menu was open, so the index is checked again. Picking the
// type already set, such as 3 for type 2, returns before an undo point is made.
void View::applyPointTypeAt(int index, int r)
{
    Pattern* v = processor.viewPattern.load();
    if (r <= 0 || v == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(v->pointMutex);
        if (static_cast<std::size_t>(index) >= v->points.size() ||
            v->points[static_cast<std::size_t>(index)].type + 1 == r)
            return;
    }
    processor.createUndoPoint();
    {
        // The lock was released for createUndoPoint(), so the bounds are tested once more before
        // writing.
        std::lock_guard<std::mutex> lock(v->pointMutex);
        if (static_cast<std::size_t>(index) < v->points.size())
            v->points[static_cast<std::size_t>(index)].type = r - 1;
    }
    v->buildSegments();
}

void View::showContextMenu(int x, int y)
{
    if (onShowContextMenu)
    {
        onShowContextMenu(x, y);
        return;
    }
    juce::PopupMenu menu;
    menu.addItem(1, "Select all");
    menu.addItem(2, "Deselect");
    menu.addSeparator();
    menu.addItem(5, "Copy");
    menu.addItem(6, "Paste");
    menu.addItem(3, "Clear");
    if (!selection.empty()) menu.addItem(4, "Delete points");
    juce::Component::SafePointer<View> safe(this);
    menu.showMenuAsync(
        juce::PopupMenu::Options().withTargetScreenArea(
            juce::Rectangle<int>(localPointToGlobal(juce::Point<int>(x, y)), {}).withSize(1, 1)),
        [safe](int r)
        {
            if (auto* view = safe.getComponent()) view->applyContextMenu(r);
        });
}

// Carries out a menu choice; a dismissed menu gives 0 and falls through to the default. Clear and
// paste keep the old list and hand it over once the change is done.
void View::applyContextMenu(int r)
{
    Pattern* v = processor.viewPattern.load();
    if (v == nullptr) return;
    switch (r)
    {
    case 1:
        selection.selectAll();
        break;
    case 2:
        selection.clear();
        break;
    case 3:
    {
        PointList before = v->getPoints();
        v->clear();
        v->buildSegments();
        processor.createUndo(std::move(before));
        break;
    }
    case 4:
        if (!selection.empty())
        {
            processor.createUndoPoint();
            selection.deleteSelected();
        }
        break;
    case 5:
        v->copy();
        break;
    case 6:
    {
        PointList before = v->getPoints();
        v->paste();
        v->buildSegments();
        processor.createUndo(std::move(before));
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// juce::Component

void View::mouseMove(const juce::MouseEvent& e)
{
    move(ViewMouse::from(e));
}

void View::mouseExit(const juce::MouseEvent&)
{
    exit();
}

void View::mouseDown(const juce::MouseEvent& e)
{
    const Pointer p = press(ViewMouse::from(e));
    // Tension and paint drags count distance rather than position, so the pointer may travel past
    // the screen edge. Drags of points and selections hide the cursor but stay bounded.
    if (p == Pointer::HideUnbounded)
        beginUnboundedDrag(e);
    else if (p == Pointer::Hide)
    {
        // hideCursor() is not const and the event is, so it is called on a copy, which refers to
        // the same input device.
        auto source = e.source;
        source.hideCursor();
    }
}

void View::mouseDrag(const juce::MouseEvent& e)
{
    drag(ViewMouse::from(e));
}

void View::mouseUp(const juce::MouseEvent& e)
{
    endUnboundedDrag(e);
    const auto m = ViewMouse::from(e);
    // After a paint gesture the pointer returns to where the button went down, since it was hidden
    // and free to run in between.
    if (processor.editMode.load() == 1 && !m.right && !inputBlocked())
        placePointer(e.source.getLastMouseDownPosition());
    release(m);
}

void View::mouseDoubleClick(const juce::MouseEvent& e)
{
    doubleClick(ViewMouse::from(e));
}

void View::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& w)
{
    wheel(w.deltaY, e.mods.isShiftDown(), e.mods.isAltDown());
}

bool View::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::deleteKey) return false;
    const auto mods = key.getModifiers();
    return deleteKey(mods.isShiftDown(), mods.isCtrlDown(), mods.isAltDown());
}

// Leaves margins of 15 px left, right and below and 25 px above. The minimum of 1 protects the
// many divisions by areaW and areaH. The selection, the preview and the sequencer all get the same
// area, and the selection box is worked out again last, from the new size.
void View::resized()
{
    areaX = 15;
    areaY = 25;
    areaW = std::max(1, getWidth() - 30);
    areaH = std::max(1, getHeight() - 40);
    selection.setArea(area());
    preview.setArea(area());
    processor.getSequencer().setBounds(areaX, areaY, areaW, areaH);
    const int w = areaW;
    postTo(this, [w](View& view) { view.processor.displayLength.store(w); });
    selection.recomputeBox();
}

void View::timerCallback()
{
    tick();
}

// ---------------------------------------------------------------------------------------------
// Painting

void View::paintPatternLine(juce::Graphics& g, Pattern& pat, juce::Colour colour, bool fill)
{
    // Takes one sample per pixel column, with 0 at the top edge and 1 at the bottom.
    juce::Path line;
    line.startNewSubPath(static_cast<float>(areaX), static_cast<float>(areaY + areaH * pat.get(0.0)));
    for (int i = 0; i <= areaW; ++i)
        line.lineTo(static_cast<float>(areaX + i),
                    static_cast<float>(areaY + areaH * pat.get(static_cast<double>(i) / areaW)));
    if (fill)
    {
        // The fill needs its own path down to the bottom edge; stroking that one would also
        // outline the sides and base of the area.
        juce::Path closed;
        closed.startNewSubPath(static_cast<float>(areaX), static_cast<float>(areaY + areaH));
        closed.lineTo(static_cast<float>(areaX), static_cast<float>(areaY + areaH * pat.get(0.0)));
        for (int i = 0; i <= areaW; ++i)
            closed.lineTo(static_cast<float>(areaX + i),
                          static_cast<float>(areaY + areaH * pat.get(static_cast<double>(i) / areaW)));
        closed.lineTo(static_cast<float>(areaX + areaW), static_cast<float>(areaY + areaH));
        closed.closeSubPath();
        g.setColour(colour.withAlpha(static_cast<juce::uint8>(0x20)));
        g.fillPath(closed);
        g.setColour(colour);
    }
    // An unfilled line marks the background pattern and is drawn fainter.
    g.setColour(fill ? colour : colour.withAlpha(static_cast<juce::uint8>(0x59)));
    g.strokePath(line, juce::PathStrokeType(1.0f));
}

void View::paintLevels(juce::Graphics& g)
{
    // One peak is drawn per pixel, so an area wider than the buffer stops at the buffer's end. The
    // first pass draws the input, the second lays the output over it.
    const int n = std::min(areaW, kDisplaySize);
    const float bottom = static_cast<float>(areaY + areaH);
    for (int pass = 0; pass < 2; ++pass)
    {
        auto& buffer = pass == 0 ? processor.inputPeaks : processor.outputPeaks;
        juce::Path p;
        p.startNewSubPath(static_cast<float>(areaX), bottom);
        for (int i = 0; i < n; ++i)
        {
            const double v =
                std::min(std::abs(buffer[static_cast<std::size_t>(i)].load(std::memory_order_relaxed)), 1.0);
            p.lineTo(static_cast<float>(areaX + i), bottom - static_cast<float>(v * areaH));
        }
        p.lineTo(static_cast<float>(areaX + areaW - 1), bottom);
        p.closeSubPath();
        g.setColour(pass == 0 ? juce::Colour(0x667f7f7fu)
                              : juce::Colour(COLOR_ACTIVE).withAlpha(static_cast<juce::uint8>(0x66)));
        g.fillPath(p);
    }
}

void View::paintGrid(juce::Graphics& g)
{
    const int n = gridDivisions(rawParam(processor, "grid"));
    const int k = static_cast<int>(std::floor(std::log2(static_cast<double>(n))));
    for (int i = 0; i <= n; ++i)
    {
        double razoda = 1.0;
        if (i != 0 && i != n)
        {
            razoda = 0.0;
            for (int m = k; m >= 0; --m)
            {
                const int pw = 1 << m;
                if (n % pw == 0 && i % pw == 0)
                {
                    razoda = static_cast<double>(m) / k;
                    break;
                }
            }
        }
        const int alpha = std::clamp(static_cast<int>(std::round((razoda * 0.23 + 0.02) * 255.0)), 0, 255);
        g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(alpha)));
        // The half pixel puts a 1 px line on the centre of a pixel column, so it is not smeared
        // over two.
        const float x = static_cast<float>(areaX + std::round(static_cast<double>(i) * areaW / n)) + 0.5f;
        const float y = static_cast<float>(areaY + std::round(static_cast<double>(i) * areaH / n)) + 0.5f;
        g.drawLine(x, static_cast<float>(areaY), x, static_cast<float>(areaY + areaH), 1.0f);
        g.drawLine(static_cast<float>(areaX), y, static_cast<float>(areaX + areaW), y, 1.0f);
    }
}

// The pattern passed in has to be the view pattern, because getMidpointPosition() reads curve
// heights from that one.
void View::paintPointsAndHandles(juce::Graphics& g, Pattern& pat, juce::Colour colour)
{
    const auto pts = pat.getPoints();
    const auto segs = pat.getSegments();
    const bool nothingDragged = draggedPoint == 0 && draggedMidpoint == 0;
    for (std::size_t i = 0; i < segs.size() && !pts.empty(); ++i)
    {
        if (!hasHandle(segs[i])) continue;
        const auto h = getMidpointPosition(segs[i]).toFloat();
        const std::size_t owner = i == 0 ? pts.size() - 1 : std::min(i - 1, pts.size() - 1);
        const std::int64_t ownerId = pts[owner].id;
        g.setColour(juce::Colour(COLOR_ACTIVE));
        // During a tension drag the grabbed handle is filled and, for stepped shapes, a label
        // above it shows the step count. It is recognised by hoveredMidpoint, which still holds
        // the id from before the press.
        if (draggedMidpoint != 0 && ownerId == hoveredMidpoint)
        {
            g.fillEllipse(h.x - 3.0f, h.y - 3.0f, 6.0f, 6.0f);
            const int n = stepCount(segs[i].type, pts[owner].tension);
            if (n >= 1)
            {
                const int hx = static_cast<int>(h.x), hy = static_cast<int>(h.y);
                const juce::Rectangle<float> box(static_cast<float>(hx - 15), static_cast<float>(hy - 25),
                                                 30.0f, 20.0f);
                g.setColour(juce::Colour(0xbf181818u));
                g.fillRoundedRectangle(box, 4.0f);
                g.setColour(juce::Colours::white);
                g.setFont(14.0f);
                g.drawText(juce::String(n), box, juce::Justification::centred);
            }
        }
        else
            g.drawEllipse(h.x - 3.0f, h.y - 3.0f, 6.0f, 6.0f, 2.0f);
        if (nothingDragged && ownerId == hoveredMidpoint)
        {
            g.setColour(juce::Colour(COLOR_ACTIVE).withAlpha(static_cast<juce::uint8>(0x80)));
            g.fillEllipse(h.x - 7.0f, h.y - 7.0f, 14.0f, 14.0f);
        }
    }
    for (const auto& p : pts)
    {
        const float px = static_cast<float>(areaX + areaW * p.x),
                    py = static_cast<float>(areaY + areaH * p.y);
        g.setColour(colour);
        g.fillEllipse(px - 4.0f, py - 4.0f, 8.0f, 8.0f);
        if (nothingDragged && p.id == hoveredPoint)
        {
            g.setColour(colour.withAlpha(static_cast<juce::uint8>(0x80)));
            g.fillEllipse(px - 7.0f, py - 7.0f, 14.0f, 14.0f);
        }
        if (p.id == draggedPoint)
        {
            g.setColour(juce::Colour(0x80ff0000u));
            g.fillEllipse(px - 4.0f, py - 4.0f, 8.0f, 8.0f);
        }
    }
}

void View::paintPlayhead(juce::Graphics& g, juce::Colour colour)
{
    const double phase = processor.displayPhaseLeft.load();
    const double value = processor.displayValueLeft.load();
    // The value counts upwards while y runs downwards, hence 1 - value.
    const juce::Point<double> pos(areaX + areaW * phase, areaY + areaH * (1.0 - value));
    // Each paint adds one position and the trail keeps the latest 30, so its length in time
    // depends on how often the view is painted.
    trail.push_back(pos);
    while (trail.size() > 30) trail.pop_front();
    if (processor.displayRunning.load())
    {
        g.setColour(juce::Colour(0x8080ffffu));
        const float x = static_cast<float>(pos.x);
        g.drawLine(x, static_cast<float>(areaY), x, static_cast<float>(areaY + areaH), 1.0f);
    }
    if (processor.displayStereo.load())
    {
        const double pr = processor.displayPhaseRight.load(), vr = processor.displayValueRight.load();
        g.setColour(juce::Colour(COLOR_AUDIO));
        g.drawEllipse(static_cast<float>(areaX + areaW * pr) - 5.0f,
                      static_cast<float>(areaY + areaH * (1.0 - vr)) - 5.0f, 10.0f, 10.0f, 1.0f);
    }
    for (std::size_t i = 1; i < trail.size(); ++i)
    {
        // A step to the left means the phase wrapped or jumped back; joining those points would
        // draw a streak across the view.
        if (trail[i].x < trail[i - 1].x) continue;
        // Older pieces fade out: piece 15 gets an alpha of 0.375 and the newest of a full trail,
        // 29, gets 0.725.
        g.setColour(colour.withAlpha(static_cast<float>(i) / 30.0f * 0.75f));
        g.drawLine(static_cast<float>(trail[i - 1].x), static_cast<float>(trail[i - 1].y),
                   static_cast<float>(trail[i].x), static_cast<float>(trail[i].y), 1.0f);
    }
    g.setColour(juce::Colour(0xff80ffffu));
    g.drawEllipse(static_cast<float>(pos.x) - 5.0f, static_cast<float>(pos.y) - 5.0f, 10.0f, 10.0f, 1.0f);
}

// Paints from back to front, so the order of calls decides what covers what: levels and grid lie
// under the curves, while the playhead and the sequencer cells come last.
void View::paint(juce::Graphics& g)
{
    Pattern* v = processor.viewPattern.load();
    if (v == nullptr) return;
    const int mode = processor.editMode.load();
    const juce::Rectangle<int> a(areaX, areaY, areaW, areaH);
    g.setColour(juce::Colour(COLOR_BG));
    g.fillRect(a);
    if (mode == 2)
    {
        g.setColour(juce::Colour(0x0d0000ffu));
        g.fillRect(a);
    }
    g.setColour(juce::Colour(0x33000000u));
    g.fillRect(areaX + areaW / 4, areaY, areaW / 4, areaH);
    // The last quarter is measured from the right edge, so integer division leaves no gap there:
    // at 803 wide it covers 603 to 803.
    g.fillRect(areaX + areaW - areaW / 4, areaY, areaW / 4, areaH);
    if (mode == 3 && isMouseOver(false)) processor.getSequencer().drawHover(g);
    if (mode == 0 || mode == 3) paintLevels(g);
    paintGrid(g);
    selection.drawFill(g);
    if (mode != 2)
        if (Pattern* bg = processor.backgroundPattern.load())
            paintPatternLine(g, *bg, patternColour(*bg), false);
    const juce::Colour colour = patternColour(*v);
    paintPatternLine(g, *v, colour, true);
    // Points and handles appear in modes 0 and 2, where the gestures above can edit them.
    if (mode == 0 || mode == 2) paintPointsAndHandles(g, *v, colour);
    // The preview stays visible during a stroke even when the pointer has left the view.
    if (mode == 1 && (isMouseOver(false) || preview.painting)) preview.draw(g);
    if (rubberStart.x >= 0)
    {
        const auto r = juce::Rectangle<int>(rubberStart, rubberEnd).toFloat();
        g.setColour(juce::Colour(0x2050a9ffu));
        g.fillRect(r);
        g.setColour(juce::Colour(0xff50a9ffu));
        g.drawRect(r, 1.0f);
    }
    selection.drawOutline(g);
    // Mode 2 shows no playhead, and the trail gains no positions while it lasts.
    if (mode == 2) return;
    paintPlayhead(g, colour);
    if (mode == 3) processor.getSequencer().drawCells(g);
}

} // namespace vorla
