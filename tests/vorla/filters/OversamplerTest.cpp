// The processor's oversampler against the library's oversampling with the same filters:
// every up-sampled and down-sampled value the same to the bit, over blocks of changing
// length, with the up-sampled signal changed before it goes down as the processor does.

#include "FilterTestSupport.h"

#include "engine/Oversampler.h"
#include "host/StereoPair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr std::size_t kLargest = 300;

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Pair
{
    juce::dsp::Oversampling<double> reference{
        2, 1, juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false};
    vorla::TwoTimesOversampler fast{2};

    Pair()
    {
        reference.initProcessing(kLargest);
        reference.reset();
        fast.initProcessing(kLargest);
        fast.reset();
    }
};

// Runs both over the same blocks; false at the first value that differs.
::testing::AssertionResult sameOutput(Pair& p, const std::vector<std::size_t>& lengths, std::uint32_t seed)
{
    juce::AudioBuffer<double> a(2, static_cast<int>(kLargest)), b(2, static_cast<int>(kLargest));
    std::size_t at = 0;
    for (std::size_t block = 0; block < lengths.size(); ++block)
    {
        const std::size_t n = lengths[block];
        for (int ch = 0; ch < 2; ++ch)
            for (std::size_t i = 0; i < n; ++i)
            {
                // Noise with exact zeros and negative zeros among it.
                double x = vorlatest::whiteNoise(seed);
                if ((i + block) % 37 == 0) x = ((i + block) % 2 == 0) ? 0.0 : -0.0;
                a.setSample(ch, static_cast<int>(i), x);
                b.setSample(ch, static_cast<int>(i), x);
            }
        juce::dsp::AudioBlock<double> blockA = juce::dsp::AudioBlock<double>(a).getSubBlock(0, n);
        juce::dsp::AudioBlock<double> blockB = juce::dsp::AudioBlock<double>(b).getSubBlock(0, n);
        auto upA = p.reference.processSamplesUp(blockA);
        auto upB = p.fast.processSamplesUp(blockB);
        if (upA.getNumSamples() != 2 * n || upB.getNumSamples() != 2 * n)
            return ::testing::AssertionFailure() << "up-sampled length in block " << block;
        for (std::size_t ch = 0; ch < 2; ++ch)
            for (std::size_t i = 0; i < 2 * n; ++i)
            {
                const double ra = upA.getSample(static_cast<int>(ch), static_cast<int>(i));
                const double rb = upB.getSample(static_cast<int>(ch), static_cast<int>(i));
                if (!sameBits(ra, rb))
                    return ::testing::AssertionFailure()
                           << "up, channel " << ch << ", sample " << at + i / 2 << ": " << ra << " vs " << rb;
                // A change between up and down, as the filters make.
                const double shaped = ra * (1.0 + 0.25 * std::sin(0.01 * static_cast<double>(at + i)));
                upA.setSample(static_cast<int>(ch), static_cast<int>(i), shaped);
                upB.setSample(static_cast<int>(ch), static_cast<int>(i), shaped);
            }
        p.reference.processSamplesDown(blockA);
        p.fast.processSamplesDown(blockB);
        for (int ch = 0; ch < 2; ++ch)
            for (std::size_t i = 0; i < n; ++i)
                if (!sameBits(a.getSample(ch, static_cast<int>(i)), b.getSample(ch, static_cast<int>(i))))
                    return ::testing::AssertionFailure() << "down, channel " << ch << ", sample " << at + i
                                                         << ": " << a.getSample(ch, static_cast<int>(i))
                                                         << " vs " << b.getSample(ch, static_cast<int>(i));
        at += n;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(Oversampler, LatencyMatchesTheLibrary)
{
    Pair p;
    EXPECT_EQ(p.fast.getLatencyInSamples(), p.reference.getLatencyInSamples());
}

TEST(Oversampler, SameBitsAsTheLibraryOverBlocksOfEveryLength)
{
    const std::vector<std::vector<std::size_t>> runs = {
        {kLargest, kLargest, kLargest},            // whole blocks
        {1, 1, 2, 3, 1, 5, 8, 13, 21, 34, 55, 89}, // blocks shorter than the filters
        {7, kLargest, 1, 64, 299, 2, 150, kLargest, 33},
    };
    std::uint32_t seed = 777;
    for (const auto& lengths : runs)
    {
        Pair p;
        EXPECT_TRUE(sameOutput(p, lengths, seed++));
    }
}

// The sums sixteen at a time in the wide lanes and eight at a time without them: the
// library's values either way, over lengths on both sides of each group's edge.
TEST(Oversampler, SameBitsAsTheLibraryWithAndWithoutTheWideLanes)
{
    const bool wideBefore = taviromnivar::wideLanesSwitchedOn;
    std::uint32_t seed = 31;
    for (const bool wide : {false, true})
    {
        taviromnivar::wideLanesSwitchedOn = wide;
        Pair p;
        EXPECT_TRUE(sameOutput(p, {15, 16, 17, 7, 8, 9, 23, 24, 25, 31, 32, 33, kLargest}, seed++))
            << (wide ? "wide" : "narrow");
    }
    taviromnivar::wideLanesSwitchedOn = wideBefore;
}

TEST(Oversampler, ResetClearsTheHistoryAsTheLibraryDoes)
{
    Pair p;
    ASSERT_TRUE(sameOutput(p, {kLargest, 17}, 99));
    p.reference.reset();
    p.fast.reset();
    EXPECT_TRUE(sameOutput(p, {5, kLargest, 40}, 100));
}
