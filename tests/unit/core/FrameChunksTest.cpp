// The chunked frame loop (in doubles and in pairs) against the frame-by-frame one, the staggered order of
// passes, and the fall-back of a chunk to frame by frame.
#include "host/FrameChunks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace taviromnivar
{
namespace
{
// A step with state carried from frame to frame, so that an order other than the
// frames' would show, and whose output depends on every bit of its input.
struct Recurrence
{
    double memoryL = 0.25;
    double memoryR = -0.5;

    void frame(double& left, double& right)
    {
        memoryL = memoryL * 0.75 + left * 0.3;
        memoryR = memoryR * 0.6 - right * 0.2;
        left = memoryL + left * left;
        right = memoryR - right * 0.5;
    }
};

template <typename T> std::vector<T> input(std::size_t frames, double scale)
{
    std::vector<T> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = static_cast<T>(scale * std::sin(0.37 * static_cast<double>(i)) * (i % 7 == 0 ? 1e-30 : 1.0));
    return x;
}

template <typename T> void expectSameAsFrameByFrame(const FrameStyle& style, int32 frames)
{
    SCOPED_TRACE(frames);
    std::vector<T> byFrameL = input<T>(static_cast<std::size_t>(frames), 0.8);
    std::vector<T> byFrameR = input<T>(static_cast<std::size_t>(frames), -0.6);
    if (frames > 5)
    {
        byFrameL[3] = std::numeric_limits<T>::quiet_NaN();
        byFrameR[5] = std::numeric_limits<T>::infinity();
    }
    // A sample for the guard in one channel only (the input's quiet frames are in both).
    if (frames > 9) byFrameR[9] = static_cast<T>(1e-30);
    std::vector<T> chunkedL = byFrameL;
    std::vector<T> chunkedR = byFrameR;
    std::vector<T> pairedL = byFrameL;
    std::vector<T> pairedR = byFrameR;
    std::vector<T> pairFramesL = byFrameL;
    std::vector<T> pairFramesR = byFrameR;
    std::vector<T> seededL = byFrameL;
    std::vector<T> seededR = byFrameR;
    uint32 seedL1 = 4000000000u, seedR1 = 4000000001u;
    uint32 seedL2 = seedL1, seedR2 = seedR1;
    uint32 seedL3 = seedL1, seedR3 = seedR1;
    uint32 seedL4 = seedL1, seedR4 = seedR1;
    uint32 seedL5 = seedL1, seedR5 = seedR1;
    Recurrence one, two, three, four, five;

    T* frameIo[2] = {byFrameL.data(), byFrameR.data()};
    processFrames<T>(
        frameIo, frameIo, frames, seedL1, seedR1, [&](double& l, double& r) { one.frame(l, r); }, style);
    T* chunkIo[2] = {chunkedL.data(), chunkedR.data()};
    processFrameChunks<T>(
        chunkIo, chunkIo, frames, seedL2, seedR2,
        [&](double* l, double* r, int32 count)
        {
            for (int32 n = 0; n < count; ++n) two.frame(l[n], r[n]);
        },
        style);
    T* pairIo[2] = {pairedL.data(), pairedR.data()};
    processFramePairChunks<T>(
        pairIo, pairIo, frames, seedL3, seedR3,
        [&](StereoPair* v, int32 count)
        {
            for (int32 n = 0; n < count; ++n)
            {
                double l = v[n][0];
                double r = v[n][1];
                three.frame(l, r);
                v[n] = pairOf(l, r);
            }
        },
        style);

    T* pairFramesIo[2] = {pairFramesL.data(), pairFramesR.data()};
    processFramePairs<T>(
        pairFramesIo, pairFramesIo, frames, seedL4, seedR4,
        [&](StereoPair& v)
        {
            double l = v[0];
            double r = v[1];
            four.frame(l, r);
            v = pairOf(l, r);
        },
        style);

    T* seededIo[2] = {seededL.data(), seededR.data()};
    processSeededFramePairChunks<T>(
        seededIo, seededIo, frames, seedL5, seedR5,
        [&](StereoPair* v, int32 count, const StereoPair*)
        {
            for (int32 n = 0; n < count; ++n)
            {
                double l = v[n][0];
                double r = v[n][1];
                five.frame(l, r);
                v[n] = pairOf(l, r);
            }
        },
        style);

    EXPECT_EQ(seedL1, seedL2);
    EXPECT_EQ(seedR1, seedR2);
    EXPECT_EQ(seedL1, seedL3);
    EXPECT_EQ(seedR1, seedR3);
    EXPECT_EQ(seedL1, seedL4);
    EXPECT_EQ(seedR1, seedR4);
    EXPECT_EQ(seedL1, seedL5);
    EXPECT_EQ(seedR1, seedR5);
    for (int32 i = 0; i < frames; ++i)
    {
        const auto same = [](T a, T b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
        const auto n = static_cast<std::size_t>(i);
        ASSERT_TRUE(same(byFrameL[n], chunkedL[n])) << i;
        ASSERT_TRUE(same(byFrameR[n], chunkedR[n])) << i;
        ASSERT_TRUE(same(byFrameL[n], pairedL[n])) << i;
        ASSERT_TRUE(same(byFrameR[n], pairedR[n])) << i;
        ASSERT_TRUE(same(byFrameL[n], pairFramesL[n])) << i;
        ASSERT_TRUE(same(byFrameR[n], pairFramesR[n])) << i;
        ASSERT_TRUE(same(byFrameL[n], seededL[n])) << i;
        ASSERT_TRUE(same(byFrameR[n], seededR[n])) << i;
    }
}

// Every way a frame may depart from the usual one, in both operations, over block
// lengths below, at and past the chunk's: the outputs and the seeds of the chunks, of the
// chunks of pairs (with the seeds handed to the steps and without) and of the frames as
// pairs are the frame loop's.
TEST(FrameChunks, ChunksGiveWhatTheFrameLoopGives)
{
    const FrameStyle styles[] = {
        kStandardFrame,
        kSilencingFrame,
        {true, SeedStep::Plain, FinalDither::FloatFine, false},
        kBareFrame,
        {true, SeedStep::Spread, FinalDither::FloatFine, false},
        {true, SeedStep::FloatOnly, FinalDither::FloatAndDouble, false},
        {false, SeedStep::Hold, FinalDither::Float, true},
        {true, SeedStep::Plain, FinalDither::None, true},
        {true, SeedStep::Plain, FinalDither::FloatFine, true},
        {false, SeedStep::Plain, FinalDither::Float, false},
    };
    for (const FrameStyle& style : styles)
        for (const int32 frames : {0, 1, 63, 64, 65, 200})
        {
            expectSameAsFrameByFrame<float>(style, frames);
            expectSameAsFrameByFrame<double>(style, frames);
        }
}

// Steps that take the seeds are handed, for every frame, the seeds the steps of the frame
// loop see, in every way the seeds may move, also as the doubles of the chunks of pairs.
TEST(FrameChunks, StepsAreHandedEachFramesSeeds)
{
    for (const FrameStyle& style :
         {kStandardFrame, kSpreadFineFrame, kDoubleHoldsSeedsFrame, kGuardOnlyFrame})
    {
        std::vector<double> io = input<double>(150, 0.5);
        double* channels[2] = {io.data(), io.data()};
        uint32 seedL1 = 4000000000u, seedR1 = 4000000005u;
        uint32 seedL2 = seedL1, seedR2 = seedR1;
        std::vector<uint32> frameSeeds, chunkSeeds;
        processFrames<double>(
            channels, channels, 150, seedL1, seedR1,
            [&](double&, double&)
            {
                frameSeeds.push_back(seedL1);
                frameSeeds.push_back(seedR1);
            },
            style);
        processFrameChunks<double>(
            channels, channels, 150, seedL2, seedR2,
            [&](double*, double*, int32 count, const uint32* seedsL, const uint32* seedsR)
            {
                for (int32 n = 0; n < count; ++n)
                {
                    chunkSeeds.push_back(seedsL[n]);
                    chunkSeeds.push_back(seedsR[n]);
                }
            },
            style);
        EXPECT_EQ(frameSeeds, chunkSeeds);
        uint32 seedL3 = 4000000000u, seedR3 = 4000000005u;
        std::vector<uint32> pairSeeds;
        processSeededFramePairChunks<double>(
            channels, channels, 150, seedL3, seedR3,
            [&](StereoPair*, int32 count, const StereoPair* seeds)
            {
                for (int32 n = 0; n < count; ++n)
                {
                    pairSeeds.push_back(static_cast<uint32>(seeds[n][0]));
                    pairSeeds.push_back(static_cast<uint32>(seeds[n][1]));
                }
            },
            style);
        EXPECT_EQ(frameSeeds, pairSeeds);
        EXPECT_EQ(seedL1, seedL3);
        EXPECT_EQ(seedR1, seedR3);
    }
}

// The chunk's filter sums, with the wide lanes and without them, over chunks of every
// length and with a value that is infinite or not a number in one lane only: each is the
// sum a frame-by-frame loop takes, to the bit, with one tap for both lanes or a pair.
TEST(FrameChunks, FilterSumsAreEachFramesSum)
{
    constexpr std::size_t kTaps = 20;
    std::vector<StereoPair> values;
    for (int i = 0; i < kFrameChunk + static_cast<int>(kTaps); ++i)
        values.push_back(pairOf(std::sin(0.37 * i), std::cos(0.21 * i) * 1e150));
    values[30] = pairOf(std::numeric_limits<double>::quiet_NaN(), 0.5);
    values[50] = pairOf(0.25, -std::numeric_limits<double>::infinity());
    double taps[kTaps];
    StereoPair pairTaps[kTaps];
    for (std::size_t k = 0; k < kTaps; ++k)
    {
        taps[k] = 0.3 / static_cast<double>(k + 1);
        pairTaps[k] = pairOf(taps[k], -1e150 * taps[k]);
    }
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const StereoPair* first = values.data() + kTaps - 1;
    for (const bool wide : {true, false})
        for (int32 count = 0; count <= kFrameChunk; ++count)
        {
            SCOPED_TRACE(count);
            wideLanesSwitchedOn = wide;
            StereoPair sums[kFrameChunk], pairSums[kFrameChunk];
            chunkFilterSums<kTaps>(taps, first, count, sums);
            chunkFilterSums<kTaps>(pairTaps, first, count, pairSums);
            wideLanesSwitchedOn = true;
            for (int32 f = 0; f < count; ++f)
                for (int lane = 0; lane < 2; ++lane)
                {
                    double sum = 0.0;
                    double pairSum = 0.0;
                    for (std::size_t k = 0; k < kTaps; ++k)
                    {
                        sum += taps[k] * first[f - static_cast<int32>(k)][lane];
                        pairSum += pairTaps[k][lane] * first[f - static_cast<int32>(k)][lane];
                    }
                    ASSERT_EQ(bits(sums[f][lane]), bits(sum)) << wide << " " << f;
                    ASSERT_EQ(bits(pairSums[f][lane]), bits(pairSum)) << wide << " " << f;
                }
        }
}

// The sums over the taps in use, for every count of taps in use and chunk length, with
// the wide lanes and without them, the zero taps +0 or -0, and values that are zeros of
// either sign, or infinite or not a number in one lane only where a zero tap meets them
// (the sums then take every tap): each is the sum over all the taps, to the bit.
TEST(FrameChunks, FilterSumsOverTheTapsInUseAreTheSumsOverAllTaps)
{
    constexpr std::size_t kTaps = 20;
    constexpr int32 kLine = kFrameChunk + static_cast<int32>(kTaps) - 1;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        int32 at; // where a value departs from the plain line, or -1
        StereoPair value;
    };
    const Case cases[] = {
        {"plain", -1, {}},
        {"negative zeros", 2, pairOf(-0.0, -0.0)},
        {"not a number, left, in the history", 3, pairOf(nan, 0.5)},
        {"infinite, right, at the newest", kLine - 1, pairOf(0.25, -inf)},
        {"infinite, left, in the middle", 40, pairOf(inf, -0.0)},
    };
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const Case& c : cases)
        for (std::size_t used = 0; used <= kTaps; ++used)
            for (const double zero : {0.0, -0.0})
                for (const bool wide : {true, false})
                {
                    SCOPED_TRACE(testing::Message() << c.name << ", " << used << " taps, zero " << zero);
                    StereoPair values[kLine];
                    for (int32 i = 0; i < kLine; ++i)
                        values[i] =
                            pairOf(i % 5 == 0 ? -0.0 : std::sin(0.37 * i), -std::cos(0.21 * i) * 1e300);
                    if (c.at >= 0) values[c.at] = c.value;
                    double taps[kTaps];
                    for (std::size_t k = 0; k < kTaps; ++k)
                        taps[k] = k < used ? 0.3 / static_cast<double>(k + 1) : zero;
                    const StereoPair* first = values + kTaps - 1;
                    for (int32 count = 0; count <= kFrameChunk; ++count)
                    {
                        wideLanesSwitchedOn = wide;
                        StereoPair inUse[kFrameChunk], all[kFrameChunk];
                        chunkFilterSumsOfUsedTaps<kTaps>(taps, used, first, count, inUse);
                        chunkFilterSums<kTaps>(taps, first, count, all);
                        wideLanesSwitchedOn = true;
                        for (int32 f = 0; f < count; ++f)
                            for (int lane = 0; lane < 2; ++lane)
                                ASSERT_EQ(bits(inUse[f][lane]), bits(all[f][lane])) << count << " " << f;
                    }
                }
}

// Each pass takes every frame once, in order; each frame meets the passes in order; a
// turn's passes work on different frames.
TEST(FrameChunks, StaggeredTurnsKeepTheOrderOfEachPassAndEachFrame)
{
    for (const auto& [passes, frames] : {std::pair{1, 1}, {3, 1}, {1, 5}, {4, 9}, {16, 64}, {0, 8}, {5, 0}})
    {
        SCOPED_TRACE(testing::Message() << passes << " passes, " << frames << " frames");
        std::vector<int32> nextFrameOfPass(static_cast<std::size_t>(passes), 0);
        std::vector<int32> nextPassOfFrame(static_cast<std::size_t>(frames), 0);
        int32 visits = 0;
        staggeredTurns(passes, frames,
                       [&](int32 first, int32 last, int32 turn)
                       {
                           for (int32 p = first; p <= last; ++p)
                           {
                               const int32 frame = turn - p;
                               ASSERT_GE(frame, 0);
                               ASSERT_LT(frame, frames);
                               EXPECT_EQ(nextFrameOfPass[static_cast<std::size_t>(p)]++, frame);
                               EXPECT_EQ(nextPassOfFrame[static_cast<std::size_t>(frame)]++, p);
                               ++visits;
                           }
                       });
        EXPECT_EQ(visits, passes * frames);
    }
}

// A fast path that reports a result that is not finite: the state comes back as it was
// and every frame of the chunk goes through the frame path, from the chunk's inputs.
TEST(FrameChunks, AChunkThatFailsRunsAgainFrameByFrameFromItsState)
{
    for (const bool fails : {false, true})
    {
        SCOPED_TRACE(fails);
        double left[3] = {1.0, 2.0, 3.0};
        double right[3] = {-1.0, -2.0, -3.0};
        int state = 10;
        std::vector<double> seen;
        chunkOrFrameByFrame(
            left, right, 3,
            [&](double* l, double* r, int32 count)
            {
                state = 99;
                for (int32 n = 0; n < count; ++n) l[n] = r[n] = 0.0;
                return !fails;
            },
            [&](double& l, double& r)
            {
                seen.push_back(l);
                l = l * 10.0 + state;
                r = r * 10.0 + state++;
            },
            state);
        if (fails)
        {
            EXPECT_EQ(seen, (std::vector<double>{1.0, 2.0, 3.0}));
            EXPECT_EQ(left[2], 42.0);
            EXPECT_EQ(right[0], 0.0);
            EXPECT_EQ(state, 13);
        }
        else
        {
            EXPECT_TRUE(seen.empty());
            EXPECT_EQ(left[0], 0.0);
            EXPECT_EQ(state, 99);
        }
    }
}

// Both lanes' dither against the single channel's, each value beside every other (so that
// one lane may take the rare path alone), for the values whose float is normal, zero,
// subnormal, at the edge of both, infinite or not a number, and seeds at both ends.
// The seeds side by side step as xorshift32 steps each and read as the doubles they are,
// the top bit set or clear, in either lane.
TEST(FrameChunks, PairSeedsStepAndReadAsEachSeed)
{
    const uint32 seeds[] = {0u, 1u, 0x7fffffffu, 0x80000000u, 0x80000001u, 4000000000u, 0xffffffffu};
    for (const uint32 l : seeds)
        for (const uint32 r : seeds)
        {
            const __m128i pair = _mm_setr_epi32(static_cast<int>(l), static_cast<int>(r), 0, 0);
            EXPECT_EQ(leftSeed(pair), l);
            EXPECT_EQ(rightSeed(pair), r);
            const __m128i stepped = pairSeedStep(pair);
            EXPECT_EQ(leftSeed(stepped), xorshift32(l));
            EXPECT_EQ(rightSeed(stepped), xorshift32(r));
            const StereoPair values = pairSeedValues(pair);
            EXPECT_EQ(values[0], static_cast<double>(l));
            EXPECT_EQ(values[1], static_cast<double>(r));
            // The same seeds carried as unsigned lanes step and read as they do.
            const SeedLanes lanes = pairSeedStep(SeedLanes{l, r, 0, 0});
            EXPECT_EQ(leftSeed(lanes), xorshift32(l));
            EXPECT_EQ(rightSeed(lanes), xorshift32(r));
            const StereoPair laneValues = pairSeedValues(lanes);
            EXPECT_EQ(laneValues[0], static_cast<double>(xorshift32(l)));
            EXPECT_EQ(laneValues[1], static_cast<double>(xorshift32(r)));
        }
}

TEST(FrameChunks, PairDitherIsEachChannelsDither)
{
    const double values[] = {0.5,
                             -0.7071,
                             1e-30,
                             0.0,
                             -0.0,
                             1e-39,
                             -1e-44,
                             1.1754942e-38,
                             1.1754944e-38,
                             3.4028234e38,
                             3.5e38,
                             -1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             1e-320};
    const uint32 seeds[] = {1u, 16386u, 2147483647u, 2147483648u, 4294967295u};
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    for (const double amplitude : {kStandardDither, kFineDither})
        for (const double left : values)
            for (const double right : values)
                for (const uint32 seedL : seeds)
                {
                    const uint32 seedR = ~seedL;
                    float pairL = 0.0f, pairR = 0.0f;
                    ditherPairToFloat(pairOf(left, right), seedL, seedR, pairL, pairR, amplitude);
                    ASSERT_EQ(bits(pairL), bits(ditherToFloatKeepingSeed(left, seedL, amplitude)))
                        << left << " " << right;
                    ASSERT_EQ(bits(pairR), bits(ditherToFloatKeepingSeed(right, seedR, amplitude)))
                        << left << " " << right;
                }
}
} // namespace
} // namespace taviromnivar
