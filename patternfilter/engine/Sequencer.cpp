/*
 * Turns a list of cells, each a shape with a start, an end, a height range, tensions and skew,
 * into the points of a pattern, and edits that list by mouse and in bulk. buildCellPoints draws
 * one cell; build gathers them all in workPattern and writes the result over the target pattern,
 * so a change to cells shows there only after build. Heights run downwards as on screen: minY is a
 * cell's upper edge, maxY its lower. open keeps the target's own points in backup, and closing
 * puts backup back, which after apply holds the sequencer's result.
 */
#include "engine/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace vorla
{

namespace
{
// Tolerance for comparing cell edges, so that rounding in the edge arithmetic does not make
// neighbours that merely touch count as overlapping.
constexpr double kEps = 1e-10;
// Inset of a cell's points from its edges. Two cells sharing an edge get their end points 2e-8
// apart there, so sorting cannot mix them up.
constexpr double kEdge = 1e-8;

bool overlaps(const SequencerCell& c, double a, double b)
{
    return b - kEps > c.x1 && c.x2 > a + kEps;
}
bool coveredBy(const SequencerCell& c, double a, double b)
{
    return a < c.x1 + kEps && b > c.x2 - kEps;
}

// Sets the tension an edit mode targets: 3 both sides, 4 the attack, 5 the release, the
// sides taken as drawn, so swapped on a flipped cell.
void setModeTension(SequencerCell& c, int mode, double t)
{
    if (mode == 3)
        c.tenAtk = c.tenRel = t;
    else if (mode == 4)
        (c.flipX ? c.tenRel : c.tenAtk) = t;
    else if (mode == 5)
        (c.flipX ? c.tenAtk : c.tenRel) = t;
}
} // namespace

// parseCellsText reads these fields by position, so their order and number must change in both
// places together. The classic locale keeps the decimal point a dot whatever the global locale is.
std::string writeCellsText(const CellList& cells)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (const auto& c : cells)
        out << c.shape << ' ' << c.lshape << ' ' << c.paintPattern << ' ' << (c.flipX ? 1 : 0) << ' ' << c.x1
            << ' ' << c.x2 << ' ' << c.minY << ' ' << c.maxY << ' ' << c.tenAtk << ' ' << c.tenRel << ' '
            << c.skew << '\n';
    return out.str();
}

// Stops at the end of the text, at the first incomplete or malformed record, or at maxCells. Cells
// read before that are kept, and empty text gives an empty list.
CellList parseCellsText(std::string_view text, std::size_t maxCells)
{
    CellList cells;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    while (cells.size() < maxCells)
    {
        SequencerCell c;
        int flip = 0;
        if (!(in >> c.shape >> c.lshape >> c.paintPattern >> flip)) break;
        if (flip != 0 && flip != 1) break;
        if (!(in >> c.x1 >> c.x2 >> c.minY >> c.maxY >> c.tenAtk >> c.tenRel >> c.skew)) break;
        c.flipX = flip == 1;
        // The paint pattern number indexes the 32 paint patterns.
        c.paintPattern = std::clamp(c.paintPattern, 0, 31);
        cells.push_back(c);
    }
    return cells;
}

Sequencer::Sequencer(SequencerHost& h)
    : workPattern(std::make_unique<Pattern>(-1)), cellPattern(std::make_unique<Pattern>(-1)), host(h)
{
    shapeFlat = {{0, 0.0, 1.0, 0.0, Curve}, {0, 1.0, 1.0, 0.0, Curve}};
    // The second point sits just after the first, making a near-vertical jump from 1 to 0 while
    // the two keep distinct positions. Shapes 2 and 3 share these points; painting tells them
    // apart by flipX.
    shapeRamp = {{0, 0.0, 1.0, 0.0, Curve}, {0, 1e-10, 0.0, 0.0, Curve}, {0, 1.0, 1.0, 0.0, Curve}};
    shapeTriangle = {{0, 0.0, 1.0, 0.0, Curve}, {0, 0.5, 0.0, 0.0, Curve}, {0, 1.0, 1.0, 0.0, Curve}};
    shapeTop = {{0, 0.0, 0.0, 0.0, Curve}, {0, 1.0, 0.0, 0.0, Curve}};
    shapeSine = {{0, 0.25, 1.0, 0.2, SCurve}, {0, 0.75, 0.0, 0.2, SCurve}};
}

