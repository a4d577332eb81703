// The paired frame loop reads, guards and dithers each lane as the per-channel one does,
// with a non-number, an infinity or a guarded sample in either lane or both; and the
// sampler-style filters give the same bits with the wide lanes switched on and off.
#include "XyzTestSupport.h"

#include "host/effects/xyzfilters/LBoagraem.h"
#include "host/effects/xyzfilters/LBoagraem2.h"
#include "host/effects/xyzfilters/LPapulm.h"
#include "host/effects/xyzfilters/LPapulm2.h"
#include "host/effects/xyzfilters/LSnotux.h"
#include "host/effects/xyzfilters/LSnotux2.h"
#include "host/effects/xyzfilters/LVaebliand.h"
#include "host/effects/xyzfilters/LVaebliand2.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
using namespace xyzfilters;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Around the guard threshold, zeros of both signs, non-numbers and ordinary samples.
const double kSamples[] = {0.0,
                           -0.0,
                           kGuardThreshold,
                           -kGuardThreshold,
                           std::nextafter(kGuardThreshold, 0.0),
                           1e-30,
                           0.25,
                           -0.75,
                           kNaN,
                           -kNaN,
                           kInf,
                           -kInf,
                           std::numeric_limits<double>::max()};

TEST(XyzFrameLanes, PairedReadGivesReadSampleInEachLane)
{
    const uint32 seedL = 2000000000u;
    const uint32 seedR = 17u;
    for (const double l : kSamples)
        for (const double r : kSamples)
        {
            const StereoPair read = readSamplePair(l, r, seedL, seedR);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read[0]),
                      std::bit_cast<std::uint64_t>(readSample(l, seedL)))
                << l << " " << r;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read[1]),
                      std::bit_cast<std::uint64_t>(readSample(r, seedR)))
                << l << " " << r;
        }
}

// A step that keeps the sign of zero and reaches the float's subnormal and overflow
// ranges, so that every branch of the dither is taken.
template <typename T> void compareLoops()
{
    std::vector<T> left, right;
    const double scales[] = {1.0, 1e-40, 1e39};
    for (const double scale : scales)
        for (const double l : kSamples)
            for (const double r : kSamples)
            {
                left.push_back(static_cast<T>(l * scale));
                right.push_back(static_cast<T>(r));
            }
    const int32 frames = static_cast<int32>(left.size());
    std::vector<T> outL(left.size()), outR(left.size()), pairL(left.size()), pairR(left.size());
    T* in[2] = {left.data(), right.data()};
    T* out[2] = {outL.data(), outR.data()};
    T* pairOut[2] = {pairL.data(), pairR.data()};
    uint32 seedL = 123456789u, seedR = 987654321u;
    uint32 pairSeedL = seedL, pairSeedR = seedR;
    runFrames(in, out, frames, seedL, seedR,
              [](double& l, double& r, int32 frame)
              {
                  l = l * 3.0 + static_cast<double>(frame % 3) * 1e-42;
                  r = r * -0.5;
              });
    runFramePairs(in, pairOut, frames, pairSeedL, pairSeedR,
                  [](StereoPair& x, int32 frame)
                  { x = x * pairOf(3.0, -0.5) + pairOf(static_cast<double>(frame % 3) * 1e-42, 0.0); });
    EXPECT_EQ(seedL, pairSeedL);
    EXPECT_EQ(seedR, pairSeedR);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(outL[i])),
                  std::bit_cast<std::uint64_t>(static_cast<double>(pairL[i])))
            << "frame " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(outR[i])),
                  std::bit_cast<std::uint64_t>(static_cast<double>(pairR[i])))
            << "frame " << i;
    }
}

TEST(XyzFrameLanes, PairedLoopGivesTheFrameLoopInFloat)
{
    compareLoops<float>();
}

TEST(XyzFrameLanes, PairedLoopGivesTheFrameLoopInDouble)
{
    compareLoops<double>();
}

