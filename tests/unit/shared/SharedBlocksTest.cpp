#include "host/effects/shared/BiquadStage.h"
#include "host/effects/shared/Blocks.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/GridLengths.h"
#include "host/effects/shared/PredictiveSplit.h"
#include "host/effects/shared/ResidueChain.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>
#include <numbers>

namespace taviromnivar
{
namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

// The residue chain written out step by step, with every product wrapping.
int32 wholeResidueChain(int32 c)
{
    const auto square = [](int32 k)
    { return static_cast<int32>(static_cast<uint32>(k) * static_cast<uint32>(k)); };
    int32 k = square(c) % 170003;
    k = square(k) % 17011;
    k = square(k) % 1709;
    k = square(k) % 173;
    return square(k) % 17;
}

// The looked-up tail must give the whole chain's value for any counter: these counters
// reach every value the first remainder can take, both signs, and the extremes.
TEST(ResidueChain, TheLookedUpTailGivesTheWholeChainForAnyCounter)
{
    std::vector<int32> counters;
    for (int32 c = -1700020; c <= 1700020; ++c) counters.push_back(c);
    std::mt19937 random(7u);
    for (int i = 0; i < 200000; ++i) counters.push_back(static_cast<int32>(random()));
    for (int32 c : {std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max(), 46341, -46341})
        counters.push_back(c);
    for (const int32 c : counters) ASSERT_EQ(residueChain(c), wholeResidueChain(c)) << c;
}

TEST(ResidueChain, TheUsualDrawStepsTheCounterAndScalesTheChain)
{
    int32 counter = 0;
    EXPECT_EQ(residueNoise(counter), 1e-8 * 1e-8); // counter 1: every step leaves 1
    EXPECT_EQ(counter, 1);
    counter = 1700021;
    residueNoise(counter);
    EXPECT_EQ(counter, 1);
    counter = -5;
    EXPECT_EQ(residueNoise(counter), static_cast<double>(wholeResidueChain(-4)) * 1e-8 * 1e-8);
    EXPECT_EQ(counter, -4);
}

// The looked-up noise must be the products made at run time, bit for bit.
TEST(ResidueChain, TheLookedUpNoiseIsTheProductOfEachValue)
{
    for (int k = 0; k < 17; ++k)
    {
        volatile double value = static_cast<double>(k);
        const double product = value * 1e-8 * 1e-8;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(residue::kNoise[static_cast<std::size_t>(k)]),
                  std::bit_cast<std::uint64_t>(product))
            << k;
    }
}

// The step skips the remainder inside its range: at the range's ends and outside it the
// counter must move as the remainder moves it.
TEST(ResidueChain, TheCounterStepsAsItsRemainderSaysAtEveryEdge)
{
    const int32 counters[] = {0,  1,        1700019,  1700020, 1700021,    1700022,
                              -1, -1700021, -1700022, 3400042, 2147483647, -2147483647 - 1};
    for (const int32 c : counters)
    {
        int32 counter = c;
        const double noise = residueNoise(counter);
        const int32 expected = c % 1700021 + 1;
        EXPECT_EQ(counter, expected) << c;
        EXPECT_EQ(noise, static_cast<double>(wholeResidueChain(expected)) * 1e-8 * 1e-8) << c;
    }
}

// One name is one double: the full constants are the doubles nearest their values, and
// the one written to eight decimals stays a value of its own.
TEST(SharedConstants, EachNameIsOneDouble)
{
    EXPECT_EQ(kPi, std::numbers::pi);
    EXPECT_EQ(kTwoPi, 2.0 * std::numbers::pi);
    EXPECT_EQ(kHalfPi, std::numbers::pi / 2.0);
    EXPECT_EQ(kHalfPiEightPlaces, 1.57079633);
    EXPECT_GT(kHalfPiEightPlaces, kHalfPi);
}

TEST(SharedBlocks, SignedUnlessCountsZeroAndNonNumbersAsNegative)
{
    const struct
    {
        double x;
        double want;
    } cases[] = {{0.5, 2.0}, {1e-300, 2.0}, {0.0, -2.0}, {-0.0, -2.0}, {-3.0, -2.0}, {kNaN, -2.0}};
    for (const auto& c : cases) EXPECT_EQ(signedUnless(2.0, c.x), c.want) << c.x;
}

TEST(SharedBlocks, DryWetBlendSkipsTheDryAtFullWet)
{
    // At a wet share of exactly 1 the dry signal is not read, so a non-number there
    // does not reach the output.
    EXPECT_EQ(dryWetBlend(kNaN, 0.25, 1.0), 0.25);
    EXPECT_EQ(dryWetBlend(0.5, 0.25, 0.0), 0.5);
    EXPECT_EQ(dryWetBlend(0.5, 0.25, 0.5), 0.5 * 0.5 + 0.25 * 0.5);
    EXPECT_TRUE(std::isnan(dryWetBlend(0.5, 0.25, kNaN)));
}

