/*
 * Holds a cyclic curve as an editable list of points and evaluates it at a phase. Edits change the
 * points under pointMutex; readers do not see them until buildSegments has made a new list of
 * segments and exchanged it for the published one. A few operations, such as undo and setAverage,
 * build by themselves, while plain edits leave that to the caller. Readers count themselves in,
 * and a replaced list is deleted after the count has been seen at zero. A second list can stand by
 * to take over at once, and a requested level is applied while reading until foldRequestedLevel
 * writes it into the points.
 */
#include "engine/Pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <thread>
#include <sstream>

namespace vorla
{

namespace
{
// Marks each hold and each new take of the tensions; zero marks none.
std::atomic<std::uint64_t> stampCounter{1};

// Counting starts at 1, which leaves 0 for points without an identity of their own: parsed ones
// and the copies makeList adds outside the cycle.
std::atomic<std::int64_t> pointCounter{1};
std::atomic<std::int64_t> versionCounter{1};

// Shared by every pattern of every instance; touched on the message thread only.
PointList& clipboard()
{
    // Constructed at the first call. It has no lock, so the rule about the thread is what protects
    // it.
    static PointList points;
    return points;
}

void sortByX(PointList& pts)
{
    // The sort must be stable: two points at the same x form a vertical jump, and their order in
    // the list says which height comes first. Swapping them would turn the jump round.
    std::stable_sort(pts.begin(), pts.end(),
                     [](const PatternPoint& a, const PatternPoint& b) { return a.x < b.x; });
}

double randomUnit()
{
    // The platform generator is wider than 0..32767; scale by its own top.
    return static_cast<double>(std::rand()) / static_cast<double>(RAND_MAX);
}
// The step of a smooth staircase that x falls in: its width and index, its start, end and
// middle points.
struct SmoothStairStep
{
    double width, index, startX, startY, endX, endY, middleX, middleY;
};

// The tension sets the number of steps: 0.5 gives floor(37.5) = 37, and small tensions give at
// least one. The segment must have a width above zero, since x is divided by the step width. At x
// equal to x2 the index is normally N, one past the last step, and that step starts at the
// segment's end point, so the curve still ends on y2.
SmoothStairStep smoothStairStep(const PatternSegment& s, double x)
{
    const double T = s.tension;
    const double w = s.x2 - s.x1;
    const double d = s.y2 - s.y1;
    const double N = std::max(1.0, std::floor(150.0 * T * T));
    const double sw = w / N;
    const double sh = d / N;
    const double k = std::floor((x - s.x1) / sw);
    const double sx = s.x1 + k * sw;
    const double sy = s.y1 + k * sh;
    const double ex = s.x1 + (k + 1.0) * sw;
    const double ey = s.y1 + (k + 1.0) * sh;
    return {sw, k, sx, sy, ex, ey, (sx + ex) / 2.0, (sy + ey) / 2.0};
}
} // namespace

std::int64_t nextPointId()
{
    return pointCounter.fetch_add(1);
}
std::int64_t nextVersion()
{
    return versionCounter.fetch_add(1);
}

// The classic locale keeps the decimal sign a point whatever the global locale is. The stream's
// default precision keeps six significant digits: 0.123456789 is written as 0.123457.
std::string formatStreamDouble(double v)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
}

// Four fields for each point, separated by spaces, in the order parsePatternPoints reads them. The
// id is left out, so a point that is written and read back returns with id 0.
std::string writePointText(const PointList& points)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (const auto& p : points) out << p.x << ' ' << p.y << ' ' << p.tension << ' ' << p.type << ' ';
    return out.str();
}

// Stops at the first point that is incomplete or not finite and returns those before it, so a
// damaged tail does not cost the whole pattern. "0 1 0 1 0.5 0" gives one point. The points come
// back in the order of the text, unsorted.
PointList parsePatternPoints(std::string_view text, std::size_t maxPoints)
{
    PointList result;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    while (result.size() < maxPoints)
    {
        PatternPoint p;
        if (!(in >> p.x >> p.y >> p.tension >> p.type)) break;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.tension)) break;
        p.id = 0;
        result.push_back(p);
    }
    return result;
}

Pattern::Pattern(int indexIn) : version(nextVersion()), index(indexIn)
{
    // No segments until the first build: reads find nothing.
    auto first = std::make_unique<Published>();
    // The first list is made here so that published holds a list from the start and a reader need
    // not test it for null.
    first->average = averageOf({}, flatValue);
    published.store(first.release());
}

Pattern::~Pattern()
{
    // The two atomics own their lists. Nothing here waits for readers, so reads must have ended
    // before the pattern is destroyed.
    delete published.load();
    delete standby.load();
}

// ---------------------------------------------------------------------------------------------
// Segments and evaluation

