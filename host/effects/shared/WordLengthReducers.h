// The word-length reducers that end the final-bus monitoring effects. The caller has
// scaled each sample so that one step of the target grid is 1.0; a reducer picks
// floor(x) or floor(x + 1) and returns that whole number as a double.
#pragma once

#include "host/EffectConventions.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <limits>

namespace taviromnivar
{
inline constexpr int kDigitBinCount = 13;
// Per thousand, the share of each leading digit 1 to 9 under Benford's law; entry 0
// and entry 10 (values without such a digit) start at 1000.
inline constexpr double kBenfordBins[kDigitBinCount] = {1000, 301, 176, 125,  97, 79, 67,
                                                        58,   51,  46,  1000, 0,  0};
inline constexpr double kBenfordTrialLimit = 982.0;
inline constexpr double kBenfordBinDecay = 0.99;

inline constexpr int kSnoumHistorySize = 100;
inline constexpr int32 kSnoumMinDepth = 3;
inline constexpr int32 kSnoumMaxDepth = 98;

inline constexpr double kSkawVorbulDecay = 0.9999999999;

// The whole numbers from 1 up to this (every candidate of a grid of up to 24 bits) have
// their leading digit from integer division: for each of them it is the digit the loop
// of tenths below reads, which the test checks one by one, at a fraction of the cost of
// the loop's divisions.
inline constexpr double kWholeDigitLimit = 16777216.0; // 2^24

inline bool takesWholeLeadingDigit(double v)
{
    return v >= 1.0 && v <= kWholeDigitLimit && static_cast<double>(static_cast<uint32>(v)) == v;
}

inline int wholeLeadingDigit(double v)
{
    // Below 2^24 three truncating divisions, each taken or not, leave one digit; chosen
    // rather than looped, they follow no jump that the magnitude of the signal steers.
    uint32 n = static_cast<uint32>(v);
    n = n >= 10000u ? n / 10000u : n;
    n = n >= 100u ? n / 100u : n;
    n = n >= 10u ? n / 10u : n;
    return static_cast<int>(n);
}

// The leading decimal digit of v by tenths, 1 to 9; 0 when v has none (zero, negative,
// or not finite: an infinite value would never leave the division loop).
inline int leadingDigitByTenths(double v)
{
    if (!std::isfinite(v)) return 0;
    double t = v;
    while (t >= 1.0) t /= 10.0;
    while (t < 1.0 && t > 1e-7) t *= 10.0;
    if (!(t >= 1.0)) return 0;
    return static_cast<int>(std::floor(t));
}

// The same digit, a whole number's from integer division.
inline int leadingDigit(double v)
{
    return takesWholeLeadingDigit(v) ? wholeLeadingDigit(v) : leadingDigitByTenths(v);
}

// The grid's steps per rate: (int)(overallScale x 17) limited to 3..98.
inline int32 snoumDepthFor(double overallScale)
{
    const double scaled = overallScale * 17.0;
    if (!(scaled >= static_cast<double>(kSnoumMinDepth))) return kSnoumMinDepth;
    if (scaled >= static_cast<double>(kSnoumMaxDepth)) return kSnoumMaxDepth;
    return static_cast<int32>(scaled);
}

// Where the two candidates of a leading-digit choice have the same digit, both trials
// raise the same count and sum the same counts: the scores tie, and the tie takes the
// upper candidate. This does to that count what the two trials do (raising it, testing it
// against the limit, lowering it) without their sums, and says so. It declines, leaving
// everything as it was, where raising the count a second time would not give the first
// raise's value (a count that is not a number, or of 2^53 and more), so that the trials
// run in full. A digit outside 1 to 9 scores 0 in both trials and touches no count.
inline bool tiedTrialsOfOneDigit(int digit, double* counts, bool& overLimit)
{
    if (digit < 1 || digit > 9) return true;
    const double raised = counts[digit] + 1.0;
    const double lowered = raised - 1.0;
    const double raisedAgain = lowered + 1.0;
    if (!(raisedAgain == raised)) return false;
    if (raised > kBenfordTrialLimit) overLimit = true;
    counts[digit] = raisedAgain - 1.0;
    return true;
}

// The digit benfordReduce reads from a candidate: its leading digit, or 10 for none.
inline int benfordCandidateDigit(double candidate)
{
    const int digit = leadingDigit(candidate);
    return digit < 1 || digit > 9 ? 10 : digit;
}

// The run of candidates that share the leading digit of the last one whose digit was
// worked out: whole numbers from `from` up to below `below`, all within the range whose
// digit comes from integer division (which every way of reading digits reads alike), or
// every whole number below 1 (none of them has a digit). Successive samples mostly stay
// in one run, so a candidate found in it takes the run's digit without the digit being
// worked out again. Empty until a digit is worked out.
struct DigitRun
{
    double from = 1.0;
    double below = 1.0;
    int digit = 10;

