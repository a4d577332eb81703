// Every registered effect, through one matrix of signals, sample rates, block sizes and
// both precisions: nothing may crash, and finite input must give finite output.
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace
{
// Effects whose own arithmetic may legitimately leave the finite range, with the reason.
const std::map<std::string, std::string> kNonFiniteAllowed = {};

// A new signal needs its case in signalName and sampleOf and an entry in kSignals, as the matrix
// runs only what that array lists.
enum class Signal
{
    Silence,
    FullScaleSine,
    Impulse,
    DC,
    Denormal,
    IsolatedNaN,
    IsolatedInfinity,
};

const Signal kSignals[] = {Signal::Silence,  Signal::FullScaleSine, Signal::Impulse,         Signal::DC,
                           Signal::Denormal, Signal::IsolatedNaN,   Signal::IsolatedInfinity};
// With seven signals and two precisions, these four rates make 56 runs for each effect in the
// matrix test.
const float kRates[] = {44100.0f, 48000.0f, 96000.0f, 192000.0f};
// Played in this order through one instance, 4616 frames in all, so the blocks start at frames 0,
// 0, 1, 8 and 520. The empty block comes first, before the effect has seen any sample. No entry
// may exceed the 4096 samples that runSignal's buffers hold.
const int kBlocks[] = {0, 1, 7, 512, 4096};

const char* signalName(Signal s)
{
    switch (s)
    {
    case Signal::Silence:
        return "silence";
    case Signal::FullScaleSine:
        return "full-scale sine";
    case Signal::Impulse:
        return "impulse";
    case Signal::DC:
        return "DC";
    case Signal::Denormal:
        return "denormal";
    case Signal::IsolatedNaN:
        return "isolated NaN";
    case Signal::IsolatedInfinity:
        return "isolated infinity";
    }
    // Reached only by a value outside the enumerators; it gives every path a return.
    return "?";
}

// Depends on the frame counted from the start of the run, not on the block, so a signal carries on
// unbroken across block boundaries.
double sampleOf(Signal s, long frame, int channel, float rate)
{
    switch (s)
    {
    case Signal::Silence:
        return 0.0;
    case Signal::FullScaleSine:
        // The channel number is added as a phase in radians, so left and right differ and stereo
        // difference paths get a signal too.
        return std::sin(2.0 * 3.141592653589793 * 997.0 * static_cast<double>(frame) / rate + channel);
    case Signal::Impulse:
        // Frame 3 falls inside the block of 7, which covers frames 1 to 7, so the larger blocks
        // after it carry the response.
        return frame == 3 ? 1.0 : 0.0;
    case Signal::DC:
        // Opposite signs make the sum of the channels 0 and their difference 2.
        return channel == 0 ? 1.0 : -1.0;
    case Signal::Denormal:
        // Each precision meets a denormal in one channel: 1e-310 is denormal as a double but turns
        // to 0 as a float, while -3e-42 is denormal as a float and an ordinary double.
        return channel == 0 ? 1e-310 : -3e-42;
    case Signal::IsolatedNaN:
        return frame == 5 ? std::numeric_limits<double>::quiet_NaN() : 0.25;
    case Signal::IsolatedInfinity:
        return frame == 5 ? std::numeric_limits<double>::infinity() : 0.25;
    }
    return 0.0;
}

// For the other two signals the output is not checked; such a run only has to finish without
// crashing.
bool finiteInput(Signal s)
{
    return s != Signal::IsolatedNaN && s != Signal::IsolatedInfinity;
}

// GoogleTest calls for the parameters when it registers the tests, after static initialisation, so
// effects registered during that are in the list.
std::vector<std::string> registeredNames()
{
    std::vector<std::string> names;
    for (const auto& record : TavirRegistry::registry().registry) names.push_back(record.name);
    return names;
}

// Runs one signal through one fresh instance, block after block; false at the first
// non-finite output sample of a finite input.
template <typename T>
::testing::AssertionResult runSignal(const TavirRegistry::tqReg& record, Signal signal, float rate,
                                     const std::vector<float>* params)
{
    auto effect = record.factory();
    // Set before the parameters and the first block, so nothing is processed at another rate.
    effect->sampleRate = rate;
    // A null pointer leaves the effect at its defaults. Otherwise the vector needs a value for
    // each index reached, at most ten.
    if (params != nullptr)
        for (int32 i = 0; i < record.paramCount && i < 10; ++i)
            effect->setParameter(i, (*params)[static_cast<std::size_t>(i)]);
    std::vector<T> left(4096), right(4096);
    long frame = 0;
    for (const int block : kBlocks)
    {
        for (int i = 0; i < block; ++i)
        {
            left[static_cast<std::size_t>(i)] = static_cast<T>(sampleOf(signal, frame + i, 0, rate));
            right[static_cast<std::size_t>(i)] = static_cast<T>(sampleOf(signal, frame + i, 1, rate));
        }
        T* channels[2] = {left.data(), right.data()};
        // Input and output are the same buffers, so the loop below reads what the effect wrote.
        testing::processBlock<T>(*effect, channels, channels, block);
        if (finiteInput(signal))
            for (int i = 0; i < block; ++i)
                if (!std::isfinite(left[static_cast<std::size_t>(i)]) ||
                    !std::isfinite(right[static_cast<std::size_t>(i)]))
                    return ::testing::AssertionFailure()
                           << record.name << ": non-finite output for " << signalName(signal) << " at "
                           << rate << " Hz, block of " << block << ", frame " << frame + i << ", "
                           << (std::is_same_v<T, float> ? "float" : "double");
        frame += block;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

class EffectRobustness : public ::testing::TestWithParam<std::string>
{
protected:
    // GetParam() comes from registeredNames(), so the lookup finds it. The reference points into
    // the registry and is not a copy.
    const TavirRegistry::tqReg& record() const
    {
        const auto& registry = TavirRegistry::registry();
        return registry.registry[static_cast<std::size_t>(registry.find(GetParam()).value())];
    }
    bool mayLeaveFiniteRange() const { return kNonFiniteAllowed.count(GetParam()) > 0; }
};

TEST_P(EffectRobustness, SignalsRatesBlocksAndPrecisions)
{
    const auto& r = record();
    for (const float rate : kRates)
        for (const Signal signal : kSignals)
        {
            // Both precisions run even for an effect listed in kNonFiniteAllowed: the list excuses
            // non-finite output, not a crash.
            const auto asFloat = runSignal<float>(r, signal, rate, nullptr);
            const auto asDouble = runSignal<double>(r, signal, rate, nullptr);
            if (!mayLeaveFiniteRange())
            {
                EXPECT_TRUE(asFloat);
                EXPECT_TRUE(asDouble);
            }
        }
}

TEST_P(EffectRobustness, ParameterExtremes)
{
    const auto& r = record();
    for (const float value : {0.0f, 1.0f})
    {
        // Ten values match the cap in runSignal, so an effect with fewer parameters uses just the
        // first of them.
        const std::vector<float> params(10, value);
        for (const Signal signal : {Signal::FullScaleSine, Signal::Impulse, Signal::Silence})
        {
            // The precisions take different rates, which covers both without doubling the runs.
            const auto asFloat = runSignal<float>(r, signal, 48000.0f, &params);
            const auto asDouble = runSignal<double>(r, signal, 44100.0f, &params);
            if (!mayLeaveFiniteRange())
            {
                EXPECT_TRUE(asFloat) << "parameters at " << value;
                EXPECT_TRUE(asDouble) << "parameters at " << value;
            }
        }
    }
}

TEST_P(EffectRobustness, TextOperationsStayInsideTheirBuffers)
{
    const auto& r = record();
    auto effect = r.factory();
    for (int32 i = 0; i < r.paramCount && i < 10; ++i)
        for (const float value : {0.0f, 0.5f, 1.0f})
        {
            effect->setParameter(i, value);
            char name[32], label[32], display[32];
            // Filled with a non-zero character so that a terminator found below was written by the
            // effect, not left on the stack by chance.
            std::fill(std::begin(name), std::end(name), 'x');
            effect->getParameterName(i, name);
            effect->getParameterLabel(i, label);
            effect->getParameterDisplay(i, display);
            EXPECT_NE(std::find(std::begin(name), std::end(name), '\0'), std::end(name))
                << r.name << " " << i;
            // The effect may refuse the text; only a value it claims to have parsed has to be
            // finite.
            float parsed = -1.0f;
            if (effect->parameterTextToValue(i, "0.5", &parsed))
            {
                EXPECT_TRUE(std::isfinite(parsed)) << r.name;
            }
            // Refusing "nan" passes, and so does accepting it with some other number; only success
            // that yields NaN fails. The parse runs first, so isnan sees its result.
            EXPECT_FALSE(effect->parameterTextToValue(i, "nan", &parsed) && std::isnan(parsed)) << r.name;
        }
}

// Lets a build with no registered effects pass, where GoogleTest would otherwise report the suite
// as a failure for having no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EffectRobustness);
// The effect's name becomes the test's suffix, so one effect can be picked by a filter. GoogleTest
// requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllEffects, EffectRobustness, ::testing::ValuesIn(registeredNames()),
                         [](const ::testing::TestParamInfo<std::string>& effect) { return effect.param; });
} // namespace taviromnivar