std::unique_ptr<Pattern::Published> Pattern::makeList(const PointList& pts, double flat,
                                                      const PointList& base, std::uint64_t mark)
{
    // The points extended by a copy of the last one a cycle earlier and of the first one a
    // cycle later; heights taken through `height`.
    auto extended = [&pts, flat](auto height)
    {
        // The added ends make the segments cover the whole cycle, including the stretch from the
        // last point round to the first. Points at 0.25 and 0.75 become -0.25, 0.25, 0.75 and
        // 1.25, which gives three segments.
        std::vector<std::pair<PatternPoint, double>> ext;
        ext.reserve(pts.size() + 2);
        if (pts.empty())
        {
            // Without points one level segment from -1 to 2 answers at the flat height.
            ext.push_back({{0, -1.0, flat, 0.0, Curve}, flat});
            ext.push_back({{0, 2.0, flat, 0.0, Curve}, flat});
        }
        else if (pts.size() == 1)
        {
            // A single point has no neighbour to wrap to, so it gets a level segment on each side
            // at its own height.
            ext.push_back({{0, -1.0, pts[0].y, 0.0, Curve}, height(0)});
            ext.push_back({pts[0], height(0)});
            ext.push_back({{0, 2.0, pts[0].y, 0.0, Curve}, height(0)});
        }
        else
        {
            // The copies keep their tension and type: the copy of the last point shapes the
            // segment that leads into the first. Their id is cleared because they are not points
            // of the pattern.
            PatternPoint first = pts.front();
            PatternPoint last = pts.back();
            last.x -= 1.0;
            last.id = 0;
            first.x += 1.0;
            first.id = 0;
            ext.push_back({last, height(pts.size() - 1)});
            for (std::size_t i = 0; i < pts.size(); ++i) ext.push_back({pts[i], height(i)});
            ext.push_back({first, height(0)});
        }
        return ext;
    };
    // Heights are taken by index, so base must hold the same points as pts in the same order.
    const auto ext = extended([&base](std::size_t i) { return base[i].y; });

    auto next = std::make_unique<Published>();
    next->segments.reserve(ext.size() - 1);
    next->baseY.reserve(ext.size() - 1);
    for (std::size_t i = 0; i + 1 < ext.size(); ++i)
    {
        const PatternPoint& a = ext[i].first;
        const PatternPoint& b = ext[i + 1].first;
        // A segment takes its tension and type from its left point. The right point contributes
        // only its position and height.
        next->segments.push_back({a.x, b.x, a.y, b.y, a.tension, 0.0, a.type});
        // The heights before any level scaling are kept beside the segment, so that a later level
        // can be worked out from them instead of from heights already scaled.
        next->baseY.push_back({ext[i].second, ext[i + 1].second});
    }
    next->average = averageOf(pts, flat);
    next->ordered = true;
    for (std::size_t i = 0; i < next->segments.size(); ++i)
    {
        const auto& seg = next->segments[i];
        // Segments may touch, and one may have no width, but an overlap or a step backwards clears
        // the flag. Readers then do without the shortcut through the last segment, which relies on
        // a phase lying strictly inside one segment at most.
        const bool endsBeforeNext = i + 1 == next->segments.size() || seg.x2 <= next->segments[i + 1].x1;
        if (!(seg.x1 <= seg.x2 && endsBeforeNext)) next->ordered = false;
    }
    // The mean exactly as setAverage forms it.
    next->basePointY.reserve(base.size());
    double m = 0.0;
    for (const auto& p : base)
    {
        next->basePointY.push_back(p.y);
        m += p.y;
    }
    if (!base.empty()) m /= static_cast<double>(base.size());
    next->baseMean = m;
    next->levelMark = mark;
    return next;
}

void Pattern::buildSegments()
{
    // The points are copied under pointMutex and the list is made with no lock held, so edits are
    // not blocked while it is built. segmentMutex then covers the exchange and the wait for
    // readers.
    PointList pts, base;
    double flat;
    std::uint64_t mark;
    {
        std::lock_guard<std::mutex> lock(pointMutex);
        pts = points;
        flat = flatValue;
        // What setAverage would scale from now.
        base = !levelSnapshot.empty() && levelSnapshot.size() == points.size() ? levelSnapshot : points;
        // Read under the same lock as the points, so that the list claims just the level requests
        // its heights contain. A mark read later could make readers ignore a level that is not in
        // them yet.
        mark = levelMarkOfPoints;
    }

    std::unique_ptr<Published> next = makeList(pts, flat, base, mark);
    // Declared outside the locked block, so the old list is deleted at the end of the function,
    // after the wait for readers and after the lock is released.
    std::unique_ptr<Published> old;
    {
        std::lock_guard<std::mutex> lock(segmentMutex);
        old.reset(published.exchange(next.release(), std::memory_order_seq_cst));
        // A reader counted in before the exchange may still hold the old list; later ones
        // see the new one. Readers hold a list for one evaluation, the audio thread for one block at most.
        while (readers.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    }
}

const Pattern::Published* Pattern::listForReading() const
{
    // If the flag is set but the standby has just been taken away, the reader falls through to the
    // published list, so there is a list to read at every moment of dropStandby.
    if (standbyActive.load(std::memory_order_seq_cst))
        if (const Published* s = standby.load(std::memory_order_seq_cst)) return s;
    return published.load(std::memory_order_seq_cst);
}

// ---------------------------------------------------------------------------------------------
// Levels asked for from the audio thread

void Pattern::requestLevel(double v)
{
    // The value goes first and the count second, with release order. A reader that sees the new
    // count through its acquire load then sees this value or a later one.
    levelRequest.store(v, std::memory_order_relaxed);
    levelRequests.fetch_add(1, std::memory_order_release);
}

// Works out how the heights of a list must change for a level requested after it was built. An
// equal count means the list already contains the latest request, and the result stays inactive.
// The level is the mean of 1 - y, so a request v becomes a target mean height t = 1 - v.
Pattern::PendingLevel Pattern::levelFor(const Published& list) const
{
    PendingLevel level;
    // The count first: the level read after it is that request's or a later one's.
    const std::uint64_t requests = levelRequests.load(std::memory_order_acquire);
    if (requests == list.levelMark) return level;
    level.active = true;
    level.t = 1.0 - levelRequest.load(std::memory_order_relaxed);
    if (list.basePointY.empty())
    {
        level.flat = true;
        return level;
    }
    double m = list.baseMean;
    level.up = level.t >= m;
    // The two replacements keep applyLevel from dividing by zero when all heights are at 1 and the
    // target is not below them, or all are at 0 and the target is.
    if (level.up && m == 1.0) m = 1.0 - 1e-10;
    if (!level.up && m == 0.0) m = 1e-10;
    level.m = m;
    return level;
}

// Scales towards 1 when the mean must rise and towards 0 when it must fall, so heights within 0 to
// 1 stay there. With heights 0.25 and 0.75, m = 0.5 and t = 0.75 they become 0.625 and 0.875,
// whose mean is 0.75; with t = 0.25 they become 0.125 and 0.375. The formulas must match
// scaleToLevelUnlocked, or the curve would jump when a request is folded into the points.
double Pattern::applyLevel(double s, const PendingLevel& level)
{
    // The operations of setAverage, in its order.
    if (level.flat) return level.t;
    if (level.up) return s + (1.0 - s) * (level.t - level.m) / (1.0 - level.m);
    return s * (1.0 - (level.m - level.t) / level.m);
}

// Starts from baseY and not from the segment's own heights, which may already contain an earlier
// level that would then be applied twice.
PatternSegment Pattern::levelled(const Published& list, std::size_t i, const PendingLevel& level)
{
    PatternSegment s = list.segments[i];
    s.y1 = applyLevel(list.baseY[i][0], level);
    s.y2 = applyLevel(list.baseY[i][1], level);
    return s;
}

double Pattern::levelledAverage(const Published& list, const PendingLevel& level)
{
    if (list.basePointY.empty()) return 1.0 - level.t;
    double sum = 0.0;
    for (double y : list.basePointY) sum += 1.0 - applyLevel(y, level);
    return sum / static_cast<double>(list.basePointY.size());
}

std::uint64_t Pattern::levelMark()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    return levelMarkOfPoints;
}