// Takes the shape in unit coordinates, applies tension and skew, mirrors it if flipped, then
// scales it into the cell. A shape 6 cell without a paint pattern yields no points. Overwrites
// cellPattern, which serves as scratch space.
PointList Sequencer::buildCellPoints(const SequencerCell& cell)
{
    PointList list;
    switch (cell.shape)
    {
    case 1:
        list = shapeFlat;
        break;
    case 2:
    case 3:
        list = shapeRamp;
        break;
    case 4:
        list = shapeTriangle;
        break;
    case 5:
        list = shapeTop;
        break;
    case 6:
        if (Pattern* p = host.getPaintPatternAt(cell.paintPattern)) list = p->getPoints();
        break;
    case 7:
        list = shapeSine;
        break;
    default:
        list = shapeFlat;
        break;
    }

    double base = cell.minY;
    double range = cell.maxY - cell.minY;
    if (cell.shape == 1)
    {
        // Shape 1 lies at height 1, the bottom, whatever minY and maxY say.
        base = 1.0;
        range = 0.0;
    }
    // With no height the inner points would all lie on one level, so the two ends suffice. The
    // size check also keeps front and back off an empty list.
    if ((cell.shape == 1 || range == 0.0) && list.size() >= 2) list = {list.front(), list.back()};

    const std::size_t n = list.size();
    const double k = -cell.skew;
    for (std::size_t i = 0; i < n; ++i)
    {
        // While both tensions are 0 the shape keeps its own, such as the 0.2 of the sine. Once
        // either is set, both sides are overwritten.
        if (cell.tenAtk != 0.0 || cell.tenRel != 0.0)
        {
            // A falling y is a rise on screen. In the triangle, point 0 (y 1 to 0) takes tenAtk
            // and point 1 (y 0 to 1) takes -tenRel.
            const bool rising = i + 2 < n && list[i].y > list[i + 1].y;
            list[i].tension = rising ? cell.tenAtk : -cell.tenRel;
        }
        // Skew moves inner points only, so the cell's ends stay put. A point at 0.5 goes to 0.75
        // with skew -0.5 and to 0.25 with skew 0.5.
        if (k != 0.0 && i > 0 && i + 1 < n)
        {
            if (k > 0.0)
                list[i].x = list[i].x + (1.0 - list[i].x) * k;
            else
                list[i].x = list[i].x + list[i].x * k;
        }
    }
    cellPattern->setPoints(list);
    // Mirroring comes after tension and skew, which are therefore given in terms of the unflipped
    // shape. That is why setModeTension swaps the sides for a flipped cell.
    if (cell.flipX) cellPattern->reverse();
    list = cellPattern->getPoints();

    PointList result;
    result.reserve(list.size());
    const double start = cell.x1 + kEdge;
    const double end = cell.x2 - kEdge;
    for (const auto& p : list)
        result.push_back({0, start + (end - start) * p.x, range * p.y + base, p.tension, p.type});
    return result;
}

// While open, the pattern the sequencer was opened on remains the target even if the host has
// moved on to another.
Pattern* Sequencer::buildTarget()
{
    if (isOpen.load() && targetIndex >= 0)
        if (Pattern* p = host.getPatternByIndex(targetIndex)) return p;
    return host.getSequencerTarget();
}

void Sequencer::putIntoTarget(Pattern* target, const PointList& pts)
{
    if (target == nullptr) return;
    {
        // The points are replaced and sorted under one lock, so a thread that takes pointMutex
        // finds either the old list or the finished new one.
        std::lock_guard<std::mutex> lock(target->pointMutex);
        target->levelSnapshot.clear();
        target->points = pts;
        target->sortPointsUnlocked();
    }
    target->buildSegments();
}

void Sequencer::build()
{
    workPattern->clear();
    for (const auto& cell : cells)
        for (auto p : buildCellPoints(cell))
        {
            // A shifted cell may straddle the pattern's start or end, so its points wrap round:
            // -0.05 becomes 0.95. Wrapping breaks the order, hence the sort after the loop.
            if (p.x < 0.0) p.x += 1.0;
            if (p.x > 1.0) p.x -= 1.0;
            workPattern->insertPoint(p.x, p.y, p.tension, p.type, false);
        }
    workPattern->sortPoints();
    putIntoTarget(buildTarget(), workPattern->getPoints());
}