    bool holds(double lower, double upper) const { return lower >= from && upper < below; }

    // The run of the whole number c, whose digit (10 for none) is `digitOfC`.
    void reset(double c, int digitOfC)
    {
        digit = digitOfC;
        if (c < 1.0)
        {
            from = -std::numeric_limits<double>::infinity();
            below = 1.0;
        }
        else if (takesWholeLeadingDigit(c))
        {
            double power = 1.0;
            while (power * 10.0 <= c) power *= 10.0;
            from = static_cast<double>(digitOfC) * power;
            below = std::min(static_cast<double>(digitOfC + 1) * power, kWholeDigitLimit + 1.0);
        }
        else
            from = below = 1.0;
    }
};

namespace reducers
{
// benfordReduce once the digits of floor(x) and ceil(x) are known.
inline double benfordReduceWithDigits(double x0, double x, int digitA, int digitB, double* bins,
                                      double& noiseShaping)
{
    static constexpr double kReference[10] = {0, 301, 176, 125, 97, 79, 67, 58, 51, 46};
    bool cut = false;

    auto trial = [&](int digit)
    {
        if (digit == 10) return 0.0;
        bins[digit] += 1.0;
        if (bins[digit] > kBenfordTrialLimit) cut = true;
        double total = 0.0;
        for (int d = 1; d <= 9; ++d) total += kReference[d] - bins[d];
        bins[digit] -= 1.0;
        return total;
    };

    bool lowerWins = false;
    if (!(digitA == digitB && tiedTrialsOfOneDigit(digitB, bins, cut)))
    {
        const double totalA = trial(digitA);
        const double totalB = trial(digitB);
        lowerWins = totalA < totalB;
    }
    double q = 0.0;
    if (lowerWins)
    {
        bins[digitA] += 1.0;
        q = std::floor(x);
    }
    else
    {
        bins[digitB] += 1.0;
        q = std::floor(x + 1.0);
    }
    if (cut)
        for (int d = 1; d <= 10; ++d) bins[d] *= kBenfordBinDecay;
    noiseShaping += q - x0;
    const double limit = std::fabs(x);
    if (noiseShaping > limit) noiseShaping = limit;
    if (noiseShaping < -limit) noiseShaping = -limit;
    return q;
}
} // namespace reducers

// Chooses between floor(x) and ceil(x) by which keeps the counts of leading digits
// nearer to Benford's law, with the error fed back and clamped to |x|.
inline double benfordReduce(double x0, double* bins, double& noiseShaping)
{
    // A non-finite sample would poison the error for good; it gives silence instead
    // and leaves the state alone.
    if (!std::isfinite(x0)) return 0.0;
    const double x = x0 - noiseShaping;
    // The ceiling from the floor: a whole x is its own, any other lies one above its floor
    // (a zero ceiling may take the other sign, which has no digit either way).
    const double lower = std::floor(x);
    const double upper = lower == x ? lower : lower + 1.0;
    return reducers::benfordReduceWithDigits(x0, x, benfordCandidateDigit(lower),
                                             benfordCandidateDigit(upper), bins, noiseShaping);
}

// The same, with the candidates' digits taken from the run they share where they do.
inline double benfordReduce(double x0, double* bins, double& noiseShaping, DigitRun& run)
{
    if (!std::isfinite(x0)) return 0.0;
    const double x = x0 - noiseShaping;
    const double lower = std::floor(x);
    const double upper = std::ceil(x);
    if (run.holds(lower, upper)) [[likely]]
        return reducers::benfordReduceWithDigits(x0, x, run.digit, run.digit, bins, noiseShaping);
    const int digitA = benfordCandidateDigit(lower);
    const int digitB = benfordCandidateDigit(upper);
    run.reset(upper, digitB);
    return reducers::benfordReduceWithDigits(x0, x, digitA, digitB, bins, noiseShaping);
}

// Chooses the candidate whose step from the previous output lies closest to the mean
// step of the last `depth` outputs. History is float or double; the arithmetic
// follows its precision, the distances are compared as floats.
// The sum of the last `depth` steps of a level history (newest first), term by term in
// float, so that large levels round the same way every time.
template <typename History> float levelSlope(const History* history, int32 depth)
{
    float sum = 0.0f;
    for (int32 k = 0; k < depth; ++k) sum = static_cast<float>(sum + (history[k + 1] - history[k]));
    return sum;
}

// Whether every level of history[0] to history[count - 1] is a whole number below 2^23
// in magnitude, four at a time: each one's magnitude is tested, and its truncation to a
// whole number, widened back, compared with it.
inline bool wholeLevelsBelow2To23(const float* history, int32 count)
{
    const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 bound = _mm_set1_ps(8388608.0f);
    __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
    int32 k = 0;
    for (; k + 4 <= count; k += 4)
    {
        const __m128 h = _mm_loadu_ps(history + k);
        const __m128 whole = _mm_cmpeq_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(h)), h);
        all = _mm_and_ps(all, _mm_and_ps(whole, _mm_cmplt_ps(_mm_and_ps(h, noSign), bound)));
    }
    bool ok = _mm_movemask_ps(all) == 0xf;
    for (; k < count; ++k)
    {
        const float h = history[k];
        ok = ok && std::fabs(h) < 8388608.0f && static_cast<float>(static_cast<int32>(h)) == h;
    }
    return ok;
}