bool Pattern::foldRequestedLevel()
{
    // The count is read before the value. A request that arrives in between leaves the count above
    // the mark stored below, so the next call folds again instead of losing it.
    const std::uint64_t requests = levelRequests.load(std::memory_order_acquire);
    {
        std::lock_guard<std::mutex> lock(pointMutex);
        if (requests == levelMarkOfPoints) return false;
        scaleToLevelUnlocked(levelRequest.load(std::memory_order_relaxed));
        levelMarkOfPoints = requests;
    }
    renewVersion();
    buildSegments();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Standby

void Pattern::prepareStandby(const PointList& pts, std::uint64_t mark)
{
    // The list is sorted here, so callers may pass points in any order. Level requests up to mark
    // count as contained in these heights; later ones are applied to them while reading.
    PointList sorted = pts;
    sortByX(sorted);
    double flat;
    {
        std::lock_guard<std::mutex> lock(pointMutex);
        flat = flatValue;
    }
    // Put back, the points start a new level base, as any replacement does.
    std::unique_ptr<Published> next = makeList(sorted, flat, sorted, mark);
    std::unique_ptr<Published> old;
    {
        // The new standby takes the old one's place in one step, and one already in use stays
        // in use: the audio thread can put it in effect at any moment, also while it is
        // replaced, and must never find the place empty or have its choice taken back.
        std::lock_guard<std::mutex> lock(segmentMutex);
        old.reset(standby.exchange(next.release(), std::memory_order_seq_cst));
        if (old != nullptr)
            while (readers.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    }
}

// Takes no lock and waits for nobody, so the audio thread can call it. Without a prepared standby
// it does nothing.
void Pattern::useStandby()
{
    if (standby.load(std::memory_order_seq_cst) != nullptr)
        standbyActive.store(true, std::memory_order_seq_cst);
}

void Pattern::dropStandby()
{
    std::unique_ptr<Published> old;
    {
        std::lock_guard<std::mutex> lock(segmentMutex);
        // The flag goes first, so new readers turn to the published list. The wait then covers
        // readers that had already picked up the standby, before it is deleted.
        standbyActive.store(false, std::memory_order_seq_cst);
        old.reset(standby.exchange(nullptr, std::memory_order_seq_cst));
        if (old != nullptr)
            while (readers.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    }
}

void Pattern::restorePoints(const PointList& pts, std::uint64_t mark)
{
    {
        std::lock_guard<std::mutex> lock(pointMutex);
        levelSnapshot.clear();
        points = pts;
        sortPointsUnlocked();
        levelMarkOfPoints = mark;
    }
    // The restored points are published before the standby goes. In the other order, readers would
    // meet the old published list for a moment between the two.
    buildSegments();
    dropStandby();
}

std::vector<PatternSegment> Pattern::getSegments()
{
    ReadGuard read(*this);
    const PendingLevel level = levelFor(*read.list);
    if (!level.active) return read.list->segments;
    std::vector<PatternSegment> result;
    result.reserve(read.list->segments.size());
    for (std::size_t i = 0; i < read.list->segments.size(); ++i)
        result.push_back(levelled(*read.list, i, level));
    return result;
}

double Pattern::getPublishedAverage()
{
    ReadGuard read(*this);
    const PendingLevel level = levelFor(*read.list);
    return level.active ? levelledAverage(*read.list, level) : read.list->average;
}

// Height runs opposite to level: y = 0 is full level. Heights 0 and 0.5 average to 0.75, and an
// empty pattern reports 1 - flat.
double Pattern::averageOf(const PointList& pts, double flat)
{
    if (pts.empty()) return 1.0 - flat;
    double sum = 0.0;
    for (const auto& p : pts) sum += 1.0 - p.y;
    return sum / static_cast<double>(pts.size());
}

double Pattern::get(double x)
{
    PatternExponentMemo none;
    return get(x, none);
}

double Pattern::get(double x, PatternExponentMemo& memo)
{
    if (std::isnan(x)) return -1.0;
    ReadGuard guard(*this);
    return read(guard.list, x, currentTension(), levelFor(*guard.list), memo);
}

// Finds the segment that holds x and evaluates it, first by trying the segment of the memo's last
// read and then by binary search. It returns -1 when no segment holds x. The caller must keep the
// list alive for the duration of the call, as get does with its guard.
double Pattern::read(const Published* list, double x, const PatternTension& tension,
                     const PendingLevel& level, PatternExponentMemo& memo)
{
    if (std::isnan(x)) return -1.0;

    const auto& segments = list->segments;
    // The segment found, with a level asked for since the list was built.
    auto evaluateAt = [&](std::size_t i)
    {
        return level.active ? evaluate(levelled(*list, i, level), x, tension, &memo)
                            : evaluate(segments[i], x, tension, &memo);
    };
    // Strictly inside the segment of the last read, the search would find that segment.
    if (list->ordered && memo.segment < segments.size())
    {
        const auto& s = segments[memo.segment];
        if (s.x1 < x && x < s.x2) return evaluateAt(memo.segment);
    }
    // Both ends of a segment count as inside, so at a shared x the answer belongs to whichever
    // segment the search meets first. With three segments that meet at 0.25 and 0.75, the middle
    // one answers at both places. That is why the shortcut above leaves the ends out: it could
    // otherwise pick the other side of a jump.
    int lo = 0;
    int hi = static_cast<int>(segments.size()) - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const auto& s = segments[static_cast<std::size_t>(mid)];
        if (x < s.x1)
            hi = mid - 1;
        else if (x > s.x2)
            lo = mid + 1;
        else
        {
            memo.segment = static_cast<std::size_t>(mid);
            return evaluateAt(memo.segment);
        }
    }
    return -1.0;
}

// Adds the pattern's tension to the segment's own, with its sign turned for segments whose y
// falls, which are those whose level rises. The sum is limited to -1 to 1 and its size gives the
// power. A segment tension of 0.2 and a pattern tension of 0.3 give e = 0.5 and 1.1^25, about
// 10.8, when y rises, but e = -0.1 and 1.1^5, about 1.61, when it falls. The sign of e is left for
// the caller, which picks the direction of the bend by it.
std::pair<double, double> Pattern::exponent(const PatternSegment& s, const PatternTension& tension,
                                            PatternExponentMemo* memo)
{
    const bool rising = s.y1 > s.y2;
    double g;
    if (tension.dual)
        g = rising ? -tension.atk : tension.rel;
    else
        g = rising ? -tension.tension : tension.tension;
    const double e = std::clamp(s.tension + g, -1.0, 1.0);
    if (memo != nullptr && e == memo->e) return {e, memo->power};
    // Any number to the power zero is exactly one.
    const double power = e == 0.0 ? 1.0 : std::pow(1.1, 50.0 * std::abs(e));
    if (memo != nullptr)
    {
        memo->e = e;
        memo->power = power;
    }
    return {e, power};
}

std::uint64_t Pattern::HeldRead::nextStamp()
{
    return stampCounter.fetch_add(1, std::memory_order_relaxed);
}

// Computes the value in full, then lets keep store the constants of the formula around x. The
// value must come first, because read sets memo.segment, which keep relies on.
double Pattern::HeldRead::readAndKeep(double x, PatternExponentMemo& memo) const
{
    double y;
    const PatternSegment* s = memo.segment < orderedCount ? &orderedSegments[memo.segment] : nullptr;
    if (s != nullptr && s->x1 < x && x < s->x2)
        y = level.active ? evaluate(levelled(*list, memo.segment, level), x, tension, &memo)
                         : evaluate(*s, x, tension, &memo);
    else
        y = read(list, x, tension, level, memo);
    keep(x, memo);
    return y;
}

// Reduces the segment around x to an interval lo to hi and a few constants (origin, width, base,
// scale, p) from which phases strictly inside it can be evaluated. Rising stands for evaluate's
// base + scale * f(u) and Falling for base + scale * (1 - f(1 - u)). The cases repeat the
// arithmetic of evaluate, so a change to a shape has to be made in both.
void Pattern::HeldRead::keep(double x, PatternExponentMemo& memo) const
{
    // Only in an ordered list is a phase strictly inside a segment inside no other.
    if (memo.segment >= orderedCount)
    {
        memo.stamp = 0;
        // An empty interval: no phase lies strictly between two equal ends, so the memo matches
        // nothing.
        memo.hi = memo.lo;
        return;
    }
    // With a level asked for, the forms are made of the levelled heights; a segment read
    // through its full evaluation is then not kept (the kept pointer names the list's own).
    PatternSegment scaled;
    if (level.active) scaled = levelled(*list, memo.segment, level);
    const PatternSegment& s = level.active ? scaled : orderedSegments[memo.segment];
    memo.stamp = stamp;
    memo.lo = s.x1;
    memo.hi = s.x2;
    memo.kept = &orderedSegments[memo.segment];
    memo.shape = PatternExponentMemo::Evaluated;
    memo.stepped = false;
    // The forms below are evaluate's for a phase strictly between x1 and x2 (so the two
    // differ and x is not x2).
    switch (s.type)
    {
    case Hold:
        memo.shape = PatternExponentMemo::Level;
        memo.base = s.y1;
        break;
    case Curve:
    {
        const double d = s.y2 - s.y1;
        if (d == 0.0)
        {
            memo.shape = PatternExponentMemo::Level;
            memo.base = s.y1 + d;
            break;
        }
        const auto [e, p] = exponent(s, tension, &memo);
        memo.shape = e >= 0.0 ? PatternExponentMemo::Rising : PatternExponentMemo::Falling;
        memo.origin = s.x1;
        memo.width = s.x2 - s.x1;
        memo.base = s.y1;
        memo.scale = d;
        memo.p = p;
        break;
    }
    case Pulse:
    {
        const double T = s.tension;
        const double n = std::max(1.0, std::floor(100.0 * T * T));
        memo.shape = PatternExponentMemo::Pulse;
        memo.origin = s.x1;
        memo.width = (s.x2 - s.x1) / n;
        // For a pulse, p is not an exponent but half the period, the point where the value changes
        // from base to scale. A tension of 0.5 on a segment of width 1 gives 25 periods of 0.04
        // and p = 0.02.
        memo.p = memo.width / 2.0;
        memo.base = T >= 0.0 ? s.y1 : s.y2;
        memo.scale = T >= 0.0 ? s.y2 : s.y1;
        break;
    }
    case Wave:
    {
        const double T = s.tension;
        const double k = std::floor(100.0 * T * T + 1.0);
        memo.shape = PatternExponentMemo::Wave;
        memo.origin = s.x1;
        memo.width = s.x2 - s.x1;
        memo.base = s.y1;
        memo.scale = (s.y2 - s.y1) / 2.0;
        memo.p = M_PI * (2.0 * k - 1.0);
        break;
    }
    case Triangle:
    {
        const double T = s.tension;
        const double k = std::floor(100.0 * T * T + 1.0);
        memo.shape = PatternExponentMemo::Zigzag;
        memo.origin = s.x1;
        // The width of one full zigzag, down and up again. The segment holds 2k - 1 halves of it,
        // an odd number, so it ends on y2 and not back on y1.
        memo.width = 2.0 * (s.x2 - s.x1) / (2.0 * k - 1.0);
        memo.base = s.y1;
        memo.scale = (s.y2 - s.y1) * 2.0;
        break;
    }
    case Stairs:
    {
        const double T = s.tension;
        const double L = std::max(2.0, std::floor(150.0 * T * T));
        const double w = s.x2 - s.x1;
        const double d = s.y2 - s.y1;
        memo.origin = s.x1;
        memo.base = s.y1;
        if (T >= 0.0)
        {
            memo.shape = PatternExponentMemo::Floored;
            memo.scale = d / (L - 1.0);
            memo.width = w / L;
        }
        else
        {
            memo.shape = PatternExponentMemo::Ceiled;
            memo.scale = d / L;
            memo.width = w / (L - 1.0);
        }
        break;
    }
    case SmoothStairs:
    {
        // One half of the step x falls in at a time, kept while x stays in that step.
        const double T = s.tension;
        const auto [sw, k, sx, sy, ex, ey, mx, my] = smoothStairStep(s, x);
        memo.stepped = true;
        memo.stepOrigin = s.x1;
        memo.stepWidth = sw;
        memo.step = k;
        memo.p = 4.0;
        if (x < mx)
        {
            // The interval is cut to the segment as well as to the half step, because the step's
            // ends are computed and rounding could place them slightly outside x1 to x2.
            memo.hi = std::min(s.x2, mx);
            memo.shape = T >= 0.0 ? PatternExponentMemo::Rising : PatternExponentMemo::Falling;
            memo.origin = sx;
            memo.width = mx - sx;
            memo.base = sy;
            memo.scale = my - sy;
        }
        else
        {
            memo.lo = std::max(s.x1, mx);
            memo.shape = T >= 0.0 ? PatternExponentMemo::Falling : PatternExponentMemo::Rising;
            memo.origin = mx;
            memo.width = ex - mx;
            memo.base = my;
            memo.scale = ey - my;
        }
        break;
    }
    case SCurve:
    {
        // One half at a time: x below the middle reads the first, the middle itself and
        // above the second.
        const auto [e, p] = exponent(s, tension, &memo);
        const double m = (s.x1 + s.x2) / 2.0;
        const double ym = (s.y1 + s.y2) / 2.0;
        memo.p = p;
        if (x < m)
        {
            memo.hi = m;
            memo.shape = e >= 0.0 ? PatternExponentMemo::Rising : PatternExponentMemo::Falling;
            memo.origin = s.x1;
            memo.width = m - s.x1;
            memo.base = s.y1;
            memo.scale = ym - s.y1;
        }
        else
        {
            // Strictly above the middle only: the middle itself is read again in full.
            memo.lo = m;
            memo.shape = e >= 0.0 ? PatternExponentMemo::Falling : PatternExponentMemo::Rising;
            memo.origin = m;
            memo.width = s.x2 - m;
            memo.base = ym;
            memo.scale = s.y2 - ym;
        }
        break;
    }
    // Half-sine segments keep the Evaluated shape set above: they have no reduced form here and go
    // through evaluate for each phase.
    default:
        break;
    }
    if (level.active && memo.shape == PatternExponentMemo::Evaluated)
    {
        memo.stamp = 0;
        memo.hi = memo.lo;
    }
}

// Gives the height at x, which must lie within x1 to x2. Most shapes divide by the width, so a
// segment without width returns y2 before that. The memo serves to reuse the last power and may be
// null.
double Pattern::evaluate(const PatternSegment& s, double x, const PatternTension& tension,
                         PatternExponentMemo* memo)
{
    const double w = s.x2 - s.x1;
    const double d = s.y2 - s.y1;
    const double T = s.tension;

    switch (s.type)
    {
    case Hold:
        return s.y1;
    case Curve:
    {
        if (s.x1 == s.x2) return s.y2;
        // Level: d times the curve's shape, finite and not below zero at either sign of
        // the tension, is d itself (a zero of d's sign), so no exponent is needed.
        if (d == 0.0) return s.y1 + d;
        const double u = (x - s.x1) / w;
        const auto [e, p] = exponent(s, tension, memo);
        // A negative exponent value mirrors the bend about the segment's centre: 1 - f(1 - u)
        // instead of f(u). Both start at y1 and end at y2.
        return e >= 0.0 ? s.y1 + d * powerOf(u, p) : s.y1 + d * (1.0 - powerOf(1.0 - u, p));
    }
    case SCurve:
    {
        if (s.x1 == s.x2) return s.y2;
        const auto [e, p] = exponent(s, tension, memo);
        // The segment is split at its middle point, and each half is a curve of its own with the
        // second bent the opposite way. The halves meet at the mean height, so the whole is
        // symmetric about that point.
        const double m = (s.x1 + s.x2) / 2.0;
        const double ym = (s.y1 + s.y2) / 2.0;
        if (x < m)
        {
            const double v = (x - s.x1) / (m - s.x1);
            return e >= 0.0 ? s.y1 + (ym - s.y1) * powerOf(v, p)
                            : s.y1 + (ym - s.y1) * (1.0 - powerOf(1.0 - v, p));
        }
        const double v = (x - m) / (s.x2 - m);
        return e >= 0.0 ? ym + (s.y2 - ym) * (1.0 - powerOf(1.0 - v, p)) : ym + (s.y2 - ym) * powerOf(v, p);
    }
    case Pulse:
    {
        const double n = std::max(1.0, std::floor(100.0 * T * T));
        // Needed because the end of the segment is also the start of a further period: the
        // remainder would be zero there and give the first height instead of y2.
        if (x == s.x2) return s.y2;
        const double period = w / n;
        const double r = period == 0.0 ? 0.0 : std::fmod(x - s.x1, period);
        if (r < period / 2.0) return T >= 0.0 ? s.y1 : s.y2;
        return T >= 0.0 ? s.y2 : s.y1;
    }
    case Wave:
    {
        if (s.x1 == s.x2) return s.y2;
        // An odd number of half waves fits the segment, so it ends on y2. A tension of 0 gives k =
        // 1, one plain cosine slope; 0.5 gives k = 26 and 51 half waves.
        const double k = std::floor(100.0 * T * T + 1.0);
        const double u = (x - s.x1) / w;
        return s.y1 + (d / 2.0) * (1.0 - std::cos(M_PI * (2.0 * k - 1.0) * u));
    }
    case Triangle:
    {
        if (s.x1 == s.x2) return s.y2;
        const double k = std::floor(100.0 * T * T + 1.0);
        const double h = (x - s.x1) / (2.0 * w / (2.0 * k - 1.0));
        return s.y1 + d * 2.0 * std::abs(h - std::floor(h + 0.5));
    }
    case Stairs:
    {
        const double L = std::max(2.0, std::floor(150.0 * T * T));
        if (x == s.x2) return s.y2;
        // With L treads and L - 1 rises the first tread lies at y1 and the last at y2: at tension
        // 0, L is 2, so the first half holds y1 and the second y2. The negative side has L - 1
        // treads and L rises, so it leaves y1 directly after the start and reaches y2 just at the
        // end. With L = 2 that is one tread at half height.
        if (T >= 0.0) return s.y1 + (d / (L - 1.0)) * std::floor((x - s.x1) / (w / L));
        return s.y1 + (d / L) * std::ceil((x - s.x1) / (w / (L - 1.0)));
    }
    case SmoothStairs:
    {
        if (s.x1 == s.x2) return s.y2;
        const auto [sw, k, sx, sy, ex, ey, mx, my] = smoothStairStep(s, x);
        // Each half step bends with the fourth power. At the middle of the first half, v = 0.5, a
        // positive tension has covered 0.0625 of the half's height and a negative one 0.9375, so
        // the first is steep at the step's middle and the second is flat there.
        if (x < mx)
        {
            const double v = (x - sx) / (mx - sx);
            return T >= 0.0 ? sy + (my - sy) * std::pow(v, 4.0)
                            : sy + (my - sy) * (1.0 - std::pow(1.0 - v, 4.0));
        }
        const double v = (x - mx) / (ex - mx);
        return T >= 0.0 ? my + (ey - my) * (1.0 - std::pow(1.0 - v, 4.0)) : my + (ey - my) * std::pow(v, 4.0);
    }
    case HalfSine:
    {
        if (s.x1 == s.x2) return s.y2;
        const double u = (x - s.x1) / w;
        // The phase is bent along a half cosine before the exponent applies: u = 0.25 becomes
        // about 0.146. With e = 0 the segment is the plain half sine.
        const double sv = 0.5 - std::cos(M_PI * u) / 2.0;
        const auto [e, p] = exponent(s, tension, memo);
        return e >= 0.0 ? s.y1 + d * powerOf(sv, p) : s.y1 + d * (1.0 - powerOf(1.0 - sv, p));
    }
    default:
        return -1.0;
    }
}

void Pattern::setTension(double t, double atk, double rel, bool dual)
{
    dualTension.store(dual);
    tensionAtk.exchange(atk);
    tensionRel.exchange(rel);
    tension.exchange(t);
}

// ---------------------------------------------------------------------------------------------
// Point edits

int Pattern::insertPoint(double x, double y, double t, int type, bool sort)
{
    std::lock_guard<std::mutex> lock(pointMutex);
    return insertPointUnlocked(x, y, t, type, sort);
}

// The caller must hold pointMutex; the mutex is not recursive, so calling insertPoint from a
// method that holds it would deadlock. The new point is found again by its id because sorting may
// have moved it, and the index returned is valid until the next change to the list.
int Pattern::insertPointUnlocked(double x, double y, double t, int type, bool sort)
{
    // The snapshot pairs its heights with the points by index, so edits that move, add or replace
    // points must drop it. The next level change then takes the edited heights as its new base.
    levelSnapshot.clear();
    const std::int64_t id = nextPointId();
    points.push_back({id, x, y, t, type});
    if (sort) sortByX(points);
    for (std::size_t i = points.size(); i-- > 0;)
        if (points[i].id == id) return static_cast<int>(i);
    return -1;
}

void Pattern::removePoint(int i)
{
    std::lock_guard<std::mutex> lock(pointMutex);
    if (i < 0 || static_cast<std::size_t>(i) >= points.size()) return;
    levelSnapshot.clear();
    points.erase(points.begin() + i);
}

// Takes no lock and leaves the level snapshot alone; removePointsInRangeLocked does both. The two
// bounds belong to the range.
void Pattern::removePointsInRange(double a, double b)
{
    points.erase(std::remove_if(points.begin(), points.end(),
                                [a, b](const PatternPoint& p) { return p.x >= a && p.x <= b; }),
                 points.end());
}

void Pattern::removePointsInRangeLocked(double a, double b)
{
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    removePointsInRange(a, b);
}

void Pattern::sortPoints()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    sortPointsUnlocked();
}

void Pattern::sortPointsUnlocked()
{
    levelSnapshot.clear();
    sortByX(points);
}

// ---------------------------------------------------------------------------------------------
// Whole-pattern operations

void Pattern::clear()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    // The mean height lives on as the flat value, so the level is unchanged by clearing: heights
    // 0.2 and 0.6 leave 0.4, and the average is 0.6 before and after. A pattern already empty
    // keeps its flat value.
    if (!points.empty())
    {
        double sum = 0.0;
        for (const auto& p : points) sum += p.y;
        flatValue = sum / static_cast<double>(points.size());
    }
    levelSnapshot.clear();
    points.clear();
    renewVersion();
}