// Removes whatever overlaps x1..x2 and inserts a new cell before the first one that does not start
// earlier, which presumes cells ordered by x1. Returns its index, valid until the list changes
// again.
int Sequencer::insertCell(double x1, double x2)
{
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [x1, x2](const SequencerCell& c)
                               { return c.x1 < x2 - kEps && c.x2 > x1 + kEps; }),
                cells.end());
    SequencerCell c;
    c.shape = c.lshape = shape;
    c.paintPattern = std::clamp(host.getPaintToolIndex(), 0, 31);
    c.flipX = false;
    c.x1 = x1;
    c.x2 = x2;
    auto pos =
        std::find_if(cells.begin(), cells.end(), [x1](const SequencerCell& o) { return !(o.x1 < x1); });
    const auto index = pos - cells.begin();
    cells.insert(pos, c);
    return static_cast<int>(index);
}

// Clears a..b. Cells reaching in are cut back to the side their middle lies on, and what still
// overlaps is erased. With removeSame false, a cell filling exactly a..b survives, so painting can
// alter it.
void Sequencer::trimCells(double a, double b, bool removeSame)
{
    auto isSame = [a, b](const SequencerCell& c)
    { return std::abs(c.x1 - a) < kEps && std::abs(c.x2 - b) < kEps; };
    for (auto& c : cells)
    {
        // A cell from 0 to 1 cut for 0.25 to 0.5 has its middle at 0.5, right of 0.375, and keeps
        // only 0.5 to 1. A cell sticking out of 0..1 is not cut, so the erase below removes it
        // whole.
        if (overlaps(c, a, b) && !isSame(c) && !coveredBy(c, a, b) && c.x1 >= 0.0 && c.x2 <= 1.0)
        {
            if ((c.x1 + c.x2) / 2.0 < (a + b) / 2.0)
                c.x2 = a;
            else
                c.x1 = b;
        }
    }
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [&](const SequencerCell& c)
                               {
                                   if (!overlaps(c, a, b) && !coveredBy(c, a, b)) return false;
                                   return !(isSame(c) && !removeSame);
                               }),
                cells.end());
}

// With overlapping set, touching the range's inside is enough; otherwise the cell must lie wholly
// within it. The indices go stale once cells is changed.
std::vector<std::size_t> Sequencer::getCellsInRange(double a, double b, bool overlapping) const
{
    std::vector<std::size_t> result;
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const auto& c = cells[i];
        const bool in =
            overlapping ? (a <= c.x2 - kEps && b >= c.x1 + kEps) : (a <= c.x1 + kEps && b >= c.x2 - kEps);
        if (in) result.push_back(i);
    }
    return result;
}

// Draws a value between lo and hi for each cell, measured upwards from the bottom, hence the 1.0 -
// v when it becomes an edge.
void Sequencer::randomize(int mode, double lo, double hi)
{
    const bool snap = host.isSnapOn();
    const int levels = host.getGridDivisions() % 6 == 0 ? 12 : 16;
    for (auto& c : cells)
    {
        double l0 = lo, l1 = hi;
        if (mode == 2)
        {
            // Keeps the upper edge above the lower. With lo 0.2, hi 0.5 and maxY 0.6, the range
            // becomes 0.4 to 0.58, so minY falls between 0.42 and 0.6.
            l0 = std::max(1.0 - c.maxY, lo);
            l1 = std::max(hi, (hi - lo) * (1.0 - l0) + l0);
        }
        else if (mode == 1)
        {
            l1 = std::min(1.0 - c.minY, hi);
            l0 = std::min(lo, l1 - (hi - lo) * l1);
        }
        const double r = static_cast<double>(std::rand()) / static_cast<double>(RAND_MAX);
        // The middle of the range is the chance of a flip: 0 to 1 flips about half the cells, 0.5
        // to 1 about three quarters.
        const bool coin = l0 + (l1 - l0) / 2.0 >= r;
        double v = l0 + (l1 - l0) * r;
        if (snap) v = std::round(v * levels) / levels;
        const double t = 1.0 - 2.0 * v;
        switch (mode)
        {
        case 1:
            // Snapping can round v past the other edge, so the limit is applied again here.
            c.maxY = std::max(c.minY, 1.0 - v);
            break;
        case 2:
            c.minY = std::min(c.maxY, 1.0 - v);
            break;
        case 3:
        case 4:
        case 5:
            setModeTension(c, mode, t);
            break;
        case 6:
            c.flipX = coin;
            break;
        default:
            break;
        }
    }
    build();
}

