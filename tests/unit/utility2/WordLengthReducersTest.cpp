#include "host/effects/shared/WordLengthReducers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar
{
namespace
{
// These cases were first written against separate-state signatures; the shaper keeps
// its three accumulators in one struct per channel.
constexpr const double (&kInitialDigitBins)[kDigitBinCount] = kBenfordBins;

int32 snoumDepth(double overallScale)
{
    return snoumDepthFor(overallScale);
}

double skawVorbulShapeChannel(double x, double& even, double& odd, double& error, bool flip, double* history,
                              int32 depth)
{
    SkawVorbulChannel channel{even, odd, error};
    const double q = reducers::skawVorbulChannel(x, channel, flip, history, depth);
    even = channel.shapeEven;
    odd = channel.shapeOdd;
    error = channel.shapeError;
    return q;
}

void skawVorbulShape(double& xL, double& xR, double& evenL, double& oddL, double& errorL, double& evenR,
                     double& oddR, double& errorR, bool& flip, double* historyL, double* historyR,
                     int32 depth)
{
    SkawVorbulChannel left{evenL, oddL, errorL}, right{evenR, oddR, errorR};
    taviromnivar::skawVorbulShape(xL, xR, left, right, flip, historyL, historyR, depth);
    evenL = left.shapeEven;
    oddL = left.shapeOdd;
    errorL = left.shapeError;
    evenR = right.shapeEven;
    oddR = right.shapeOdd;
    errorR = right.shapeError;
}

struct BenfordChannel
{
    double bins[kDigitBinCount];
    double error = 0.0;
    BenfordChannel() { std::copy(std::begin(kInitialDigitBins), std::end(kInitialDigitBins), bins); }
    double reduce(double x) { return benfordReduce(x, bins, error); }
};

struct DigitCase
{
    double value;
    int digit;
};

TEST(WordLengthReducers, LeadingDigit)
{
    const DigitCase cases[] = {{1.0, 1},      {9.0, 9},       {10.0, 1}, {47.0, 4},
                               {123456.0, 1}, {8388607.0, 8}, {0.5, 5}};
    for (const DigitCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(leadingDigit(c.value), c.digit);
    }
    // Zero and negative values have no digit from 1 to 9.
    for (double v : {0.0, -3.0, -0.5})
    {
        const int d = leadingDigit(v);
        EXPECT_TRUE(d < 1 || d > 9) << v;
    }
    // Non-finite values end at once with no digit.
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
    {
        const int d = leadingDigit(v);
        EXPECT_TRUE(d < 1 || d > 9);
    }
}

struct SequenceCase
{
    const char* what;
    double input;
    std::vector<double> outputs;
};

TEST(WordLengthReducers, BenfordSequencesFromFreshBins)
{
    const SequenceCase cases[] = {
        {"silence takes one step up on every sample", 0.0, {1.0, 1.0, 1.0, 1.0}},
        {"a whole number settles one below its first choice", 5.0, {6.0, 5.0, 5.0, 5.0, 5.0}},
        {"negative values take floor(x + 1) and carry their error", -2.5, {-2.0, -2.0, -3.0, -2.0}},
    };
    for (const SequenceCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        BenfordChannel channel;
        for (double expected : c.outputs) EXPECT_EQ(channel.reduce(c.input), expected);
    }
}

TEST(WordLengthReducers, BenfordTieGoesUpAndCountsTheDigit)
{
    BenfordChannel channel;
    EXPECT_EQ(channel.reduce(2.5), 3.0);
    EXPECT_EQ(channel.bins[3], 126.0);
    EXPECT_EQ(channel.bins[2], 176.0);
    EXPECT_EQ(channel.error, 0.5);

    BenfordChannel negative;
    negative.reduce(-2.5);
    EXPECT_EQ(negative.bins[10], 1001.0);
}

TEST(WordLengthReducers, BenfordWeighsADigitAgainstNoDigit)
{
    // Two candidates with digits score alike; a candidate without one scores 0. With
    // the bins at their reference sum the digit scores -1 and the step up wins ...
    BenfordChannel fresh;
    EXPECT_EQ(fresh.reduce(0.5), 1.0);
    EXPECT_EQ(fresh.bins[1], 302.0);
    // ... once the bins have shrunk below it, the digit scores above 0 and 0 wins.
    BenfordChannel shrunk;
    for (int d = 1; d <= 10; ++d) shrunk.bins[d] *= 0.99;
    EXPECT_EQ(shrunk.reduce(0.5), 0.0);
    EXPECT_DOUBLE_EQ(shrunk.bins[10], 1000.0 * 0.99 + 1.0);
}

TEST(WordLengthReducers, BenfordBinPastTheTrialLimitScalesTheBins)
{
    BenfordChannel channel;
    channel.bins[3] = 982.0;
    channel.reduce(2.5); // the trial of 3 reaches 983
    // Digit 3 is counted (983), then bins 1 to 10 are scaled once.
    EXPECT_DOUBLE_EQ(channel.bins[3], 983.0 * 0.99);
    EXPECT_DOUBLE_EQ(channel.bins[1], 301.0 * 0.99);
    EXPECT_DOUBLE_EQ(channel.bins[10], 1000.0 * 0.99);
    EXPECT_EQ(channel.bins[0], 1000.0);
}

TEST(WordLengthReducers, BenfordErrorIsClampedToTheValue)
{
    BenfordChannel channel;
    channel.error = 10.0;
    // x = 3 - 10 = -7: chooses -6, and the error 10 + (-6 - 3) = 1 is within |x|.
    EXPECT_EQ(channel.reduce(3.0), -6.0);
    EXPECT_EQ(channel.error, 1.0);
    channel.error = 0.0;
    channel.reduce(0.25); // error 0.75 is clamped to |x| = 0.25
    EXPECT_EQ(channel.error, 0.25);
}

TEST(WordLengthReducers, BenfordRecoversFromNonFiniteSamples)
{
    BenfordChannel channel;
    channel.reduce(std::numeric_limits<double>::infinity());
    channel.reduce(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isfinite(channel.error));
    BenfordChannel fresh;
    EXPECT_EQ(channel.reduce(5.0), fresh.reduce(5.0));
}

TEST(WordLengthReducers, SnoumDepthFollowsTheRate)
{
    const struct
    {
        double rate;
        int32 depth;
    } cases[] = {{44100.0, 17},  {48000.0, 18}, {192000.0, 74}, {7700.0, 3},
                 {254224.0, 98}, {1e6, 98},     {0.0, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(snoumDepth(c.rate * 2.2675736961451248e-05), c.depth);
    }
}

template <typename H> class SnoumReducer : public ::testing::Test
{
};
using HistoryTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(SnoumReducer, HistoryTypes);

TYPED_TEST(SnoumReducer, ChoosesTheStepClosestToTheMeanStep)
{
    TypeParam history[kSnoumHistorySize] = {};
    EXPECT_EQ(snoumReduce(0.4, history, 17), 0.0);
    EXPECT_EQ(snoumReduce(0.0, history, 17), 0.0);
    EXPECT_EQ(history[0], 0);

    // A history rising by one per sample: the next whole step up wins.
    TypeParam rising[kSnoumHistorySize] = {};
    for (int k = 0; k < kSnoumHistorySize; ++k) rising[k] = static_cast<TypeParam>(10 - k);
    EXPECT_EQ(snoumReduce(10.4, rising, 17), 11.0);
    EXPECT_EQ(rising[0], 11);
    EXPECT_EQ(rising[1], 10);
    EXPECT_EQ(rising[18], -7); // shifted from entry 17
}

TYPED_TEST(SnoumReducer, TieGoesUp)
{
    // Depth 3 over h = 0, -1, -1, -1.5: mean step term -0.5, so 0 and 1 are equally far.
    TypeParam history[kSnoumHistorySize] = {};
    history[1] = -1;
    history[2] = -1;
    history[3] = static_cast<TypeParam>(-1.5);
    EXPECT_EQ(snoumReduce(0.2, history, 3), 1.0);
    // Over h = 0, -1, -1, -1 the mean term is -1/3 and 0 is closer.
    TypeParam deeper[kSnoumHistorySize] = {};
    deeper[1] = -1;
    deeper[2] = -1;
    deeper[3] = -1;
    EXPECT_EQ(snoumReduce(0.2, deeper, 3), 0.0);
}

TYPED_TEST(SnoumReducer, StaysDefinedOutsideTheIntegerRange)
{
    TypeParam history[kSnoumHistorySize] = {};
    const double huge = snoumReduce(1e12, history, 17);
    EXPECT_EQ(huge, 2147483647.0);
    const double nan = snoumReduce(std::numeric_limits<double>::quiet_NaN(), history, 17);
    EXPECT_TRUE(std::isfinite(nan));
    const double low = snoumReduce(-1e12, history, 17);
    EXPECT_EQ(low, -2147483648.0);
}

// The slope of a history of whole levels is the one subtraction only where it gives the
// bits of the sum term by term: histories of whole levels near and past 2^23, of halves,
// of non-numbers, at every depth and at each end of the window.
TEST(WordLengthReducers, TheSlopeOfWholeLevelsIsTheSumTermByTerm)
{
    const float kinds[] = {0.0f,          1.0f,
                           -1.0f,         8388607.0f,
                           -8388607.0f,   8388608.0f,
                           -8388608.0f,   16777215.0f,
                           2147483648.0f, 0.5f,
                           -1.5f,         3.0f,
                           -7.0f,         std::numeric_limits<float>::quiet_NaN(),
                           1e30f,         4194304.0f};
    std::uint32_t state = 12345u;
    for (int trial = 0; trial < 20000; ++trial)
    {
        float history[kSnoumHistorySize] = {};
        const int32 depth = kSnoumMinDepth + trial % (kSnoumMaxDepth - kSnoumMinDepth + 1);
        for (int32 k = 0; k <= depth; ++k)
        {
            state = state * 1664525u + 1013904223u;
            // Mostly whole levels within the range, a few of every other kind.
            history[k] = (state >> 28) == 0 ? kinds[(state >> 8) % std::size(kinds)]
                                            : static_cast<float>(static_cast<int32>(state >> 9) - 4194304) *
                                                  ((state & 1u) != 0 ? 1.0f : 2.0f);
        }
        const float fast = levelSlopeOfLevels(history, depth);
        const float sum = levelSlope(history, depth);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(fast), std::bit_cast<std::uint32_t>(sum)) << trial;
    }
}

// A history held in a window for a block picks the levels the history itself picks and
// hands back the same history: from histories holding halves, non-numbers and levels past
// 2^23 that the pushes then drive out, over samples near and beyond the grid's range, in
// blocks short and long enough for the window's levels to move back to the far end, at
// depths that change from block to block.
TEST(WordLengthReducers, ALevelWindowReducesAsTheHistoryDoes)
{
    const float kinds[] = {0.5f, -1.5f, 8388608.0f, -16777216.0f, std::numeric_limits<float>::quiet_NaN(),
                           1e30f};
    const double samples[] = {
        0.4, -3.7, 8388607.6, -8388608.2, 3e9, -3e9, std::numeric_limits<double>::quiet_NaN()};
    const int32 blockLengths[] = {1, 7, 299, 300, 301, 1000, 0, 2};
    std::uint32_t state = 777u;
    const auto next = [&]
    {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    for (int trial = 0; trial < 40; ++trial)
    {
        float plain[kSnoumHistorySize] = {};
        for (int k = 0; k < kSnoumHistorySize; ++k)
            plain[k] =
                next() % 5 == 0 ? kinds[next() % std::size(kinds)] : static_cast<float>(next() % 64) - 32.0f;
        float held[kSnoumHistorySize];
        std::copy(std::begin(plain), std::end(plain), held);
        for (const int32 length : blockLengths)
        {
            const int32 depth =
                kSnoumMinDepth + static_cast<int32>(next() % (kSnoumMaxDepth - kSnoumMinDepth + 1));
            LevelWindow levels(held, depth);
            for (int32 i = 0; i < length; ++i)
            {
                const std::uint32_t r = next();
                // Mostly a slow wander around a level that itself moves, now and then a jump.
                const double x =
                    r % 50 == 0 ? samples[(r >> 8) % std::size(samples)]
                                : static_cast<double>(plain[0]) + static_cast<double>(r >> 20) / 512.0 - 4.0;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(levels.slope()),
                          std::bit_cast<std::uint32_t>(levelSlopeOfLevels(plain, depth)));
                ASSERT_EQ(snoumReduce(x, levels), snoumReduce(x, plain, depth)) << trial << " " << i;
            }
        }
        for (int k = 0; k < kSnoumHistorySize; ++k)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(held[k]), std::bit_cast<std::uint32_t>(plain[k])) << k;
    }
}

// Digits taken from the run of the last candidates give the reductions, counts and errors
// of digits worked out every time: on walks across the ends of runs, through zero, past
// 2^24 and through values that are not numbers or not finite.
TEST(WordLengthReducers, BenfordReductionWithARunMatchesTheDigitsWorkedOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double walks[][12] = {
        {7.5, 8.5, 9.5, 10.5, 11.0, 19.5, 20.5, 19.0, 9.0, 1.5, 0.5, -0.5},
        {199999.5, 200000.0, 199999.0, 299999.7, 300000.2, 999999.5, 1000000.5, 999999.9, 1e6, 1e6 - 1.0, 5e5,
         4e5},
        {16777214.5, 16777215.5, 16777216.0, 16777216.5, 16777217.0, 16777215.0, 2e7, 1.6e7, 1e7, 9999999.5,
         1.0, 0.0},
        {-0.0, 0.25, -3.5, -1e9, nan, 3.5, inf, 3.5, -inf, -2.0, 1.0, 1.0},
    };
    for (const auto& walk : walks)
    {
        BenfordChannel plain;
        BenfordChannel held;
        DigitRun run;
        for (int pass = 0; pass < 3; ++pass)
            for (const double v : walk)
            {
                SCOPED_TRACE(v);
                const double expected = plain.reduce(v);
                const double got = benfordReduce(v, held.bins, held.error, run);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected));
                ASSERT_EQ(std::bit_cast<std::uint64_t>(held.error),
                          std::bit_cast<std::uint64_t>(plain.error));
                for (int d = 0; d < kDigitBinCount; ++d)
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(held.bins[d]),
                              std::bit_cast<std::uint64_t>(plain.bins[d]));
            }
    }
}