void Pattern::copy()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    clipboard() = points;
}

void Pattern::paste()
{
    if (clipboard().empty()) return;
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    points = clipboard();
    renewVersion();
}

void Pattern::randomize(int n)
{
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    points.clear();
    renewVersion();
    // One height serves both x = 0 and x = 1, so the cycle closes without a jump.
    const double r0 = randomUnit();
    insertPointUnlocked(0.0, r0, 0.0, Curve, true);
    insertPointUnlocked(1.0, r0, 0.0, Curve, true);
    for (int i = 0; i < n; ++i)
    {
        // Each point falls in its own n-th part of the cycle: with n = 4, point 2 lies between 0.5
        // and 0.75. The limits below keep it strictly between the two edge points.
        double x = static_cast<double>(i) / n + randomUnit() / n;
        const double y = randomUnit();
        x = std::max(x, 1e-6);
        x = std::min(x, 0.9999999);
        insertPointUnlocked(x, y, 0.0, Curve, true);
    }
}

void Pattern::buildTriangle()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    points.clear();
    renewVersion();
    insertPointUnlocked(0.0, 1.0, 0.0, Curve, true);
    insertPointUnlocked(0.5, 0.0, 0.0, Curve, true);
    insertPointUnlocked(1.0, 1.0, 0.0, Curve, true);
}

