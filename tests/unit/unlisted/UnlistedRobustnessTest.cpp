// The unlisted effects never reach the registry's own robustness matrix, so they get one
// of their own: every effect built by its row's factory, through blocks of 0, 1, 7 and
// 512 frames at 44.1 to 192 kHz in both precisions, with silence, noise and NaN input and
// all parameters at 0 and at 1. Finite input must give finite output, and after a block
// with NaN in it the effect must be back to finite output.
#include "UnlistedEffects.h"

#include <limits>

namespace taviromnivar::testing
{
namespace
{
enum class Input
{
    Silence,
    Noise,
    NaN,
};

const float kRobustRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f};
const int kRobustBlocks[] = {0, 1, 7, 512};

double inputAt(Input input, long frame, int channel)
{
    switch (input)
    {
    case Input::Silence:
        return 0.0;
    case Input::Noise:
    {
        uint32 seed = static_cast<uint32>(frame * 2 + channel) * 2654435761u + 12345u;
        seed = xorshift32(xorshift32(seed));
        return seedToUnit(seed) * 2.0 - 1.0;
    }
    case Input::NaN:
        return frame % 3 == 1 ? std::numeric_limits<double>::quiet_NaN() : 0.5;
    }
    return 0.0;
}

// Runs the blocks; returns the first non-finite frame of a finite input, or -1.
template <typename T> long runBlocks(TavirOmnivarBase& fx, Input input, long& frame)
{
    std::vector<T> left(512), right(512);
    for (const int block : kRobustBlocks)
    {
        for (int i = 0; i < block; ++i)
        {
            left[static_cast<std::size_t>(i)] = static_cast<T>(inputAt(input, frame + i, 0));
            right[static_cast<std::size_t>(i)] = static_cast<T>(inputAt(input, frame + i, 1));
        }
        T* channels[2] = {left.data(), right.data()};
        processBlock<T>(fx, channels, channels, block);
        if (input != Input::NaN)
            for (int i = 0; i < block; ++i)
                if (!std::isfinite(left[static_cast<std::size_t>(i)]) ||
                    !std::isfinite(right[static_cast<std::size_t>(i)]))
                    return frame + i;
        frame += block;
    }
    return -1;
}

template <typename T> void checkEffect(const TavirRegistry::tqReg& row, float rate, const float* allParams)
{
    for (const Input input : {Input::Silence, Input::Noise, Input::NaN})
    {
        auto fx = row.factory();
        fx->sampleRate = rate;
        if (allParams != nullptr)
            for (int32 i = 0; i < row.paramCount; ++i) fx->setParameter(i, *allParams);
        long frame = 0;
        const long bad = runBlocks<T>(*fx, input, frame);
        EXPECT_EQ(bad, -1) << row.name << " at " << rate << " Hz, input " << static_cast<int>(input)
                           << (std::is_same_v<T, float> ? ", float" : ", double");
        if (input == Input::NaN)
        {
            // Noise after the NaN block: nothing non-finite may have stayed behind.
            const long after = runBlocks<T>(*fx, Input::Noise, frame);
            EXPECT_EQ(after, -1) << row.name << " stays non-finite after NaN input at " << rate << " Hz"
                                 << (std::is_same_v<T, float> ? ", float" : ", double");
        }
    }
}
} // namespace

class UnlistedRobustness : public ::testing::TestWithParam<std::string>
{
};

TEST_P(UnlistedRobustness, BlocksRatesPrecisionsAndInputs)
{
    const TavirRegistry::tqReg* row = rowOf(GetParam());
    ASSERT_NE(row, nullptr);
    for (const float rate : kRobustRates)
    {
        checkEffect<float>(*row, rate, nullptr);
        checkEffect<double>(*row, rate, nullptr);
    }
}

TEST_P(UnlistedRobustness, ParametersAtZeroAndOne)
{
    const TavirRegistry::tqReg* row = rowOf(GetParam());
    ASSERT_NE(row, nullptr);
    for (const float value : {0.0f, 1.0f})
        for (const float rate : {44100.0f, 192000.0f})
        {
            checkEffect<float>(*row, rate, &value);
            checkEffect<double>(*row, rate, &value);
        }
}

TEST_P(UnlistedRobustness, TextsStayInsideTheirBuffers)
{
    const TavirRegistry::tqReg* row = rowOf(GetParam());
    ASSERT_NE(row, nullptr);
    auto fx = row->factory();
    for (int32 i = 0; i < row->paramCount; ++i)
        for (const float value : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f})
        {
            fx->setParameter(i, value);
            char text[32];
            std::fill(std::begin(text), std::end(text), 'x');
            fx->getParameterDisplay(i, text);
            EXPECT_NE(std::find(std::begin(text), std::end(text), '\0'), std::end(text))
                << row->name << " " << i;
            float parsed = 0.25f;
            EXPECT_FALSE(fx->parameterTextToValue(i, "nan", &parsed) && std::isnan(parsed)) << row->name;
            EXPECT_FALSE(fx->parameterTextToValue(i, "text", &parsed)) << row->name;
        }
}

INSTANTIATE_TEST_SUITE_P(Unlisted, UnlistedRobustness, ::testing::ValuesIn(kUnlistedNames),
                         [](const ::testing::TestParamInfo<std::string>& nameInfo)
                         { return nameInfo.param; });
} // namespace taviromnivar::testing