TEST(WordLengthReducers, SkawVorbulShapesWithAlternatingAccumulators)
{
    double historyL[kSnoumHistorySize] = {};
    double historyR[kSnoumHistorySize] = {};
    double evenL = 0, oddL = 0, errorL = 0, evenR = 0, oddR = 0, errorR = 0;
    bool flip = true;

    // First sample: no error yet, x passes to the reducer unchanged: 0.4 -> 0, 0.9 ->
    // with a zero history the distances are 0 and 1, so 0 too.
    double xL = 0.4;
    double xR = 0.9;
    skawVorbulShape(xL, xR, evenL, oddL, errorL, evenR, oddR, errorR, flip, historyL, historyR, 17);
    EXPECT_EQ(xL, 0.0);
    EXPECT_EQ(xR, 0.0);
    EXPECT_EQ(errorL, 0.0);
    EXPECT_FALSE(flip);

    // A choice of floor(x + 1) leaves an error of one step down.
    double x = 0.5;
    double even = 0.0, odd = 0.0, error = 0.0;
    double history[kSnoumHistorySize] = {};
    for (int k = 1; k < kSnoumHistorySize; ++k) history[k] = -k; // rising history: step up wins
    const double q = skawVorbulShapeChannel(x, even, odd, error, true, history, 17);
    EXPECT_EQ(q, 1.0);
    EXPECT_DOUBLE_EQ(error, -0.9999999999);

    // The next sample with the flag set adds the error to the even accumulator and
    // takes it off the odd one; with the flag clear the roles swap.
    double e1 = 0.0, o1 = 0.0, err1 = -0.9999999999;
    double h1[kSnoumHistorySize] = {};
    skawVorbulShapeChannel(3.2, e1, o1, err1, true, h1, 17);
    EXPECT_DOUBLE_EQ(e1, -0.9999999999);
    EXPECT_DOUBLE_EQ(o1, 0.9999999999);
    double e2 = 0.0, o2 = 0.0, err2 = -0.9999999999;
    double h2[kSnoumHistorySize] = {};
    skawVorbulShapeChannel(3.2, e2, o2, err2, false, h2, 17);
    EXPECT_DOUBLE_EQ(e2, 0.9999999999);
    EXPECT_DOUBLE_EQ(o2, -0.9999999999);
    // Shaped 3.2 + (-0.9999999999) = 2.2...: floor 2, from a zero history 2 wins.
    EXPECT_EQ(h2[0], 2.0);
}

TEST(WordLengthReducers, SkawVorbulLeavesNoErrorAfterUnusableSamples)
{
    double history[kSnoumHistorySize] = {};
    double even = 0.0, odd = 0.0, error = 0.0;
    skawVorbulShapeChannel(1e15, even, odd, error, true, history, 17);
    EXPECT_EQ(error, 0.0);
    skawVorbulShapeChannel(std::numeric_limits<double>::quiet_NaN(), even, odd, error, false, history, 17);
    EXPECT_EQ(error, 0.0);
    EXPECT_TRUE(std::isfinite(even));
    EXPECT_TRUE(std::isfinite(odd));
}
} // namespace
} // namespace taviromnivar