void Pattern::buildSine()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    points.clear();
    renewVersion();
    // Two points are enough, because the way back from 0.5 to the start is the segment that wraps
    // round the cycle. The quarter turn then puts the high point near 0.25 and the low one at
    // 0.75.
    insertPointUnlocked(0.0, 1.0, 0.2, SCurve, true);
    insertPointUnlocked(0.5, 0.0, 0.2, SCurve, true);
    rotateUnlocked(0.25);
    sortByX(points);
    renewVersion();
}

void Pattern::rotateUnlocked(double amount)
{
    levelSnapshot.clear();
    const double a = std::clamp(amount, -1.0, 1.0);
    for (auto& p : points)
    {
        // Moves points off the exact ends so that two at 0 and 1 do not land on the same x.
        // Rotated by 0.25 they come to just above and just below 0.25, with the old last point
        // before the old first. On the same x, the sort would keep them in list order and reverse
        // the jump between them.
        if (p.x == 0.0) p.x = 1e-9;
        if (p.x == 1.0) p.x = 1.0 - 1e-9;
        p.x += a;
        // One wrap in each direction is enough for points within 0 to 1, because the amount is
        // limited to -1 to 1.
        if (p.x < 0.0) p.x += 1.0;
        if (p.x > 1.0) p.x -= 1.0;
    }
    sortByX(points);
    renewVersion();
}

