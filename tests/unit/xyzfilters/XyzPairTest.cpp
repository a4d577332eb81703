// The two-lane steps give, lane by lane, exactly what the one-channel steps give: the
// packed limit follows the library's smaller/larger, non-numbers and signed zeros
// included, and the DC remover flushes and steps each lane as the scalar one does.
#include "host/effects/xyzfilters/XyzFilterCommon.h"

#include <bit>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
using namespace xyzfilters;

std::uint64_t bitsOf(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

TEST(XyzPairSteps, PackedLimitGivesTheScalarLimitInEachLane)
{
    const double quietNaN = std::numeric_limits<double>::quiet_NaN();
    const double signallingNaN = std::numeric_limits<double>::signaling_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,  -0.0, 0.5,  -0.5,   1.0,       -1.0,     1.0000000000000002,
                             -1.5, inf,  -inf, 1e-310, -quietNaN, quietNaN, signallingNaN};
    for (double l : values)
        for (double r : values)
        {
            const StereoPair held = limitUnit(pairOf(l, r));
            EXPECT_EQ(bitsOf(held[0]), bitsOf(limitUnit(l))) << l << " " << r;
            EXPECT_EQ(bitsOf(held[1]), bitsOf(limitUnit(r))) << l << " " << r;
        }
}

// What arithmetic can give: every value of the table above but the signalling non-number.
TEST(XyzPairSteps, LimitOfAComputedPairGivesTheScalarLimitInEachLane)
{
    const double quietNaN = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,  -0.0, 0.5,  -0.5,   1.0,       -1.0,    1.0000000000000002,
                             -1.5, inf,  -inf, 1e-310, -quietNaN, quietNaN};
    for (double l : values)
        for (double r : values)
        {
            const StereoPair held = limitComputedUnit(pairOf(l, r));
            EXPECT_EQ(bitsOf(held[0]), bitsOf(limitUnit(l))) << l << " " << r;
            EXPECT_EQ(bitsOf(held[1]), bitsOf(limitUnit(r))) << l << " " << r;
        }
}

TEST(XyzPairSteps, PairedDcRemoverFollowsBothScalarOnes)
{
    // States around the flush floor, of either sign, and ordinary ones.
    const double states[][2] = {{1.1e-37, -1.1e-37}, {1.2e-37, -1.3e-37}, {0.25, -0.0}, {-0.75, 3e-300}};
    for (const auto& start : states)
    {
        DcRemover scalar;
        scalar.memory[0] = start[0];
        scalar.memory[1] = start[1];
        DcRemoverPair pair = DcRemoverPair::load(scalar);
        for (int i = 0; i < 8; ++i)
        {
            const double l = i % 3 == 0 ? 0.0 : 0.3 * i;
            const double r = i % 2 == 0 ? -1e-38 : -0.2 * i;
            const StereoPair out = pair.apply(pairOf(l, r), dcAmount(44100.0f));
            EXPECT_EQ(bitsOf(out[0]), bitsOf(scalar.apply(l, 0, dcAmount(44100.0f))));
            EXPECT_EQ(bitsOf(out[1]), bitsOf(scalar.apply(r, 1, dcAmount(44100.0f))));
        }
        DcRemover stored;
        pair.store(stored);
        EXPECT_EQ(bitsOf(stored.memory[0]), bitsOf(scalar.memory[0]));
        EXPECT_EQ(bitsOf(stored.memory[1]), bitsOf(scalar.memory[1]));
    }
}
} // namespace
} // namespace taviromnivar::testing