// A sampler-style filter at settings that take every count of further stages, a wet
// share below 1 and gains other than 1, on blocks of uneven sizes, from the same seeds.
template <class Effect> void compareLanes()
{
    const bool wideBefore = wideLanesSwitchedOn;
    for (const float p : {0.2f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f})
    {
        SCOPED_TRACE(std::string(Effect::effectName) + " poles " + std::to_string(p));
        std::vector<float> in(1500);
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<float>(0.6 * std::sin(0.031 * static_cast<double>(i)));
        in[40] = std::numeric_limits<float>::quiet_NaN();
        in[41] = 0.0f;
        Stereo<float> results[2];
        for (const bool wide : {false, true})
        {
            wideLanesSwitchedOn = wide;
            Seeded<Effect> fx;
            fx.setParameter(lseries::kInput, 0.13f);
            fx.setParameter(lseries::kOutput, 0.7f);
            fx.setParameter(lseries::kPoles, p);
            results[wide ? 1 : 0] = runFloat(fx, in, std::vector<float>(in.rbegin(), in.rend()));
        }
        wideLanesSwitchedOn = wideBefore;
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(results[0].left[i]),
                      std::bit_cast<std::uint32_t>(results[1].left[i]))
                << "frame " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(results[0].right[i]),
                      std::bit_cast<std::uint32_t>(results[1].right[i]))
                << "frame " << i;
        }
    }
}

TEST(XyzFrameLanes, SamplerFiltersGiveTheSameBitsWithAndWithoutWideLanes)
{
    compareLanes<LSnotux::LSnotux>();
    compareLanes<LBoagraem::LBoagraem>();
    compareLanes<LVaebliand::LVaebliand>();
    compareLanes<LPapulm::LPapulm>();
    compareLanes<LSnotux2::LSnotux2>();
    compareLanes<LBoagraem2::LBoagraem2>();
    compareLanes<LVaebliand2::LVaebliand2>();
    compareLanes<LPapulm2::LPapulm2>();
}
// A smoothed sampler-style filter whose every frame runs the same stages takes the
// block's fixed run; told before each block that its frames differ, it takes the run
// that tests every stage in every frame. Both give the same bits at settings that hold
// no, one, two and three further stages, a wet share below 1 and a glide across them,
// on blocks of uneven sizes.
template <class Effect> void compareFixedStaging()
{
    std::vector<float> in(1800);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(0.6 * std::sin(0.027 * static_cast<double>(i)));
    const int32 lengths[] = {1, 64, 200, 7, 333, 64, 2, 512, 64, 311};
    for (const float p : {0.3f, 0.5f, 0.6f, 0.8f, 0.95f, 1.0f})
    {
        SCOPED_TRACE(std::string(Effect::effectName) + " poles " + std::to_string(p));
        Seeded<Effect> fixed;
        Seeded<Effect> tested;
        for (Seeded<Effect>* fx : {&fixed, &tested})
        {
            fx->setParameter(lseries::kInput, 0.13f);
            fx->setParameter(lseries::kOutput, 0.7f);
            fx->setParameter(lseries::kPoles, p);
        }
        std::vector<float> outFixed[2] = {in, in};
        std::vector<float> outTested[2] = {in, in};
        std::reverse(outFixed[1].begin(), outFixed[1].end());
        outTested[1] = outFixed[1];
        std::size_t done = 0;
        for (std::size_t block = 0; done < in.size(); ++block)
        {
            // A glide of "Poles" halfway through, across the stage counts.
            if (block == 5)
                for (Seeded<Effect>* fx : {&fixed, &tested}) fx->setParameter(lseries::kPoles, 1.0f - p);
            const int32 length =
                std::min(lengths[block % std::size(lengths)], static_cast<int32>(in.size() - done));
            const double poles = static_cast<double>(tested.getParameter(lseries::kPoles));
            tested.stagingFrom = std::bit_cast<std::uint64_t>(tested.polesPair.paramTo);
            tested.stagingTo = std::bit_cast<std::uint64_t>(poles * poles);
            tested.stagingFrames = length;
            tested.stagingRuns = Effect::kRunsVary;
            float* a[2] = {outFixed[0].data() + done, outFixed[1].data() + done};
            float* b[2] = {outTested[0].data() + done, outTested[1].data() + done};
            fixed.processReplacing(a, a, length);
            tested.processReplacing(b, b, length);
            done += static_cast<std::size_t>(length);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (std::size_t i = 0; i < in.size(); ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(outFixed[ch][i]),
                          std::bit_cast<std::uint32_t>(outTested[ch][i]))
                    << "channel " << ch << " frame " << i;
    }
}

TEST(XyzFrameLanes, SmoothedFiltersGiveTheSameBitsWithTheStagingFixedForTheBlock)
{
    compareFixedStaging<LSnotux2::LSnotux2>();
    compareFixedStaging<LBoagraem2::LBoagraem2>();
    compareFixedStaging<LVaebliand2::LVaebliand2>();
    compareFixedStaging<LPapulm2::LPapulm2>();
}
} // namespace
} // namespace taviromnivar::testing
