#include "host/effects/shared/DelayRing.h"

#include <gtest/gtest.h>

#include <vector>

namespace taviromnivar
{
// With slots 0..last in use a ring gives back what was stored last accesses earlier, for
// many turns past the wrap, from any starting position within the ring.
TEST(DelayRing, GivesBackTheValueStoredLastAccessesEarlierAcrossTheWrap)
{
    struct Case
    {
        int32 last;
        int32 start;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{7, 1}, Case{7, 7}, Case{100, 0}, Case{100, 57}})
    {
        std::vector<double> ring(static_cast<std::size_t>(c.last) + 1, 0.0);
        int32 position = c.start;
        for (int32 n = 0; n < 5 * (c.last + 1) + 3; ++n)
        {
            const double y = storeAdvanceRead(ring.data(), position, c.last, static_cast<double>(n + 1));
            const double expected = n >= c.last ? static_cast<double>(n + 1 - c.last) : 0.0;
            ASSERT_EQ(y, expected) << "last " << c.last << ", start " << c.start << ", access " << n;
            ASSERT_GE(position, 0);
            ASSERT_LE(position, c.last);
        }
    }
}

// A position beyond a shortened ring, or below 0, comes back to 0 at the next advance;
// from then on the ring delays by its new length.
TEST(DelayRing, AShortenedRingNeverReadsBeyondItsSlots)
{
    for (const int32 outside : {9, 40, -1, -1000})
    {
        int32 position = outside;
        advanceRingPosition(position, 3);
        EXPECT_EQ(position, 0) << outside;
    }

    DelayRingPair<16> ring(1);
    for (int n = 0; n < 12; ++n)
    {
        double l = n, r = -n;
        ring.delay(15, l, r);
    }
    ASSERT_EQ(ring.position, 13);
    std::vector<double> outL;
    for (int n = 0; n < 12; ++n)
    {
        double l = 100.0 + n, r = -100.0 - n;
        ring.delay(3, l, r);
        ASSERT_LE(ring.position, 3);
        EXPECT_EQ(r, -l);
        outL.push_back(l);
    }
    // The first access after shortening stores beyond the new length and reads slot 0,
    // never written; the next three read slots 1 to 3, still holding 0, 1 and 2; from then
    // on each access gives back the value stored 3 accesses earlier.
    const std::vector<double> head{0.0, 0.0, 1.0, 2.0};
    for (std::size_t n = 0; n < head.size(); ++n) EXPECT_EQ(outL[n], head[n]) << n;
    for (std::size_t n = 4; n < outL.size(); ++n) EXPECT_EQ(outL[n], 100.0 + static_cast<double>(n - 3)) << n;
}

// A masked ring takes any index, negative or past the end, modulo its size.
TEST(DelayRing, MaskedIndexWrapsBothWays)
{
    struct Case
    {
        int32 index;
        std::size_t slot;
    };
    for (const Case c : {Case{0, 0}, Case{255, 255}, Case{256, 0}, Case{-1, 255}, Case{-256, 0},
                         Case{-257, 255}, Case{1000, 1000 % 256}})
        EXPECT_EQ(maskedRingIndex<256>(c.index), c.slot) << c.index;
}
} // namespace taviromnivar