void Sequencer::clear(int mode)
{
    const CellList before = cells;
    for (auto& c : cells)
    {
        switch (mode)
        {
        case 1:
            c.maxY = 1.0;
            break;
        case 2:
            c.minY = 0.0;
            break;
        case 3:
        case 4:
        case 5:
            setModeTension(c, mode, 0.0);
            break;
        case 6:
            c.flipX = c.shape == 2;
            break;
        default:
            break;
        }
    }
    // Called after the edit, because createUndo compares the old list with the current cells and
    // records nothing if they are equal.
    createUndo(before);
    build();
}

void Sequencer::shiftLeft()
{
    cellSnapshot = cells;
    const double s = 1.0 / std::max(1, host.getGridDivisions());
    for (auto& c : cells)
    {
        c.x1 -= s;
        c.x2 -= s;
        // A cell wraps only once it has wholly left the range. With 8 divisions, 0 to 0.25 becomes
        // -0.125 to 0.125, then -0.25 to 0, which turns into 0.75 to 1.
        if (c.x2 <= 0.0)
        {
            c.x1 += 1.0;
            c.x2 += 1.0;
        }
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const SequencerCell& a, const SequencerCell& b) { return a.x1 < b.x1; });
    createUndo(cellSnapshot);
    build();
}

void Sequencer::shiftRight()
{
    cellSnapshot = cells;
    const double s = 1.0 / std::max(1, host.getGridDivisions());
    for (auto& c : cells)
    {
        c.x1 += s;
        c.x2 += s;
        if (c.x1 >= 1.0)
        {
            c.x1 -= 1.0;
            c.x2 -= 1.0;
        }
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const SequencerCell& a, const SequencerCell& b) { return a.x1 < b.x1; });
    createUndo(cellSnapshot);
    build();
}

// Appends a copy of every cell one length later, then halves all positions: a cell from 0.5 to 1
// becomes 0.25 to 0.5 and 0.75 to 1.
void Sequencer::doubleCells()
{
    cellSnapshot = cells;
    const std::size_t n = cells.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        SequencerCell c = cells[i];
        c.x1 += 1.0;
        c.x2 += 1.0;
        cells.push_back(c);
    }
    for (auto& c : cells)
    {
        c.x1 /= 2.0;
        c.x2 /= 2.0;
    }
    createUndo(cellSnapshot);
    build();
}

// Takes the list as it was before an edit. A new entry pushes out the oldest when the stack is
// full and ends the chance to redo.
void Sequencer::createUndo(const CellList& before)
{
    if (before == cells) return;
    if (undoStack.size() > kMaxUndoEntries - 1) undoStack.erase(undoStack.begin());
    undoStack.push_back(before);
    redoStack.clear();
    host.postChangeBroadcast();
}

void Sequencer::undo()
{
    if (undoStack.empty()) return;
    redoStack.push_back(cells);
    cells = undoStack.back();
    undoStack.pop_back();
    build();
    host.postChangeBroadcast();
}

void Sequencer::redo()
{
    if (redoStack.empty()) return;
    undoStack.push_back(cells);
    cells = redoStack.back();
    redoStack.pop_back();
    build();
    host.postChangeBroadcast();
}

void Sequencer::open()
{
    Pattern* target = host.getSequencerTarget();
    if (target == nullptr) return;
    backup = target->getPoints();
    backupLevelMark = target->levelMark();
    targetIndex = target->getIndex();
    // Ready before the sequencer counts as open: a pattern switch that closes it from the
    // audio thread puts the backup in effect at once.
    target->dropStandby();
    target->prepareStandby(backup, backupLevelMark);
    isOpen.store(true);
    build();
    putIntoTarget(target, workPattern->getPoints());
}

// Puts the backup into the opened pattern if it is still the host's target or already sounds from
// its standby. setStateInformation closes first, so that the old backup cannot land on the
// patterns it loads.
void Sequencer::close()
{
    isOpen.store(false);
    Pattern* target = host.getSequencerTarget();
    Pattern* opened = host.getPatternByIndex(targetIndex);
    if (target != nullptr && target->getIndex() == targetIndex)
    {
        targetIndex = -1;
        restoreBackup(target);
    }
    else if (opened != nullptr && opened->standbyInUse())
    {
        // A switch has already put the backup in effect there.
        targetIndex = -1;
        restoreBackup(opened);
    }
    // Dropped only after the restore, so the pattern has its points back before the standby goes.
    if (opened != nullptr) opened->dropStandby();
}

