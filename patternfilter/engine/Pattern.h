#pragma once

// A modulation pattern: breakpoints over one cycle of phase (0..1), the segments built
// from them, and the edits, undo and level scaling the editor and the processor use.
// y runs downward: 0 is the top of the view (largest modulation), 1 the bottom.

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorla
{

enum PointType : int
{
    Hold = 0,
    Curve = 1,
    SCurve = 2,
    Pulse = 3,
    Wave = 4,
    Triangle = 5,
    Stairs = 6,
    SmoothStairs = 7,
    HalfSine = 8
};

struct PatternPoint
{
    std::int64_t id = 0;
    double x = 0.0;
    double y = 0.0;
    double tension = 0.0;
    int type = Curve;

    bool operator==(const PatternPoint& o) const
    {
        return id == o.id && x == o.x && y == o.y && tension == o.tension && type == o.type;
    }
};

using PointList = std::vector<PatternPoint>;

struct PatternSegment
{
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double tension = 0.0;
    double reserved = 0.0;
    int type = Curve;
};

// The tensions every curve of a pattern adds to its own: one, or one each for the rising
// and the falling curves.
struct PatternTension
{
    double tension = 0.0;
    double atk = 0.0;
    double rel = 0.0;
    bool dual = false;
};

// The exponent of a curve, 1.1^(50 |e|), as one reader last made it for the clamped
// tension e (no tension equals NaN, so a new memo holds nothing), and the segment the
// reader's last read fell in: a reader moving through the phase is mostly still inside it.
// With them, what a held read keeps of that segment, for the phases strictly between lo and
// hi: under the hold marked `stamp` (none is zero), the value there is the form `shape`
// names, of u = (x - origin) / width, or the segment's full evaluation.
struct PatternExponentMemo
{
    double e = std::numeric_limits<double>::quiet_NaN();
    double power = 1.0;
    std::size_t segment = 0;

    enum Shape : int
    {
        Level,    // base
        Rising,   // base + scale * u^p
        Falling,  // base + scale * (1 - (1 - u)^p)
        Pulse,    // base where (x - origin) mod width is below p, scale from there on
        Floored,  // base + scale * floor(u)
        Ceiled,   // base + scale * ceil(u)
        Zigzag,   // base + scale * |u - floor(u + 0.5)|
        Wave,     // base + scale * (1 - cos(p * u))
        Evaluated // the kept segment's evaluation
    };
    std::uint64_t stamp = 0;
    double lo = 0.0;
    double hi = 0.0;
    double origin = 0.0;
    double width = 1.0;
    double base = 0.0;
    double scale = 0.0;
    double p = 1.0;
    int shape = Level;
    // A rising or falling form kept for one step of a stepped segment holds only where
    // floor((x - stepOrigin) / stepWidth) is still that step.
    bool stepped = false;
    double stepOrigin = 0.0;
    double stepWidth = 1.0;
    double step = 0.0;
    const PatternSegment* kept = nullptr;

    bool inStep(double x) const { return std::floor((x - stepOrigin) / stepWidth) == step; }
};

// The undo stack keeps at most this many entries.
constexpr std::size_t kMaxUndoEntries = 101;

std::int64_t nextPointId();
std::int64_t nextVersion();

// Point text: "x y tension type " per point, doubles with the stream defaults.
std::string writePointText(const PointList& points);
// Reads groups of (double, double, double, int) until a group cannot be read whole.
// Every point gets identifier 0. At most maxPoints points are read.
PointList parsePatternPoints(std::string_view text, std::size_t maxPoints = 1u << 20);
// Writes one double as the standard stream does by default (%g, 6 significant digits).
std::string formatStreamDouble(double v);

class Pattern
{
    struct Published;
    // A level asked for since a list was built (see requestLevel): the height t (1 - v) it
    // takes the points to, and the mean m of their heights before it, as setAverage uses them.
    struct PendingLevel
    {
        bool active = false;
        bool flat = false; // no points: every height is t
        bool up = false;   // t >= m
        double t = 0.0;
        double m = 0.0;
    };

public:
    explicit Pattern(int index);
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    ~Pattern();

    // Evaluation (audio thread, lock-free): the y at phase x, or -1 where no segment covers x.
    double get(double x);
    // The same value, for one reader that keeps the curve exponent it made last in `memo`:
    // a segment read again under the same tension needs no new exponent.
    double get(double x, PatternExponentMemo& memo);

    // Holds one pattern's published segments over a run of reads on one thread (the audio
    // thread's block): one count in and one out instead of a pair per read. A rebuild of
    // the segments waits until it lets go, so nothing that rebuilds them may run on the
    // holding thread meanwhile; edits made meanwhile, the tensions too, are read from the next
    // hold on.
    class HeldRead
    {
    public:
        HeldRead() = default;
        ~HeldRead() { release(); }
        HeldRead(const HeldRead&) = delete;
        HeldRead& operator=(const HeldRead&) = delete;

        // Holds p's segments (letting go of those held before); nothing to do if p is held.
        void hold(Pattern* p)
        {
            if (p == pattern) return;
            release();
            pattern = p;
            pattern->readers.fetch_add(1, std::memory_order_seq_cst);
            list = pattern->listForReading();
            // The held list stays as it is until let go: the segments a read may start from
            // are found once (none where the list is not ordered).
            const bool ordered = list != nullptr && list->ordered;
            orderedSegments = ordered ? list->segments.data() : nullptr;
            orderedCount = ordered ? list->segments.size() : 0;
            level = pattern->levelFor(*list);
            takeTension();
        }
        // The held pattern's tensions as they are now: the reads take the tensions of the
        // hold, or of the last call here.
        void takeTension()
        {
            tension = pattern->currentTension();
            stamp = nextStamp();
        }
        // Lets go and holds p again: the list to read may have changed under the hold.
        void renew(Pattern* p)
        {
            release();
            hold(p);
        }
        void release()
        {
            if (pattern != nullptr) pattern->readers.fetch_sub(1, std::memory_order_release);
            pattern = nullptr;
            list = nullptr;
            orderedSegments = nullptr;
            orderedCount = 0;
            stamp = 0;
        }
        // The value get(x, memo) gives. A phase strictly inside what the reader's last read
        // kept under this hold is read from the kept form, with the same operations on the
        // same operands and without the segment test, the search or the exponent.
        double get(double x, PatternExponentMemo& memo) const
        {
            if (memo.stamp == stamp && memo.lo < x && x < memo.hi)
            {
                switch (memo.shape)
                {
                case PatternExponentMemo::Level:
                    return memo.base;
                case PatternExponentMemo::Rising:
                    if (memo.stepped && !memo.inStep(x)) break;
                    return memo.base + memo.scale * powerOf((x - memo.origin) / memo.width, memo.p);
                case PatternExponentMemo::Falling:
                    if (memo.stepped && !memo.inStep(x)) break;
                    return memo.base +
                           memo.scale * (1.0 - powerOf(1.0 - (x - memo.origin) / memo.width, memo.p));
                case PatternExponentMemo::Floored:
                    return memo.base + memo.scale * std::floor((x - memo.origin) / memo.width);
                case PatternExponentMemo::Ceiled:
                    return memo.base + memo.scale * std::ceil((x - memo.origin) / memo.width);
                case PatternExponentMemo::Zigzag:
                {
                    const double h = (x - memo.origin) / memo.width;
                    return memo.base + memo.scale * std::abs(h - std::floor(h + 0.5));
                }
                case PatternExponentMemo::Wave:
                    return memo.base +
                           memo.scale * (1.0 - std::cos(memo.p * ((x - memo.origin) / memo.width)));
                case PatternExponentMemo::Pulse:
                {
                    const double r = memo.width == 0.0 ? 0.0 : std::fmod(x - memo.origin, memo.width);
                    return r < memo.p ? memo.base : memo.scale;
                }
                default:
                    return evaluate(*memo.kept, x, tension, &memo);
                }
            }
            return readAndKeep(x, memo);
        }

    private:
        // The read as the search and evaluation make it; then keeps, in memo, the part of the
        // segment it fell in that holds x.
        double readAndKeep(double x, PatternExponentMemo& memo) const;
        void keep(double x, PatternExponentMemo& memo) const;
        static std::uint64_t nextStamp();

        Pattern* pattern = nullptr;
        const Published* list = nullptr;
        const PatternSegment* orderedSegments = nullptr;
        std::size_t orderedCount = 0;
        PatternTension tension;
        std::uint64_t stamp = 0;
        // The level asked for since the held list was built, if any.
        PendingLevel level;
    };
    // Publishes segments built from the current points (never on the audio thread: it waits
    // for the readers of the list it replaces before releasing it).
    void buildSegments();
    std::vector<PatternSegment> getSegments();
    // The level (as getAverage) of the points the published segments were built from; lock-free.
    double getPublishedAverage();

    void setTension(double tension, double tensionAtk, double tensionRel, bool dual);
    double getTension() const { return tension.load(); }
    double getTensionAtk() const { return tensionAtk.load(); }
    double getTensionRel() const { return tensionRel.load(); }
    bool getDualTension() const { return dualTension.load(); }

    // Point edits.
    int insertPoint(double x, double y, double tension, int type, bool sort);
    int insertPointUnlocked(double x, double y, double tension, int type, bool sort);
    void removePoint(int index);
    void removePointsInRange(double a, double b); // caller holds the point mutex
    void removePointsInRangeLocked(double a, double b);
    void sortPoints();
    void sortPointsUnlocked();

    // Whole-pattern operations.
    void clear();
    void copy();
    void paste();
    void randomize(int n);
    void buildTriangle();
    void buildSine();
    void rotate(double amount);
    void invert();
    void reverse();
    void doublePattern();

    // Undo.
    void pushUndo();
    void undo();
    void redo();
    void clearUndo();
    std::size_t undoCount() const { return undoStack.size(); }
    std::size_t redoCount() const { return redoStack.size(); }

    // Level in knob terms (0 bottom, 1 top).
    double getAverage();
    void setAverage(double v);

    // The level a knob asks for from the audio thread, without a lock or an allocation: every
    // read from then on gives the pattern as setAverage(v) would leave it, until the points
    // themselves are scaled by foldRequestedLevel on the message thread, which gives the same
    // values. One thread asks (the one that processes).
    void requestLevel(double v);
    // Scales the points to the last level asked for, if any is still only asked for; true
    // when it did. Message thread.
    bool foldRequestedLevel();
    // The requests the points reflect: a point list taken now and put back later with
    // restorePoints comes back with the requests made since then still to apply.
    std::uint64_t levelMark();

    // A replacement prepared ahead on the message thread that another thread can put in
    // effect at a moment of its own, without a lock or an allocation: from useStandby on,
    // every read gives these points (with the requests after `mark`), until restorePoints
    // puts them into the pattern itself. Preparing again replaces the standby; one in use
    // stays in use, read as the new points from then on.
    void prepareStandby(const PointList& pts, std::uint64_t mark);
    void useStandby();
    bool standbyInUse() const { return standbyActive.load(); }
    // Frees the standby; reads go back to the pattern's own segments. Message thread.
    void dropStandby();
    // Puts a point list taken earlier back (see levelMark), rebuilds and drops the standby.
    void restorePoints(const PointList& pts, std::uint64_t mark);

    // Copies and replacements of the whole point list under the point mutex.
    PointList getPoints();
    void setPoints(const PointList& newPoints);

    int getIndex() const { return index; }
    std::int64_t getVersion() const { return version.load(); }
    double getFlatValue();
    std::size_t pointCount();

    std::mutex pointMutex;
    PointList points;        // guarded by pointMutex
    PointList levelSnapshot; // guarded by pointMutex
    double flatValue = 0.5;  // guarded by pointMutex

private:
    void rotateUnlocked(double amount);
    void renewVersion() { version.store(nextVersion()); }
    // Reads x from one published list under these tensions.
    static double read(const Published* list, double x, const PatternTension& tension,
                       const PendingLevel& level, PatternExponentMemo& memo);
    static double evaluate(const PatternSegment& s, double x, const PatternTension& tension,
                           PatternExponentMemo* memo);
    // Segment i of a list with the level applied, and the list's level as getAverage gives it.
    static PatternSegment levelled(const Published& list, std::size_t i, const PendingLevel& level);
    static double levelledAverage(const Published& list, const PendingLevel& level);
    static double applyLevel(double y, const PendingLevel& level);
    PendingLevel levelFor(const Published& list) const;
    // What readers read: the standby while it is in use, else the published segments.
    // Called by a reader that has counted itself in.
    const Published* listForReading() const;
    // Scales the points as setAverage(v) does; the caller holds the point mutex.
    void scaleToLevelUnlocked(double v);
    // A list of segments built from these points over this level base.
    static std::unique_ptr<Published> makeList(const PointList& pts, double flat, const PointList& base,
                                               std::uint64_t mark);
    // The clamped exponent of a curve segment under these tensions and 1.1^(50 |e|),
    // from the memo when it was made for the same e.
    static std::pair<double, double> exponent(const PatternSegment& s, const PatternTension& tension,
                                              PatternExponentMemo* memo);
    // The curves' exponent is one at zero tension, where the library's pow gives its base
    // back exactly (its error stays below one unit in the last place): the call is skipped.
    static double powerOf(double base, double exponent)
    {
        return exponent == 1.0 ? base : std::pow(base, exponent);
    }
    PatternTension currentTension() const
    {
        return {tension.load(std::memory_order_relaxed), tensionAtk.load(std::memory_order_relaxed),
                tensionRel.load(std::memory_order_relaxed), dualTension.load(std::memory_order_relaxed)};
    }

    // What the audio thread reads: segments and level, replaced whole by buildSegments.
    struct Published
    {
        std::vector<PatternSegment> segments;
        double average = 0.0;
        // Every segment ends where the next begins or before, and none ends before it begins:
        // a phase strictly inside a segment is then inside no other, and the search finds it.
        bool ordered = false;
        // What a level scales: the heights of the points before any level (as setAverage
        // keeps them), the height each segment's two ends are made of, and their mean.
        std::vector<double> basePointY;
        std::vector<std::array<double, 2>> baseY;
        double baseMean = 0.0;
        // The level requests the segments' points already reflect.
        std::uint64_t levelMark = 0;
    };
    // Readers count themselves in while they hold the published list.
    class ReadGuard
    {
    public:
        explicit ReadGuard(Pattern& p) : readers(p.readers)
        {
            readers.fetch_add(1, std::memory_order_seq_cst);
            list = p.listForReading();
        }
        ~ReadGuard() { readers.fetch_sub(1, std::memory_order_release); }
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;
        const Published* list = nullptr;

    private:
        std::atomic<int>& readers;
    };
    static double averageOf(const PointList& pts, double flat);

    std::atomic<std::int64_t> version;
    const int index;
    std::mutex segmentMutex; // one writer at a time
    std::atomic<Published*> published{nullptr};
    std::atomic<int> readers{0};
    std::vector<PointList> undoStack;
    std::vector<PointList> redoStack;
    std::atomic<double> tension{0.0};
    std::atomic<double> tensionAtk{0.0};
    std::atomic<double> tensionRel{0.0};
    std::atomic<bool> dualTension{false};
    // The last level asked for and the number of requests so far (written by one thread).
    std::atomic<double> levelRequest{0.0};
    std::atomic<std::uint64_t> levelRequests{0};
    std::uint64_t levelMarkOfPoints = 0; // guarded by pointMutex
    std::atomic<Published*> standby{nullptr};
    std::atomic<bool> standbyActive{false};
};

} // namespace vorla