// levelSlope of a single-precision history. Where every level it reads is a whole number
// below 2^23 in magnitude (any level of a sample within some 2^23 steps of the grid),
// each difference and each partial sum is a whole number below 2^24, which a float holds
// exactly: every term adds without rounding, and the sum is the first level's distance
// from the last, history[depth] - history[0], one exact subtraction (a zero +0 either
// way). It no longer waits for depth additions one after the other.
inline float levelSlopeOfLevels(const float* history, int32 depth)
{
    if (wholeLevelsBelow2To23(history, depth + 1)) [[likely]]
        return history[depth] - history[0];
    return levelSlope(history, depth);
}
inline float levelSlopeOfLevels(const double* history, int32 depth)
{
    return levelSlope(history, depth);
}

// Moves the history one place older and puts the chosen level in front.
template <typename History> void pushLevel(History* history, int32 depth, int32 level)
{
    for (int32 k = depth; k >= 0; --k) history[k + 1] = history[k];
    history[0] = static_cast<History>(level);
}

// A single-precision level history (newest first, as pushLevel keeps it) held for one
// block in a longer run of cells: a new level is written in front of the newest instead
// of every level moving one place older, and the window's levels are moved back to the
// far end only when the front reaches the start. Beside them it keeps how many of the
// newest levels in a row are whole numbers below 2^23, the test levelSlopeOfLevels makes
// of history[0] to history[depth], so the slope needs no pass over the window: a pushed
// level, a whole number from an int32, passes it where its magnitude is below 2^23. The
// levels go back to the history, in its own places, when the block ends.
class LevelWindow
{
public:
    LevelWindow(float* history, int32 depth) : home(history), levelDepth(depth)
    {
        front = kCells - windowLength();
        for (int32 k = 0; k < windowLength(); ++k) cells[front + k] = home[k];
        while (wholeLevels <= levelDepth && isWholeBelow2To23(cells[front + wholeLevels])) ++wholeLevels;
        newestLevel = home[0];
    }
    ~LevelWindow()
    {
        for (int32 k = 0; k < windowLength(); ++k) home[k] = cells[front + k];
    }
    LevelWindow(const LevelWindow&) = delete;
    LevelWindow& operator=(const LevelWindow&) = delete;

    int32 depth() const { return levelDepth; }

    // history[0], the level chosen last.
    float newest() const { return newestLevel; }

    // levelSlopeOfLevels(history, depth).
    float slope() const
    {
        if (wholeLevels > levelDepth) [[likely]]
            return cells[front + levelDepth] - newestLevel;
        return levelSlope(cells + front, levelDepth);
    }

