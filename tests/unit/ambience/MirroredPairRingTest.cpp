#include "host/effects/ambience/ModulatedDelayCommon.h"
#include "host/effects/shared/WideLanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>

namespace taviromnivar::testing
{
namespace
{
using Separate = ambience::MirroredRing<64, 131>;
using Paired = ambience::MirroredPairRing<64, 131>;

// Offsets between samples, on one, at and past the ring's reach, below zero, of either
// zero, huge and undefined: every way the hold of an offset can go.
const double kOffsets[] = {0.0,
                           0.25,
                           1.0,
                           7.613,
                           31.5,
                           61.999,
                           62.0,
                           70.0,
                           -3.0,
                           -0.0,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::infinity(),
                           5e-324,
                           61.5,
                           std::numeric_limits<double>::quiet_NaN()};

std::uint64_t bitsOf(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

struct Rings
{
    std::unique_ptr<Separate> separate = std::make_unique<Separate>();
    std::unique_ptr<Paired> paired = std::make_unique<Paired>();
    int32 w = 0;

    Rings()
    {
        int32 writeIndex = 0;
        for (int i = 0; i < 200; ++i)
        {
            w = Separate::position(writeIndex);
            // Values that round to float differently in the two channels, and a tiny one.
            const double l = std::sin(0.37 * i) * 0.8;
            const double r = i % 7 == 0 ? 1e-41 : std::cos(0.11 * i) * 1e-3 - 0.3;
            separate->write(w, l, r);
            paired->write(w, l, r);
            --writeIndex;
        }
        w = Separate::position(writeIndex);
    }
};

constexpr int kOffsetCount = static_cast<int>(std::size(kOffsets));

// Each offset's read from the paired ring three ways: directly, and placed two at a time
// with the offset in the left lane and in the right one.
struct PairedReads
{
    StereoPair direct[kOffsetCount];
    StereoPair placed[2][kOffsetCount];
};

void readPaired(const Rings& rings, PairedReads& reads)
{
    for (int k = 0; k < kOffsetCount; ++k)
    {
        const double o = kOffsets[k];
        reads.direct[k] = rings.paired->readBoth(rings.w, o);
        for (int lane = 0; lane < 2; ++lane)
        {
            StereoPair two = pairOf(0.5, 0.5);
            two[lane] = o;
            int32 element[2];
            double fraction[2];
            Paired::placeTwo(rings.w, two, element, fraction);
            reads.placed[lane][k] = rings.paired->readAt(element[lane], fraction[lane]);
        }
    }
}

// Both channels of every read to the bit of the separate ring's paired read.
void expectSameReads(const Rings& rings, const PairedReads& reads)
{
    for (int k = 0; k < kOffsetCount; ++k)
    {
        const double o = kOffsets[k];
        const StereoPair expected = rings.separate->readBoth(rings.w, o);
        for (const StereoPair got : {reads.direct[k], reads.placed[0][k], reads.placed[1][k]})
        {
            EXPECT_EQ(bitsOf(got[0]), bitsOf(expected[0])) << o;
            EXPECT_EQ(bitsOf(got[1]), bitsOf(expected[1])) << o;
        }
    }
}

TEST(MirroredPairRing, ReadsAreThoseOfTheSeparateRing)
{
    const Rings rings;
    PairedReads reads;
    readPaired(rings, reads);
    expectSameReads(rings, reads);
}

TEST(MirroredPairRing, ReadsInWideLanesAreThoseOfTheSeparateRing)
{
    if (!wideLanes()) GTEST_SKIP() << "no AVX here";
    const Rings rings;
    PairedReads reads;
    inWideLanes([&] { readPaired(rings, reads); });
    expectSameReads(rings, reads);
}
} // namespace
} // namespace taviromnivar::testing