// Restores the pattern the sequencer was opened on, whichever one the host targets now.
void Sequencer::closeOntoTarget()
{
    isOpen.store(false);
    if (Pattern* p = host.getPatternByIndex(targetIndex)) restoreBackup(p);
    targetIndex = -1;
}

void Sequencer::restoreBackup(Pattern* target)
{
    // The backup comes back with the knob levels asked for since it was taken.
    target->restorePoints(backup, backupLevelMark);
}

// Makes the current result the new backup, so closing puts that back instead of the original
// points. The old backup must go to the view's undo before it is overwritten.
void Sequencer::apply()
{
    host.recordViewUndo(backup);
    backup = workPattern->getPoints();
    // Also where a switch has put the standby in effect already: from now on it sounds as
    // what the closing will put back.
    if (Pattern* p = host.getPatternByIndex(targetIndex); p != nullptr && isOpen.load())
    {
        backupLevelMark = p->levelMark();
        p->prepareStandby(backup, backupLevelMark);
    }
}

// ---------------------------------------------------------------------------------------------
// Editing on the pattern view

void Sequencer::setBounds(int x, int y, int width, int height)
{
    viewX = x;
    viewY = y;
    // At least 1, because mouseEvent divides by the view's size.
    viewW = std::max(1, width);
    viewH = std::max(1, height);
}

void Sequencer::mouseDown(const SequencerMouse& e)
{
    cellSnapshot = cells;
    mouseEvent(e, false);
}

void Sequencer::mouseDrag(const SequencerMouse& e)
{
    hoverX = static_cast<int>(e.x);
    hoverY = static_cast<int>(e.y);
    mouseEvent(e, true);
}

void Sequencer::mouseUp()
{
    // Mode 1 lasts for one stroke: mouseEvent picks it on a press near the step's lower edge. The
    // snapshot from mouseDown makes the whole drag a single undo entry.
    if (editMode == 1) editMode = 2;
    createUndo(CellList(cellSnapshot));
}

void Sequencer::mouseMove(const SequencerMouse& e)
{
    hoverX = static_cast<int>(e.x);
    hoverY = static_cast<int>(e.y);
}

