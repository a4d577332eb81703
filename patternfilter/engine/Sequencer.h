#pragma once

// The step sequencer: a row of cells, each a small shape squeezed into one step, from
// which the current cutoff or resonance pattern is rebuilt whenever a cell changes.

#include "engine/Pattern.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace juce
{
class Graphics;
}

namespace vorla
{

struct SequencerCell
{
    int shape = 0;
    int lshape = 0;
    int paintPattern = 0;
    bool flipX = false;
    double x1 = 0.0;
    double x2 = 0.0;
    double minY = 0.0;
    double maxY = 1.0;
    double tenAtk = 0.0;
    double tenRel = 0.0;
    double skew = 0.0;

    // lshape is bookkeeping only and takes no part in the comparison.
    bool operator==(const SequencerCell& o) const
    {
        return shape == o.shape && paintPattern == o.paintPattern && flipX == o.flipX && x1 == o.x1 &&
               x2 == o.x2 && minY == o.minY && maxY == o.maxY && tenAtk == o.tenAtk && tenRel == o.tenRel &&
               skew == o.skew;
    }
};

using CellList = std::vector<SequencerCell>;

// One line of eleven fields per cell.
std::string writeCellsText(const CellList& cells);
// Reads groups of eleven fields until a group cannot be read whole; the flag must be 0 or 1.
CellList parseCellsText(std::string_view text, std::size_t maxCells = 1u << 16);

// What the sequencer needs of the processor that owns it.
class SequencerHost
{
public:
    virtual ~SequencerHost() = default;
    // The pattern the sequencer opens on: the current resonance pattern in resonance view,
    // else the current cutoff pattern.
    virtual Pattern* getSequencerTarget() = 0;
    // One of the 24 cutoff and resonance patterns by its index (0..23), or null.
    virtual Pattern* getPatternByIndex(int index) = 0;
    virtual Pattern* getPaintPatternAt(int n) = 0; // 0..31, null outside
    virtual int getPaintToolIndex() = 0;
    virtual int getGridDivisions() = 0;
    virtual int getSeqStepDivisions() = 0;
    virtual bool isSnapOn() = 0;
    virtual void postChangeBroadcast() = 0;
    virtual void recordViewUndo(const PointList& before) = 0;
};

struct SequencerMouse
{
    double x = 0.0;
    double y = 0.0;
    bool rightButton = false;
    bool shift = false;
};

class Sequencer
{
public:
    explicit Sequencer(SequencerHost& host);

    PointList buildCellPoints(const SequencerCell& cell);
    void build();
    int insertCell(double x1, double x2);
    void trimCells(double a, double b, bool removeSame);
    std::vector<std::size_t> getCellsInRange(double a, double b, bool overlapping) const;
    void randomize(int mode, double lo, double hi);
    void clear(int mode);
    void shiftLeft();
    void shiftRight();
    void doubleCells();
    void createUndo(const CellList& before);
    void undo();
    void redo();

    void open();
    void close();
    // Closes after the current pattern has already been switched away from the target:
    // the backup goes back into the pattern the sequencer was opened on.
    void closeOntoTarget();
    void apply();

    // Editing on the pattern view.
    void setBounds(int x, int y, int width, int height);
    void mouseDown(const SequencerMouse& e);
    void mouseDrag(const SequencerMouse& e);
    void mouseUp();
    void mouseMove(const SequencerMouse& e);
    struct Rect
    {
        double x, y, width, height;
    };
    Rect getStepBounds(int k);
    static unsigned getModeColour(int mode);
    // What the sequencer draws over the pattern view: the mode overlay and the hover column.
    void drawCells(juce::Graphics& g);
    void drawHover(juce::Graphics& g);

    bool isOpenNow() const { return isOpen.load(); }

    std::atomic<bool> isOpen{false};
    CellList cells;
    bool editTop = true;
    int editMode = 2;
    int shape = 3;
    int targetIndex = -1;
    PointList backup;
    // The knob level requests the backup reflects (Pattern::levelMark).
    std::uint64_t backupLevelMark = 0;
    std::vector<CellList> undoStack;
    std::vector<CellList> redoStack;
    bool flipValue = false;
    int hoverX = 0;
    int hoverY = 0;
    CellList cellSnapshot;
    std::unique_ptr<Pattern> workPattern;
    std::unique_ptr<Pattern> cellPattern;
    int viewX = 0, viewY = 0, viewW = 1, viewH = 1;

private:
    Pattern* buildTarget();
    void putIntoTarget(Pattern* target, const PointList& pts);
    void restoreBackup(Pattern* target);
    void mouseEvent(const SequencerMouse& e, bool drag);

    SequencerHost& host;
    PointList shapeFlat, shapeRamp, shapeTriangle, shapeTop, shapeSine;
};

} // namespace vorla