void Pattern::rotate(double amount)
{
    std::lock_guard<std::mutex> lock(pointMutex);
    rotateUnlocked(amount);
}

void Pattern::invert()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    for (auto& p : points) p.y = 1.0 - p.y;
    renewVersion();
}

void Pattern::reverse()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    std::reverse(points.begin(), points.end());
    // Tension and type describe the segment to the right of a point, so after reversing they must
    // come from the other end of that segment, with the tension negated. A, B, C become C with B's
    // shape, B with A's, and A with C's. The front's values are saved first because the loop
    // overwrites them before the last point needs them.
    const int a = points.empty() ? Curve : points.front().type;
    const double b = points.empty() ? 0.0 : points.front().tension;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        points[i].x = 1.0 - points[i].x;
        if (i + 1 < n)
        {
            points[i].tension = -points[i + 1].tension;
            points[i].type = points[i + 1].type;
        }
        else
        {
            points[i].tension = -b;
            points[i].type = a;
        }
    }
    renewVersion();
}

void Pattern::doublePattern()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    // Inserting grows the vector, which would invalidate a loop running over the points
    // themselves. A point at 0.25 ends up at 0.125 and at 0.625.
    const PointList copyOfPoints = points;
    for (const auto& p : copyOfPoints) insertPointUnlocked(p.x + 1.0, p.y, p.tension, p.type, false);
    for (auto& p : points) p.x /= 2.0;
    renewVersion();
}

