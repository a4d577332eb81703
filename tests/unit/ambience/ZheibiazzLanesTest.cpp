#include "host/effects/ambience/Zheibiazz.h"

#include "AmbienceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace taviromnivar::testing
{
namespace
{
using Effect = Zheibiazz::Zheibiazz;

// The control value that shows a count of taps.
float controlFor(int taps)
{
    return static_cast<float>(Zheibiazz::tapsFromText(taps));
}

// Tap counts around the groups of four and pairs the AVX forms take, up to the most, and
// the controls that set the sweeps' rate and the mix.
struct Setting
{
    int taps;
    float fullness;
    float dryWet;
};
const Setting kSettings[] = {{2, 0.0f, 1.0f},   {3, 0.0f, 1.0f},  {4, 0.3f, 1.0f},  {5, 1.0f, 1.0f},
                             {6, 0.0f, 0.5f},   {7, 0.7f, 1.0f},  {8, 0.0f, 1.0f},  {25, 0.0f, 1.0f},
                             {25, 1.0f, 0.25f}, {46, 0.5f, 1.0f}, {47, 0.0f, 1.0f}, {48, 1.0f, 1.0f}};

template <typename T> void expectLanesAgreeForEverySetting()
{
    for (const Setting& s : kSettings)
    {
        SCOPED_TRACE(::testing::Message() << s.taps << " taps, fullness " << s.fullness);
        expectLanesAgree<Effect, T>(
            [&](auto& fx)
            {
                fx.setParameter(Zheibiazz::kZheibiazz, controlFor(s.taps));
                fx.setParameter(Zheibiazz::kFullness, s.fullness);
                fx.setParameter(Zheibiazz::kDryWet, s.dryWet);
            });
    }
}

TEST(ZheibiazzLanes, WideFormsGiveThePlainFormsBitsForEveryTapCount)
{
    expectLanesAgreeForEverySetting<float>();
    expectLanesAgreeForEverySetting<double>();
}

// A count that falls and rises again between blocks: the sweeps beyond a smaller count
// stay where they were, in both forms, so the taps that come back sound the same.
Stereo<float> renderedThroughCounts(bool wide)
{
    const bool wideBefore = wideLanesSwitchedOn;
    wideLanesSwitchedOn = wide;
    auto fx = probeAt<Effect>(48000.0f);
    Stereo<float> buffers = filled<float>(512);
    Stereo<float> all;
    int block = 0;
    for (const int taps : {48, 5, 26, 3, 48})
    {
        fx->setParameter(Zheibiazz::kZheibiazz, controlFor(taps));
        for (std::size_t n = 0; n < buffers.size(); ++n)
        {
            const double t = static_cast<double>(n + 512 * static_cast<std::size_t>(block));
            buffers.left[n] = static_cast<float>(0.8 * std::sin(0.023 * t));
            buffers.right[n] = static_cast<float>(-0.6 * std::cos(0.041 * t));
        }
        processInBlocks(*fx, buffers, {7, 64, 129, 512});
        all.left.insert(all.left.end(), buffers.left.begin(), buffers.left.end());
        all.right.insert(all.right.end(), buffers.right.begin(), buffers.right.end());
        ++block;
    }
    wideLanesSwitchedOn = wideBefore;
    return all;
}

TEST(ZheibiazzLanes, WideFormsKeepTheSweepsBeyondTheCountAsThePlainFormsDo)
{
    const Stereo<float> wide = renderedThroughCounts(true);
    const Stereo<float> plain = renderedThroughCounts(false);
    ASSERT_EQ(wide.size(), plain.size());
    EXPECT_EQ(std::memcmp(wide.left.data(), plain.left.data(), wide.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(wide.right.data(), plain.right.data(), wide.size() * sizeof(float)), 0);
}
} // namespace
} // namespace taviromnivar::testing
