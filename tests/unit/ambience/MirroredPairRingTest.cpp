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
            paired->write(w, pairOf(l, r));
            --writeIndex;
        }
        w = Separate::position(writeIndex);
    }
};

constexpr int kOffsetCount = static_cast<int>(std::size(kOffsets));
// Where the other taps read when one lane holds the offset under test, and a start for
// the sums where the order of the two taps shows in the result.
constexpr double kOtherOffset = 2.9;
const StereoPair kStart = pairOf(1.1, -1.1 * 1.3);

// Each offset's read from the paired ring every way it can be asked: directly, placed two
// at a time with the offset in either lane, placed four at a time with it in any lane,
// and read two taps at a time with it as the first tap and as the second.
struct PairedReads
{
    StereoPair direct[kOffsetCount];
    StereoPair placedTwo[2][kOffsetCount];
    StereoPair placedFour[4][kOffsetCount];
    StereoPair sumOfTwo[2][kOffsetCount];
};

void readPaired(const Rings& rings, PairedReads& reads)
{
    for (int k = 0; k < kOffsetCount; ++k)
    {
        const double o = kOffsets[k];
        reads.direct[k] = rings.paired->readBoth(rings.w, o);
        for (int lane = 0; lane < 2; ++lane)
        {
            StereoPair two = splat<StereoPair>(kOtherOffset);
            two[lane] = o;
            int32 bytes[2];
            StereoPair fraction[2];
            Paired::placeTwo(rings.w, two, bytes, fraction);
            reads.placedTwo[lane][k] = rings.paired->readAt(bytes[lane], fraction[lane]);
        }
    }
}

[[gnu::target("avx")]] void readPairedWide(const Rings& rings, PairedReads& reads)
{
    for (int k = 0; k < kOffsetCount; ++k)
    {
        const double o = kOffsets[k];
        for (int lane = 0; lane < 4; ++lane)
        {
            double four[4] = {kOtherOffset, kOtherOffset, kOtherOffset, kOtherOffset};
            four[lane] = o;
            int32 bytes[4];
            StereoPair fraction[4];
            Paired::placeFourWide(rings.w, _mm256_loadu_pd(four), bytes, fraction);
            reads.placedFour[lane][k] = rings.paired->readAt(bytes[lane], fraction[lane]);
        }
        for (int tap = 0; tap < 2; ++tap)
        {
            StereoPair two = splat<StereoPair>(kOtherOffset);
            two[tap] = o;
            int32 bytes[2];
            StereoPair fraction[2];
            Paired::placeTwo(rings.w, two, bytes, fraction);
            StereoPair sum = kStart;
            rings.paired->addTwoWide(bytes[0], bytes[1], fraction, sum);
            reads.sumOfTwo[tap][k] = sum;
        }
    }
}

void expectSamePair(StereoPair got, StereoPair expected, double o)
{
    EXPECT_EQ(bitsOf(got[0]), bitsOf(expected[0])) << o;
    EXPECT_EQ(bitsOf(got[1]), bitsOf(expected[1])) << o;
}

// Both channels of every read to the bit of the separate ring's paired read.
void expectSameReads(const Rings& rings, const PairedReads& reads)
{
    for (int k = 0; k < kOffsetCount; ++k)
    {
        const double o = kOffsets[k];
        const StereoPair expected = rings.separate->readBoth(rings.w, o);
        expectSamePair(reads.direct[k], expected, o);
        for (const StereoPair* got : reads.placedTwo) expectSamePair(got[k], expected, o);
    }
}

// The same for the AVX forms, and the sums of two taps in tap order.
void expectSameWideReads(const Rings& rings, const PairedReads& reads)
{
    const StereoPair other = rings.separate->readBoth(rings.w, kOtherOffset);
    for (int k = 0; k < kOffsetCount; ++k)
    {
        const double o = kOffsets[k];
        const StereoPair expected = rings.separate->readBoth(rings.w, o);
        for (const StereoPair* got : reads.placedFour) expectSamePair(got[k], expected, o);
        expectSamePair(reads.sumOfTwo[0][k], kStart + expected + other, o);
        expectSamePair(reads.sumOfTwo[1][k], kStart + other + expected, o);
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
    readPairedWide(rings, reads);
    expectSameReads(rings, reads);
    expectSameWideReads(rings, reads);
}
} // namespace
} // namespace taviromnivar::testing
