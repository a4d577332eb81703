// The paired split with its estimate's limit on a branch, its two older estimates handed
// in from outside the state, against the one-channel split: the same bits in each lane,
// with inputs that take the estimate past the limit on either side, and odd ones.
#include "host/effects/shared/PredictiveSplit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace taviromnivar
{
namespace
{
// The same bits, or both not a number (which non-number an addition passes on depends
// on its operands' order, which the compiler may choose).
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(PredictiveSplitOnBranch, EachLaneIsItsChannelsSplitWithTheLimitActingOrNot)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double oddInputs[] = {kNaN, kInf, -kInf, 1.0e300, -40.0, -0.0, 1.0e-300, 0.3};
    for (const double odd : oddInputs)
        for (const double r : {0.5, 1.0, 0.001, 0.77})
            for (const double swing : {0.4, 6.0, 40.0})
            {
                SCOPED_TRACE(::testing::Message() << "input " << odd << " r " << r << " swing " << swing);
                SplitState left{};
                SplitState right{};
                SplitPair pair = SplitPair::load(left, right);
                int limited = 0;
                for (int n = 0; n < 96; ++n)
                {
                    const double x = n % 7 == 3 ? odd : swing * std::sin(0.3 * n);
                    const double y = swing * std::cos(0.2 * n);
                    // The older estimates move on outside the step, as splitLowStep moves them.
                    const StereoPair k3 = pair.k[3];
                    const StereoPair k6 = pair.k[6];
                    pair.k[6] = k3;
                    pair.k[3] = pair.k[0];
                    const StereoPair low =
                        splitLowStepWithHistory<StereoPair, true>(pair.k, k3, k6, pairOf(x, y), r, 0.4);
                    const double lowLeft = splitLow(left, x, r, 0.4);
                    const double lowRight = splitLow(right, y, r, 0.4);
                    ASSERT_TRUE(same(low[0], lowLeft)) << "frame " << n;
                    ASSERT_TRUE(same(low[1], lowRight)) << "frame " << n;
                    if (std::fabs(right[0]) == 1.0) ++limited;
                }
                SplitState pairLeft{};
                SplitState pairRight{};
                pair.store(pairLeft, pairRight);
                for (std::size_t i = 0; i < left.size(); ++i)
                {
                    EXPECT_TRUE(same(pairLeft[i], left[i])) << "state " << i;
                    EXPECT_TRUE(same(pairRight[i], right[i])) << "state " << i;
                }
                // The widest swing takes the right lane's estimate to the limit (where the
                // input reaches the split at all: at r = 1 it is scaled to nothing), the
                // narrowest never.
                if (swing == 40.0 && r != 1.0)
                {
                    EXPECT_GT(limited, 0);
                }
                if (swing == 0.4)
                {
                    EXPECT_EQ(limited, 0);
                }
            }
}
} // namespace
} // namespace taviromnivar