// ---------------------------------------------------------------------------------------------
// Undo

void Pattern::pushUndo()
{
    // A full stack drops its oldest entry. The stacks are also touched outside pointMutex, so the
    // four undo methods must be called from one thread.
    if (undoStack.size() > kMaxUndoEntries - 1) undoStack.erase(undoStack.begin());
    {
        std::lock_guard<std::mutex> lock(pointMutex);
        undoStack.push_back(points);
    }
    redoStack.clear();
}

void Pattern::undo()
{
    if (undoStack.empty()) return;
    {
        std::lock_guard<std::mutex> lock(pointMutex);
        redoStack.push_back(points);
        // The current points go to the other stack first, so that redo can return to them. The
        // snapshot belongs to the points just replaced and is dropped with them.
        points = undoStack.back();
        undoStack.pop_back();
        levelSnapshot.clear();
        renewVersion();
    }
    buildSegments();
}

void Pattern::redo()
{
    if (redoStack.empty()) return;
    {
        std::lock_guard<std::mutex> lock(pointMutex);
        undoStack.push_back(points);
        points = redoStack.back();
        redoStack.pop_back();
        levelSnapshot.clear();
        renewVersion();
    }
    buildSegments();
}

void Pattern::clearUndo()
{
    undoStack.clear();
    redoStack.clear();
}

