// The cabinets' cascades run side by side and staggered give, lane by lane and frame by
// frame, the one-cascade results written out from their definitions.
#include "host/effects/cabinets/CabinetsCommon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::cabinets
{
namespace
{
constexpr int kStages = 5;

// The split stage and the weighed cascade as first written, one double at a time.
double referenceStage(double x, double d, double& out, double& mem)
{
    const double e = 1.0 - d;
    mem = (x - out) * d + e * mem;
    const double t = (mem * d + out) * e;
    const double y = x * d + t;
    out = y * d + t;
    return y;
}

double referenceCascade(double x, double d0, double q, double* out, double* mem, const double* gain,
                        double residual)
{
    double sum = 0.0;
    double d = d0;
    for (int s = 0; s < kStages; ++s)
    {
        const double y = referenceStage(x, d, out[s], mem[s]);
        sum += (x - y) * gain[s];
        x = y;
        d *= q;
    }
    return sum + x * residual;
}

TEST(CascadeLanes, EveryLaneCountGivesEachLanesOwnCascade)
{
    const double gain[kStages] = {1.1, 0.9, 1.3, 0.7, 1.05};
    for (const int count : {1, 2, 3, 6, 7})
    {
        SCOPED_TRACE(count);
        std::vector<double> out(static_cast<std::size_t>(count * kStages)), mem(out.size());
        std::vector<double> refOut(out.size()), refMem(out.size());
        for (int frame = 0; frame < 50; ++frame)
        {
            std::vector<CascadeLane> lanes(static_cast<std::size_t>(count));
            for (int k = 0; k < count; ++k)
                lanes[static_cast<std::size_t>(k)] = {std::sin(0.3 * frame + k), 0.0, &out[k * kStages],
                                                      &mem[k * kStages]};
            splitAndWeighLanes<kStages>(lanes.data(), count, 0.9, 0.62, gain, 0.8);
            for (int k = 0; k < count; ++k)
            {
                const double expected =
                    referenceCascade(std::sin(0.3 * frame + k), 0.9, 0.62, &refOut[k * kStages],
                                     &refMem[k * kStages], gain, 0.8);
                ASSERT_EQ(lanes[static_cast<std::size_t>(k)].sum, expected)
                    << "lane " << k << " frame " << frame;
            }
        }
        EXPECT_EQ(out, refOut);
        EXPECT_EQ(mem, refMem);
    }
}

// The passes of a chunk run staggered give, frame by frame, what the passes give run
// one after another on each channel, the end of each pass seeing the sums and turning
// them into the next pass's inputs: in pairs, and in wide registers where the processor
// has them, with odd pass counts that leave a pass without a neighbour.
TEST(CascadeLanes, StaggeredPassesGiveWhatThePassesGiveFrameByFrame)
{
    const bool wideBefore = wideLanesSwitchedOn;
    for (const bool wide : {false, true})
    {
        wideLanesSwitchedOn = wide;
        SCOPED_TRACE(wide ? "wide" : "pairs");
        constexpr int kRoom = 6;
        struct Channel
        {
            double splitOut[kRoom][kStages] = {};
            double splitMem[kRoom][kStages] = {};
        };
        const double gain[kStages] = {1.1, 0.9, 1.3, 0.7, 1.05};
        const auto end = [](int32 pass, double sum) { return std::tanh(sum * (1.0 + 0.1 * pass)); };
        for (const int32 passes : {0, 1, 2, 3, 5, kRoom})
            for (const int32 count : {1, 5, kFrameChunk})
            {
                SCOPED_TRACE(testing::Message() << passes << " passes, " << count << " frames");
                Channel chunkL, chunkR, frameL, frameR;
                for (int block = 0; block < 2; ++block)
                {
                    double left[kFrameChunk], right[kFrameChunk];
                    for (int32 n = 0; n < count; ++n)
                    {
                        left[n] = 0.9 * std::sin(0.19 * (n + 64 * block));
                        right[n] = -0.5 * std::cos(0.29 * (n + 64 * block));
                    }
                    double expectedL[kFrameChunk], expectedR[kFrameChunk];
                    for (int32 n = 0; n < count; ++n)
                    {
                        double xL = left[n], xR = right[n];
                        for (int32 i = 0; i < passes; ++i)
                        {
                            xL = end(i, referenceCascade(xL, 0.9, 0.62, frameL.splitOut[i],
                                                         frameL.splitMem[i], gain, 0.8));
                            xR = end(i, referenceCascade(xR, 0.9, 0.62, frameR.splitOut[i],
                                                         frameR.splitMem[i], gain, 0.8));
                        }
                        expectedL[n] = xL;
                        expectedR[n] = xR;
                    }
                    staggeredCascades<kStages, kRoom>(
                        passes, left, right, count, chunkL, chunkR, 0.9, 0.62, gain, 0.8,
                        [&](int32 i, double sumL, double sumR, double& xL, double& xR)
                        {
                            xL = end(i, sumL);
                            xR = end(i, sumR);
                        });
                    for (int32 n = 0; n < count; ++n)
                    {
                        ASSERT_EQ(left[n], expectedL[n]) << "block " << block << " frame " << n;
                        ASSERT_EQ(right[n], expectedR[n]) << "block " << block << " frame " << n;
                    }
                }
                for (int32 i = 0; i < passes; ++i)
                    for (int s = 0; s < kStages; ++s)
                    {
                        EXPECT_EQ(chunkL.splitOut[i][s], frameL.splitOut[i][s]);
                        EXPECT_EQ(chunkR.splitMem[i][s], frameR.splitMem[i][s]);
                    }
            }
    }
    wideLanesSwitchedOn = wideBefore;
}

// The speaker stage over a chunk of both channels against run() frame by frame, for
// cascade lengths from none to the longest, whole and fractional, in pairs and in wide
// registers where the processor has them.
TEST(CascadeLanes, TheSpeakerChunkGivesWhatRunGivesFrameByFrame)
{
    const bool wideBefore = wideLanesSwitchedOn;
    for (const bool wide : {false, true})
        for (const auto& [hSpeakr, lSpeakr] :
             {std::pair{0.0, 0.0}, {0.5, 0.4}, {1.0, 1.0}, {0.9, 0.05}, {0.3, 0.75}, {0.6, 0.85}})
        {
            wideLanesSwitchedOn = wide;
            SCOPED_TRACE(testing::Message() << (wide ? "wide " : "pairs ") << hSpeakr << " " << lSpeakr);
            SpeakerStage stage;
            stage.begin(hSpeakr, lSpeakr, 1.0884);
            SpeakerState byFrameL, byFrameR, chunkL, chunkR;
            for (int block = 0; block < 3; ++block)
            {
                const int32 count = block == 1 ? 1 : kFrameChunk;
                double left[kFrameChunk], right[kFrameChunk];
                for (int32 n = 0; n < count; ++n)
                {
                    left[n] = 0.7 * std::sin(0.21 * (n + 64 * block));
                    right[n] = -0.4 * std::cos(0.17 * (n + 64 * block));
                }
                double expectedL[kFrameChunk], expectedR[kFrameChunk];
                for (int32 n = 0; n < count; ++n)
                {
                    expectedL[n] = stage.run(left[n], byFrameL);
                    expectedR[n] = stage.run(right[n], byFrameR);
                }
                stage.runChunk(left, right, count, chunkL, chunkR);
                for (int32 n = 0; n < count; ++n)
                {
                    ASSERT_EQ(left[n], expectedL[n]) << n;
                    ASSERT_EQ(right[n], expectedR[n]) << n;
                }
            }
        }
    wideLanesSwitchedOn = wideBefore;
}
} // namespace
} // namespace taviromnivar::cabinets