    // pushLevel(history, depth, level).
    void push(int32 level)
    {
        if (front == 0)
        {
            for (int32 k = windowLength() - 1; k >= 0; --k) cells[kCells - windowLength() + k] = cells[k];
            front = kCells - windowLength();
        }
        --front;
        newestLevel = static_cast<float>(level);
        cells[front] = newestLevel;
        const bool whole = level > -8388608 && level < 8388608;
        wholeLevels = whole ? std::min(wholeLevels + 1, levelDepth + 1) : 0;
    }

private:
    static constexpr int32 kCells = 4 * kSnoumHistorySize;

    // history[0] to history[depth + 1]: the levels a push reads or writes.
    int32 windowLength() const { return levelDepth + 2; }

    static bool isWholeBelow2To23(float h)
    {
        return std::fabs(h) < 8388608.0f && static_cast<float>(static_cast<int32>(h)) == h;
    }

    float* home;
    int32 levelDepth;
    int32 front = 0;
    int32 wholeLevels = 0;
    // cells[front], kept apart so that the next sample need not read it back.
    float newestLevel = 0.0f;
    float cells[kCells];
};

inline int32 clampedSnoumDepth(int32 depth)
{
    if (depth < kSnoumMinDepth) return kSnoumMinDepth;
    if (depth > kSnoumMaxDepth) return kSnoumMaxDepth;
    return depth;
}

template <typename History> double snoumReduce(double x, History* history, int32 depth)
{
    depth = clampedSnoumDepth(depth);
    const int32 qA = floorToInt(x);
    const int32 qB = floorToInt(x + 1.0);
    const float sum = levelSlopeOfLevels(history, depth);
    const float meanStep = sum / static_cast<float>(depth);
    const float eA = static_cast<float>(std::fabs((history[0] - static_cast<History>(qA)) - meanStep));
    const float eB = static_cast<float>(std::fabs((history[0] - static_cast<History>(qB)) - meanStep));
    const int32 q = eB > eA ? qA : qB;
    pushLevel(history, depth, q);
    return static_cast<double>(q);
}

// snoumReduce(x, history, depth) on a history held in a window of that depth (one from
// snoumDepthFor, which the clamp leaves as it is).
inline double snoumReduce(double x, LevelWindow& levels)
{
    const int32 depth = levels.depth();
    const int32 qA = floorToInt(x);
    const int32 qB = floorToInt(x + 1.0);
    const float sum = levels.slope();
    const float meanStep = sum / static_cast<float>(depth);
    const float eA = std::fabs((levels.newest() - static_cast<float>(qA)) - meanStep);
    const float eB = std::fabs((levels.newest() - static_cast<float>(qB)) - meanStep);
    const int32 q = eB > eA ? qA : qB;
    levels.push(q);
    return static_cast<double>(q);
}

// One channel's error feedback of the shaper in front of the Snoum reducer.
struct SkawVorbulChannel
{
    double shapeEven = 0.0;
    double shapeOdd = 0.0;
    double shapeError = 0.0;
};

namespace reducers
{
inline double skawVorbulChannel(double x, SkawVorbulChannel& c, bool flip, double* history, int32 depth)
{
    if (!std::isfinite(x)) return 0.0;
    const double e = c.shapeError;
    const double ev = c.shapeEven * kSkawVorbulDecay;
    const double od = c.shapeOdd * kSkawVorbulDecay;
    if (flip)
    {
        c.shapeEven = e + ev;
        c.shapeOdd = od - e;
        x = c.shapeEven + x;
    }
    else
    {
        c.shapeEven = ev - e;
        c.shapeOdd = e + od;
        x = c.shapeOdd + x;
    }
    const double q = snoumReduce(x, history, depth);
    // Beyond the whole numbers the reducer can hold, the difference is no error to
    // feed back: it would never decay out of the accumulators.
    c.shapeError = std::fabs(x) < 2147483647.0 ? (std::floor(x) - q) * kSkawVorbulDecay : 0.0;
    return q;
}
} // namespace reducers

// Shapes and reduces one frame, left channel first; the two accumulators take turns
// from frame to frame.
inline void skawVorbulShape(double& left, double& right, SkawVorbulChannel& channelL,
                            SkawVorbulChannel& channelR, bool& shapeFlip, double* historyL, double* historyR,
                            int32 depth)
{
    left = reducers::skawVorbulChannel(left, channelL, shapeFlip, historyL, depth);
    right = reducers::skawVorbulChannel(right, channelR, shapeFlip, historyR, depth);
    shapeFlip = !shapeFlip;
}
} // namespace taviromnivar