// ---------------------------------------------------------------------------------------------
// Level

double Pattern::getAverage()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    return averageOf(points, flatValue);
}

void Pattern::setAverage(double v)
{
    {
        std::lock_guard<std::mutex> lock(pointMutex);
        scaleToLevelUnlocked(v);
        // A level set here directly stands in for the ones asked for before it.
        levelMarkOfPoints = levelRequests.load(std::memory_order_acquire);
    }
    renewVersion();
    buildSegments();
}

void Pattern::scaleToLevelUnlocked(double v)
{
    const double t = 1.0 - v;
    flatValue = t;
    // The first level change after an edit records the heights, and later ones scale from that
    // record instead of from their own results. Otherwise a level that brings all heights to 0
    // would erase the shape; this way the next level brings it back.
    if (levelSnapshot.empty() || levelSnapshot.size() != points.size()) levelSnapshot = points;
    if (!levelSnapshot.empty())
    {
        double m = 0.0;
        for (const auto& s : levelSnapshot) m += s.y;
        m /= static_cast<double>(points.size());
        if (t >= m)
        {
            if (m == 1.0) m = 1.0 - 1e-10;
            for (std::size_t i = 0; i < points.size(); ++i)
            {
                const double s = levelSnapshot[i].y;
                points[i].y = s + (1.0 - s) * (t - m) / (1.0 - m);
            }
        }
        else
        {
            if (m == 0.0) m = 1e-10;
            for (std::size_t i = 0; i < points.size(); ++i)
                points[i].y = levelSnapshot[i].y * (1.0 - (m - t) / m);
        }
    }
}

PointList Pattern::getPoints()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    return points;
}

// Stores the points as given, without sorting or building: out-of-order points need sortPoints,
// and readers see nothing until buildSegments runs.
void Pattern::setPoints(const PointList& newPoints)
{
    std::lock_guard<std::mutex> lock(pointMutex);
    levelSnapshot.clear();
    points = newPoints;
}

double Pattern::getFlatValue()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    return flatValue;
}

std::size_t Pattern::pointCount()
{
    std::lock_guard<std::mutex> lock(pointMutex);
    return points.size();
}

} // namespace vorla
