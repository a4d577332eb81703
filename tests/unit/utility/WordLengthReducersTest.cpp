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
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b(0.0), 1.0) << i;
    EXPECT_EQ(b.error, 0.0); // held inside |x| = 0
}

TEST(BenfordReduce, TwoPointFiveFromFreshBins)
{
    Benford b;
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
    b.bins[5] = 982.0;
    EXPECT_EQ(b(5.0), 6.0);
    // The count goes to the digit of ceil(x), 5, though floor(x + 1) = 6 is returned.
    EXPECT_DOUBLE_EQ(b.bins[5], 983.0 * 0.99);
    EXPECT_DOUBLE_EQ(b.bins[6], 67.0 * 0.99);
    EXPECT_DOUBLE_EQ(b.bins[1], 301.0 * 0.99);
    EXPECT_DOUBLE_EQ(b.bins[10], 1000.0 * 0.99);
    EXPECT_EQ(b.bins[0], 1000.0);
}

TEST(BenfordReduce, NonFiniteInputGivesSilenceAndKeepsTheState)
{
    Benford b;
    b(2.5);
    const double errorBefore = b.error;
    EXPECT_EQ(b(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(b(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(b.error, errorBefore);
    EXPECT_EQ(b(5.0), 5.0); // 5.0 - 0.5: both candidates tie, ceil wins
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
    const Case cases[] = {{44100.0, 17}, {48000.0, 18},  {192000.0, 74}, {7000.0, 3},
                          {7783.0, 3},   {254224.0, 98}, {400000.0, 98}, {0.0, 3}};
    for (const Case& c : cases) EXPECT_EQ(snoumDepthFor(c.rate * 2.2675736961451248e-05), c.depth) << c.rate;
}

TEST(SkawVorbulShape, AlternatesItsAccumulators)
{
    SkawVorbulChannel left;
    SkawVorbulChannel right;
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
    r = 0.3;
    skawVorbulShape(l, r, left, right, flip, historyL, historyR, 17);
    EXPECT_EQ(left.shapeEven, 0.9999999999);
    EXPECT_EQ(left.shapeOdd, -0.9999999999);
    EXPECT_EQ(l, 0.0); // -0.6999999999 reduced with a flat history: floor(x + 1)
    EXPECT_EQ(left.shapeError, -0.9999999999);
    EXPECT_TRUE(flip);
}
} // namespace taviromnivar
