// The generic robustness matrix only sees registered effects; the strips get their own:
// block sizes 0, 1, 7 and 512, rates from 44.1 to 192 kHz, both precisions, silence,
// noise and non-finite input, every parameter at 0 and at 1. Every output stays finite.
#include "StripsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;

// Runs every entry of kStrips at four rates with three inputs, three parameter settings and both
// precisions, 10 * 4 * 3 * 3 * 2 = 720 runs. runMatrixCase builds a new strip, fills each block
// from inputSample and stops at the first non-finite output, naming strip, rate and frame. The
// frame count and the noise seed carry on from block to block, so the signal has no seams at block
// ends.
enum class Input
{
    Silence,
    Noise,
    NonFinite,
};

double inputSample(Input input, long frame, int channel, uint32& seed)
{
    switch (input)
    {
    case Input::Silence:
        return 0.0;
    case Input::Noise:
        seed = xorshift32(seed);
        // Maps the seed to -1 to 1: 4294967295 gives (1 - 0.5) * 2 = 1. The seed advances on each
        // call, so left and right get different noise.
        return (static_cast<double>(seed) / 4294967295.0 - 0.5) * 2.0;
    case Input::NonFinite:
        // Hits frames 5, 102, 199 and so on, which fall at changing places within the blocks.
        if (frame % 97 == 5)
            return channel == 0 ? std::numeric_limits<double>::quiet_NaN()
                                : std::numeric_limits<double>::infinity();
        return 0.5 * std::sin(0.01 * static_cast<double>(frame));
    }
    return 0.0;
}

template <typename T>
::testing::AssertionResult runMatrixCase(const StripCase& c, float rate, Input input, const float* setting)
{
    auto fx = c.factory();
    fx->sampleRate = rate;
    // A null setting keeps the strip's defaults.
    if (setting != nullptr)
        for (int32 i = 0; i < c.paramCount; ++i) fx->setParameter(i, *setting);
    // One round is 2064 frames and four make 8256. No entry may exceed 512, the size of the
    // buffers.
    const int blocks[] = {0, 1, 7, 512, 0, 512, 1, 7, 512, 512};
    std::vector<T> left(512), right(512);
    long frame = 0;
    uint32 seed = 12345u;
    for (int round = 0; round < 4; ++round)
        for (const int block : blocks)
        {
            for (int i = 0; i < block; ++i)
            {
                left[static_cast<std::size_t>(i)] = static_cast<T>(inputSample(input, frame + i, 0, seed));
                right[static_cast<std::size_t>(i)] = static_cast<T>(inputSample(input, frame + i, 1, seed));
            }
            // The same arrays are input and output, so every run is also in place.
            T* channels[2] = {left.data(), right.data()};
            processBlock<T>(*fx, channels, channels, block);
            for (int i = 0; i < block; ++i)
                if (!std::isfinite(left[static_cast<std::size_t>(i)]) ||
                    !std::isfinite(right[static_cast<std::size_t>(i)]))
                    return ::testing::AssertionFailure()
                           << c.name << " at " << rate << " Hz, frame " << frame + i;
            frame += block;
        }
    return ::testing::AssertionSuccess();
}

TEST(ConsoleStripRobustness, EveryStripStaysFinite)
{
    const float rates[] = {44100.0f, 48000.0f, 96000.0f, 192000.0f};
    const float zero = 0.0f, one = 1.0f;
    const float* settings[] = {nullptr, &zero, &one};
    for (const StripCase& c : kStrips)
        for (const float rate : rates)
            for (const Input input : {Input::Silence, Input::Noise, Input::NonFinite})
                for (const float* setting : settings)
                {
                    EXPECT_TRUE(runMatrixCase<float>(c, rate, input, setting));
                    EXPECT_TRUE(runMatrixCase<double>(c, rate, input, setting));
                }
}
} // namespace
} // namespace taviromnivar
