/*
 * Tests the routines that reduce samples to whole numbers: leadingDigit and benfordReduce,
 * snoumReduce with its depth, and skawVorbulShape, which feeds its result through such a
 * reduction. The reducers carry state from sample to sample (digit counts, an error, a history of
 * outputs), so the order of calls within a test is part of what it checks. Small cases are worked
 * out by hand, and benfordReduce is also run against a longer reference form over thousands of
 * samples.
 */
#include "host/effects/shared/WordLengthReducers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar
{
namespace
{
// Bundles the state benfordReduce needs between samples, so that each instance is an independent
// stream. The counts are copied because the reducer changes them; each new instance therefore
// starts from the same fresh bins.
struct Benford
{
    double bins[kDigitBinCount];
    double error = 0.0;
    Benford() { std::copy(std::begin(kBenfordBins), std::end(kBenfordBins), bins); }
    double operator()(double x) { return benfordReduce(x, bins, error); }
};
} // namespace

TEST(LeadingDigit, OfWholeNumbersAndOthers)
{
    struct Case
    {
        double v;
        int digit;
    };
    // A result of 0 means that there is no leading digit: zero, negative, non-finite and very
    // small values such as 1e-8 give it. Fractions do have one (0.5 gives 5), and so do values far
    // beyond the integer types (1e300 gives 1).
    const Case cases[] = {{1.0, 1},
                          {9.0, 9},
                          {10.0, 1},
                          {12345.0, 1},
                          {8388608.0, 8},
                          {0.0, 0},
                          {-5.0, 0},
                          {0.5, 5},
                          {1e-8, 0},
                          {1e300, 1},
                          {std::numeric_limits<double>::infinity(), 0},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(leadingDigit(c.v), c.digit) << c.v;
}

TEST(BenfordReduce, SilenceGivesOneStepEverySample)
{
    Benford b;
    // Zero has no leading digit, so both candidates total 0 and the tie takes floor(0 + 1) = 1.
    // The resulting error of 1 is then cut to |x| = 0, which puts each sample back at the same
    // start.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b(0.0), 1.0) << i;
    EXPECT_EQ(b.error, 0.0); // held inside |x| = 0
}

TEST(BenfordReduce, TwoPointFiveFromFreshBins)
{
    Benford b;
    // Raising digit 2 or digit 3 leaves the same total, -1, so the tie goes to the ceiling. Only
    // bin 3 keeps its raise (125 to 126), and the error becomes 3 - 2.5 = 0.5.
    EXPECT_EQ(b(2.5), 3.0);
    EXPECT_EQ(b.bins[3], 126.0);
    EXPECT_EQ(b.bins[2], 176.0);
    EXPECT_EQ(b.error, 0.5);
}

TEST(BenfordReduce, ConstantInputsSettle)
{
    struct Case
    {
        double x;
        std::vector<double> outputs;
    };
    // For 5.0 the first step returns 6 and leaves an error of 1; from then on x = 4 gives 5 and
    // the error stays. For -2.5 the error moves 0.5, 1.0, 0.5, 1.0, so x is -2.5, -3, -3.5, -3 and
    // floor(x + 1) gives the listed outputs.
    const Case cases[] = {
        {5.0, {6.0, 5.0, 5.0, 5.0, 5.0}},
        {-2.5, {-2.0, -2.0, -3.0, -2.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        Benford b;
        for (std::size_t i = 0; i < c.outputs.size(); ++i) EXPECT_EQ(b(c.x), c.outputs[i]) << i;
    }
    Benford negative;
    for (int i = 0; i < 4; ++i) negative(-2.5);
    EXPECT_EQ(negative.bins[10], 1004.0); // a value without a leading digit counts in bin 10
}

TEST(BenfordReduce, ABinPastTheTrialLimitScalesAllBinsOnce)
{
    Benford b;
    // One raise from here, to 983, passes the trial limit. Floor and ceiling of 5.0 share digit 5,
    // so both trials pass it, yet the bins are scaled a single time.
    b.bins[5] = 982.0;
    EXPECT_EQ(b(5.0), 6.0);
    // The count goes to the digit of ceil(x), 5, though floor(x + 1) = 6 is returned.
    EXPECT_DOUBLE_EQ(b.bins[5], 983.0 * 0.99);
    EXPECT_DOUBLE_EQ(b.bins[6], 67.0 * 0.99);
    EXPECT_DOUBLE_EQ(b.bins[1], 301.0 * 0.99);
    EXPECT_DOUBLE_EQ(b.bins[10], 1000.0 * 0.99);
    // Bin 0 takes no part in counting or scaling, unlike bin 10, which shrinks with the digits.
    EXPECT_EQ(b.bins[0], 1000.0);
}

TEST(BenfordReduce, NonFiniteInputGivesSilenceAndKeepsTheState)
{
    Benford b;
    // Leaves an error of 0.5 behind, so that a reset of the state would show as well as a spoiled
    // one.
    b(2.5);
    const double errorBefore = b.error;
    EXPECT_EQ(b(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(b(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(b.error, errorBefore);
    EXPECT_EQ(b(5.0), 5.0); // 5.0 - 0.5: both candidates tie, ceil wins
}

namespace
{
// The reducer as first written: both trials run in full, each raising its digit's count,
// summing, and restoring it.
double benfordTrialByTrial(double x0, double* bins, double& noiseShaping)
{
    // Has to come before any state is touched: with an infinite x0 the later q - x0 would be NaN,
    // and that error would spoil the samples that follow.
    if (!std::isfinite(x0)) return 0.0;
    static constexpr double kReference[10] = {0, 301, 176, 125, 97, 79, 67, 58, 51, 46};
    const double x = x0 - noiseShaping;
    bool cut = false;
    // Captures cut by reference, so a candidate that passes the limit causes the scaling even when
    // the other one is chosen. A candidate without a digit is sent to bin 10, totals 0 and leaves
    // the counts alone.
    auto trial = [&](double candidate, int& digit)
    {
        digit = leadingDigit(candidate);
        if (digit < 1 || digit > 9)
        {
            digit = 10;
            return 0.0;
        }
        bins[digit] += 1.0;
        if (bins[digit] > kBenfordTrialLimit) cut = true;
        double total = 0.0;
        for (int d = 1; d <= 9; ++d) total += kReference[d] - bins[d];
        bins[digit] -= 1.0;
        return total;
    };
    int digitA = 10;
    int digitB = 10;
    const double totalA = trial(std::floor(x), digitA);
    const double totalB = trial(std::ceil(x), digitB);
    double q = 0.0;
    // Two candidates that both have a digit lower the same sum by one, so with whole-number counts
    // they tie and the upper one wins. The floor can win for x between 0 and 1: it totals 0, which
    // is less than the total of digit 1 once scaling has shrunk the counts.
    if (totalA < totalB)
    {
        bins[digitA] += 1.0;
        q = std::floor(x);
    }
    else
    {
        bins[digitB] += 1.0;
        // Equals the ceiling for a fractional x, but lies one above it for a whole x: 5.0 gives 6.
        q = std::floor(x + 1.0);
    }
    if (cut)
        for (int d = 1; d <= 10; ++d) bins[d] *= kBenfordBinDecay;
    noiseShaping += q - x0;
    // The bound is the size of x after the error was subtracted, not of the input x0.
    const double limit = std::fabs(x);
    if (noiseShaping > limit) noiseShaping = limit;
    if (noiseShaping < -limit) noiseShaping = -limit;
    return q;
}
} // namespace

// Samples around digit boundaries, whole and fractional, below 1, negative, beyond the
// whole-number digits, with counts near the trial limit: every output, count and error
// as the reducer that runs both trials in full gives them.
TEST(BenfordReduce, MatchesTheTrialByTrialFormToTheBit)
{
    struct Case
    {
        double centre;
        double swing;
        double startCount; // every count 1 to 9 starts here; 0 keeps the fresh counts
    };
    const Case cases[] = {{9.5, 0.7, 0.0},       {99.6, 1.3, 0.0},       {1000.0, 0.5, 0.0},
                          {999999.5, 2.0, 0.0},  {0.3, 0.6, 0.0},        {-3.5, 5.0, 0.0},
                          {4194304.0, 4e6, 0.0}, {16777215.5, 3.0, 0.0}, {3e9, 1e9, 0.0},
                          {19.99, 0.02, 981.5},  {5.0, 0.0, 981.9},      {1.5e-9, 1e-9, 0.0}};
    for (const Case& c : cases)
    {
        Benford fast;
        Benford full;
        if (c.startCount > 0.0)
            for (int d = 1; d <= 9; ++d) fast.bins[d] = full.bins[d] = c.startCount;
        for (int i = 0; i < 4000; ++i)
        {
            // Starts at the centre, as sin(0) is 0. The slow cosine varies the reach of the swing,
            // so values near the centre and near its ends both occur.
            const double x = c.centre + c.swing * std::sin(0.37 * i) * std::cos(0.011 * i);
            const double expected = benfordTrialByTrial(x, full.bins, full.error);
            // Stops at the first difference: both sides carry state, so one deviation would bring
            // a long tail of others.
            ASSERT_EQ(fast(x), expected) << c.centre << " " << i;
            ASSERT_EQ(fast.error, full.error) << c.centre << " " << i;
            for (int d = 0; d < kDigitBinCount; ++d)
                ASSERT_EQ(fast.bins[d], full.bins[d]) << c.centre << " " << d;
        }
    }
}

template <typename H> class SnoumReduce : public ::testing::Test
{
};
using HistoryTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(SnoumReduce, HistoryTypes);

TYPED_TEST(SnoumReduce, ZeroHistoryKeepsTheFloor)
{
    TypeParam history[kSnoumHistorySize] = {};
    EXPECT_EQ(snoumReduce(0.4, history, 17), 0.0);
    EXPECT_EQ(snoumReduce(0.0, history, 17), 0.0);
}

TYPED_TEST(SnoumReduce, FollowsTheMeanStep)
{
    TypeParam history[kSnoumHistorySize] = {};
    // Newest first, each value is one above the one before it in time, so the mean step is 1. Of
    // the candidates 10 and 11 for 10.4, the second continues that step.
    for (int k = 0; k < kSnoumHistorySize; ++k) history[k] = static_cast<TypeParam>(10 - k);
    EXPECT_EQ(snoumReduce(10.4, history, 17), 11.0);
    // The history moved on by one, newest first, up to one past the depth.
    EXPECT_EQ(history[0], 11);
    EXPECT_EQ(history[1], 10);
    EXPECT_EQ(history[18], -7);
    EXPECT_EQ(history[19], -9); // beyond the depth: untouched
}

TYPED_TEST(SnoumReduce, OutOfRangeValuesStayDefined)
{
    TypeParam history[kSnoumHistorySize] = {};
    // Results are held to the ends of the 32-bit signed range, and NaN becomes 0.
    EXPECT_EQ(snoumReduce(1e12, history, 98), 2147483647.0);
    EXPECT_EQ(snoumReduce(-1e12, history, 98), -2147483648.0);
    EXPECT_EQ(snoumReduce(std::numeric_limits<double>::quiet_NaN(), history, 98), 0.0);
    EXPECT_EQ(snoumReduce(2.0, history, 1000),
              std::floor(snoumReduce(2.0, history, 98))); // depth held in range
}

TEST(SnoumDepth, FollowsTheRate)
{
    struct Case
    {
        double rate;
        int32 depth;
    };
    // The depths fit 17 times the rate over 44100, cut to a whole number and held within 3 to 98:
    // 48000 gives 18.5 and so 18, while 400000 would give 154 and is held at 98.
    const Case cases[] = {{44100.0, 17}, {48000.0, 18},  {192000.0, 74}, {7000.0, 3},
                          {7783.0, 3},   {254224.0, 98}, {400000.0, 98}, {0.0, 3}};
    for (const Case& c : cases) EXPECT_EQ(snoumDepthFor(c.rate * 2.2675736961451248e-05), c.depth) << c.rate;
}

TEST(SkawVorbulShape, AlternatesItsAccumulators)
{
    SkawVorbulChannel left;
    SkawVorbulChannel right;
    // One flag serves both channels and toggles once per frame, so two frames bring it back to
    // true.
    bool flip = true;
    double historyL[kSnoumHistorySize] = {};
    double historyR[kSnoumHistorySize] = {};

    // First frame: nothing to feed back, the sample passes to the reducer unchanged.
    double l = -0.5;
    double r = 0.7;
    skawVorbulShape(l, r, left, right, flip, historyL, historyR, 17);
    EXPECT_EQ(l, 0.0); // floor(x + 1) chosen
    EXPECT_EQ(r, 0.0); // floor(x) chosen
    EXPECT_EQ(left.shapeError, -0.9999999999);
    EXPECT_EQ(right.shapeError, 0.0);
    EXPECT_FALSE(flip);

    // Second frame: the odd accumulator carries the error into the sample.
    l = 0.3;
    // Both samples are set anew because the call replaced them with its results.
    r = 0.3;
    skawVorbulShape(l, r, left, right, flip, historyL, historyR, 17);
    EXPECT_EQ(left.shapeEven, 0.9999999999);
    EXPECT_EQ(left.shapeOdd, -0.9999999999);
    EXPECT_EQ(l, 0.0); // -0.6999999999 reduced with a flat history: floor(x + 1)
    EXPECT_EQ(left.shapeError, -0.9999999999);
    EXPECT_TRUE(flip);
}
} // namespace taviromnivar
