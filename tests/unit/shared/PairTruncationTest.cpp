// Both lanes' truncation to 32 bits against the single value's, at the ends of the range,
// for non-numbers and infinities, and with the lanes holding different cases.
#include "host/EffectConventions.h"
#include "host/effects/shared/PairFloor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar
{
namespace
{
// Each ordered pair of the 26 values gets one call, 676 in all, so a lane that disturbs its
// neighbour shows up from either side. truncateToInt is the reference: the test holds the two to
// the same integer, and does not itself say which one a value outside the range gives.
TEST(PairTruncation, GivesEachLaneTheTruncationOfItsValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Truncation goes toward zero, so the limits lie past the whole numbers: 2147483647.5 still
    // fits as 2147483647 and 2147483648.0 is the first entry too large, while -2147483648.5 still
    // fits as -2147483648 and -2147483649.0 is the first too small.
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        0.5,
                                        -0.5,
                                        0.999999999,
                                        -0.999999999,
                                        1.0,
                                        -1.0,
                                        8388607.75,
                                        -8388608.25,
                                        2147483646.5,
                                        2147483647.0,
                                        2147483647.5,
                                        2147483648.0,
                                        -2147483647.5,
                                        -2147483648.0,
                                        -2147483648.5,
                                        -2147483649.0,
                                        1e300,
                                        -1e300,
                                        std::numeric_limits<double>::denorm_min(),
                                        -std::numeric_limits<double>::denorm_min(),
                                        inf,
                                        -inf,
                                        nan,
                                        -nan};
    for (const double left : values)
        for (const double right : values)
        {
            const __m128i t = pairTruncatedToInt(pairOf(left, right));
            EXPECT_EQ(_mm_cvtsi128_si32(t), truncateToInt(left)) << left << " beside " << right;
            // _mm_cvtsi128_si32 reads only the lowest element, so the shuffle first brings element
            // 1, the right lane's result, down to element 0.
            EXPECT_EQ(_mm_cvtsi128_si32(_mm_shuffle_epi32(t, 1)), truncateToInt(right))
                << right << " beside " << left;
        }
}
} // namespace
} // namespace taviromnivar