TEST(SharedBlocks, ClearNonFiniteKeepsNumbers)
{
    for (const double v :
         {kNaN, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    {
        double x = v;
        clearNonFinite(x);
        EXPECT_EQ(x, 0.0);
    }
    double x = -1e-310;
    clearNonFinite(x);
    EXPECT_EQ(x, -1e-310);
}

TEST(SharedBlocks, CentredDisplayRoundTrips)
{
    for (const double v : {0.0, 0.25, 0.5, 1.0}) EXPECT_EQ(bipolarFromText(bipolarDisplay(v)), v);
    EXPECT_EQ(bipolarDisplay(0.5), 0.0);
}

// Every set of the grid's lengths stays inside the lines: a read past a line's size
// would run into the next line.
TEST(GridLengths, EveryLengthIsBelowItsLinesSize)
{
    for (int choice = 0; choice < kGridChoices; ++choice)
        for (int line = 0; line < kGridLines; ++line)
        {
            EXPECT_GT(kGridLengths[choice][line], 0) << choice << " " << line;
            EXPECT_LT(kGridLengths[choice][line], kGridLineSizes[line]) << choice << " " << line;
        }
}

TEST(BiquadStage, BandPassPassesItsCentreAndStopsDc)
{
    BiquadStage stage;
    stage.setBandPass(0.05, 2.0);
    double peak = 0.0;
    double dc = 0.0;
    BiquadStage still = stage;
    for (int i = 0; i < 20000; ++i)
    {
        const double y = stage.passLeft(std::sin(2.0 * kPi * 0.05 * i));
        if (i > 10000) peak = std::max(peak, std::fabs(y));
        dc = still.passRight(1.0);
    }
    EXPECT_NEAR(peak, 1.0, 1e-3);
    EXPECT_NEAR(dc, 0.0, 1e-9);
    // The two channels keep their own states.
    EXPECT_EQ(stage.right1, 0.0);
    EXPECT_EQ(still.left1, 0.0);
}

// The split's low band follows a steady input and the estimate stays within the clamp.
TEST(PredictiveSplit, SilenceStaysSilentAndASteadyInputIsFollowed)
{
    SplitState state{};
    for (int i = 0; i < 100; ++i) EXPECT_EQ(splitLow(state, 0.0, 0.5, 0.5), 0.0);
    double low = 0.0;
    for (int i = 0; i < 20000; ++i) low = splitLow(state, 0.5, 0.5, 0.5);
    EXPECT_TRUE(std::isfinite(low));
    EXPECT_GT(low, 0.0);
    EXPECT_LE(std::fabs(state[0]), 1.0);
}

// The paired split gives each lane the bits the one-channel split gives it, while the
// other lane carries an input its own limit and cap treat apart: a non-number, an
// infinity, inputs far past the limit on either side, a negative zero, a tiny value.
TEST(PredictiveSplit, EachLaneOfThePairIsItsChannelsSplit)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double oddInputs[] = {kNaN, kInf, -kInf, 1.0e300, -1.0e300, 40.0, -40.0, -0.0, 1.0e-300};
    // The same bits, or both not a number (as the digests count them: which non-number an
    // addition passes on depends on its operands' order, which the compiler may choose).
    const auto same = [](double a, double b)
    {
        return (std::isnan(a) && std::isnan(b)) ||
               std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    for (const double odd : oddInputs)
        for (const double r : {0.5, 1.0, 0.001})
        {
            SplitState left{};
            SplitState right{};
            SplitPair pair = SplitPair::load(left, right);
            for (int n = 0; n < 64; ++n)
            {
                // The odd input now and then, a swinging signal between, in the left lane;
                // the right lane carries a plain signal that reaches the limit too.
                const double x = n % 5 == 2 ? odd : 3.0 * std::sin(0.3 * n);
                const double y = 2.5 * std::cos(0.2 * n);
                const StereoPair low = pair.step(pairOf(x, y), r, 0.4);
                const double lowLeft = splitLow(left, x, r, 0.4);
                const double lowRight = splitLow(right, y, r, 0.4);
                ASSERT_TRUE(same(low[0], lowLeft)) << "input " << odd << " r " << r << " frame " << n;
                ASSERT_TRUE(same(low[1], lowRight)) << "input " << odd << " r " << r << " frame " << n;
            }
            SplitState pairLeft{};
            SplitState pairRight{};
            pair.store(pairLeft, pairRight);
            for (std::size_t i = 0; i < left.size(); ++i)
            {
                EXPECT_TRUE(same(pairLeft[i], left[i])) << "input " << odd << " r " << r << " state " << i;
                EXPECT_TRUE(same(pairRight[i], right[i])) << "input " << odd << " r " << r << " state " << i;
            }
        }
}
} // namespace taviromnivar