// Returns the box around the points of the step starting at grid column k, clipped at the view's
// right edge. A step without points gets the full height, since lo stays 1 and hi stays 0.
Sequencer::Rect Sequencer::getStepBounds(int k)
{
    const int G = std::max(1, host.getGridDivisions());
    const int S = std::max(1, host.getSeqStepDivisions());
    const double start = static_cast<double>(k) / G;
    const double end = std::min(1.0, start + 1.0 / S);
    double lo = 1.0, hi = 0.0;
    for (const auto& p : workPattern->getPoints())
        if (p.x >= start && p.x <= end)
        {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    Rect r;
    r.y = std::min(lo, hi) * viewH + viewY;
    r.height = std::abs(hi - lo) * viewH;
    r.x = start * viewW + viewX;
    r.width = static_cast<double>(viewW / S);
    const double right = std::min(static_cast<double>(viewX + viewW), r.x + r.width);
    r.x = std::min(right, r.x);
    r.width = right - r.x;
    return r;
}

unsigned Sequencer::getModeColour(int mode)
{
    switch (mode)
    {
    case 3:
        return 0xff50ff60u;
    case 4:
        return 0xffffee50u;
    case 5:
        return 0xffffb950u;
    case 6:
        return 0xff00ffffu;
    case 7:
        return 0xffffb950u;
    default:
        return 0xffffffffu;
    }
}

// Shared by press and drag. Finds the step under the pointer, picks the edge to move on a press,
// then erases, paints or adjusts the cells there and rebuilds.
void Sequencer::mouseEvent(const SequencerMouse& e, bool drag)
{
    const int G = std::max(1, host.getGridDivisions());
    const int S = std::max(1, host.getSeqStepDivisions());
    // Kept just under 1 so that the right border still belongs to the last column.
    const double nx = std::clamp((e.x - viewX) / viewW, 0.0, 0.99999999);
    double ny = std::clamp((e.y - viewY) / viewH, 0.0, 1.0);
    // With 8 grid and 4 step divisions, nx 0.4 gives column 3 and the range 0.375 to 0.625.
    const double a = std::trunc(nx / (1.0 / G)) * (1.0 / G);
    const double b = std::min(1.0, a + 1.0 / S);
    const int k = static_cast<int>(std::trunc(nx * G));
    const bool snap = host.isSnapOn();
    // Shift inverts the snap setting for as long as it is held.
    if (snap != e.shift)
    {
        const double L = G % 6 == 0 ? 12.0 : 16.0;
        ny = std::round(ny * L) / L;
    }

    const Rect bounds = getStepBounds(k);
    const double top = bounds.y;
    const double bottom = bounds.y + bounds.height;
    const double y = e.y;

    bool painting = editMode == 1 || editMode == 2;
    auto affected = getCellsInRange(a, b, !painting);

    if (!drag)
    {
        if (editMode == 2 && shape != 5)
        {
            if (y > bottom || (std::abs(y - top) > std::abs(y - bottom) && std::abs(y - bottom) < 50.0))
                editMode = 1;
        }
        else if (editMode == 0)
        {
            // Chosen on the press and kept for the drag. Shape 5 always moves the top, as it is
            // drawn at minY alone.
            editTop = std::abs(y - bottom) > std::abs(y - top) || shape == 5;
        }
        painting = editMode == 1 || editMode == 2;
    }

    if (e.rightButton)
    {
        if (editMode <= 2)
        {
            const bool anyErasable = std::any_of(affected.begin(), affected.end(),
                                                 [&](std::size_t i) { return cells[i].shape != 1; });
            if (anyErasable) trimCells(a, b, true);
        }
        else
        {
            for (auto i : affected)
            {
                auto& c = cells[i];
                if (c.shape == 1) continue;
                switch (editMode)
                {
                case 3:
                    c.tenAtk = c.tenRel = 0.0;
                    break;
                case 4:
                    c.tenAtk = 0.0;
                    break;
                case 5:
                    c.tenRel = 0.0;
                    break;
                case 6:
                    c.flipX = false;
                    break;
                case 7:
                    c.skew = 0.0;
                    break;
                default:
                    break;
                }
            }
        }
        build();
        return;
    }

    if (painting)
    {
        trimCells(a, b, false);
        const bool anyCovered =
            std::any_of(cells.begin(), cells.end(),
                        [&](const SequencerCell& c) { return c.x1 + kEps >= a && c.x2 - kEps <= b; });
        if (!anyCovered)
        {
            const int idx = insertCell(a, b);
            // A new cell takes over the height span the step showed before, or the full height if
            // it was empty.
            cells[static_cast<std::size_t>(idx)].minY = (top - viewY) / viewH;
            cells[static_cast<std::size_t>(idx)].maxY = (bottom - viewY) / viewH;
        }
        // Trimming and inserting have made the earlier indices stale.
        affected = getCellsInRange(a, b, false);
    }

    if (affected.empty()) return;

    if (painting)
    {
        auto& first = cells[affected.front()];
        if (shape == 1)
        {
            // Painting shape 1 erases the step. The references into cells are invalid afterwards,
            // so the method returns here.
            trimCells(a, b, true);
            build();
            return;
        }
        first.shape = first.lshape = shape;
        if (shape == 6)
            first.paintPattern = std::clamp(host.getPaintToolIndex(), 0, 31);
        else
            first.flipX = shape == 2;
    }

    const double v = ny;
    const double t = 2.0 * v - 1.0;
    for (std::size_t n = 0; n < affected.size(); ++n)
    {
        auto& c = cells[affected[n]];
        switch (editMode)
        {
        case 0:
            if (editTop)
            {
                // The edge being moved pushes the other along, so minY never ends up greater than
                // maxY.
                c.minY = v;
                c.maxY = std::max(c.maxY, v);
            }
            else
            {
                c.maxY = v;
                c.minY = std::min(c.minY, v);
            }
            break;
        case 1:
            c.maxY = v;
            c.minY = std::min(c.minY, v);
            break;
        case 2:
            c.minY = v;
            c.maxY = std::max(c.maxY, v);
            break;
        case 3:
        case 4:
        case 5:
            setModeTension(c, editMode, t);
            break;
        case 6:
            // The press decides the flip for the whole drag, so passing over a cell again does not
            // toggle it back.
            if (!drag && n == 0)
            {
                auto under = std::find_if(cells.begin(), cells.end(),
                                          [nx](const SequencerCell& o) { return o.x1 <= nx && nx <= o.x2; });
                if (under == cells.end() || under == cells.begin())
                    flipValue = !c.flipX;
                else
                    flipValue = !under->flipX;
            }
            c.flipX = flipValue;
            break;
        case 7:
            c.skew = t;
            break;
        default:
            break;
        }
    }
    build();
}

} // namespace vorla
