// The tape and lo-fi effects through the built bundle: a saved state names each one, the
// host sees its parameter names, and it renders audio that it has changed.
#include "IntegrationSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace integration;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{
// One row of the table below. The position of a value is its parameter number: values[i] is saved
// as tqp_i and read back from the host parameter ctrl_i.
struct NamedEffect
{
    const char* name;
    // The name the host must show for ctrl_0; the names of the later parameters are not compared.
    const char* firstParameter;
    // The values the state holds: a state gives every parameter it does not name the value 0.
    std::vector<float> values;
};

const NamedEffect kEffects[] = {
    {"HoaRiplasSkypaet2", "Input Trim", {0.6f, 0.56234133f, 0.5f}},
    {"LyvrutRiplas", "Intense", {0.5f, 0.5f}},
    {"PoarkViark", "Rate", {0.5f, 0.5f}},
    {"PoarkViark2", "Rate", {0.5f, 0.5f, 0.3f, 1.0f}},
    {"PoarkViark3", "Rate", {0.6f, 0.3f, 1.0f}},
    {"PoarkViark4", "DownRez", {0.618f, 0.618f, 0.382f, 1.0f}},
    {"PoarkViark5", "Poarkviark", {0.5f, 1.0f, 0.0f, 0.3f, 0.0f, 1.0f}},
    {"PoarkFylt", "PoarkFylt", {0.3f, 0.5f, 1.0f}},
    {"ShiaTweiskaek", "Hi Freq", {0.5f, 0.6f, 0.8f, 0.5f, 0.6f, 0.5f, 0.5f, 0.6f, 0.5f, 1.0f}},
    {"SniskBreproult", "Input", {0.5f, 0.3f, 0.5f, 1.0f}},
    {"Lael", "Lael", {0.8f, 1.0f}},
    {"Mebraesk", "DeFreq", {0.4f, 0.4f, 1.0f}},
    {"Mebraesk2", "DeFreq", {0.6f, 0.66f, 1.0f}},
    {"SheshongBos", "Wear", {0.064f, 1.0f}},
    {"SnitwulmSheshongBos", "Freq", {0.064f, 1.0f}},
    {"BlorvSaekreik", "Bunny", {0.5f}},
    {"Koaplougu", "Wreck", {0.8f}},
};

// Turns {0.5f, 0.3f} into tqp_0="0.500000" tqp_1="0.300000", each followed by a space that keeps
// it apart from the next. std::to_string writes six decimals, so 0.56234133 is saved as 0.562341;
// the read-back tolerance of 1e-6 leaves room for that rounding.
std::string attributes(const std::vector<float>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += "tqp_" + std::to_string(i) + "=\"" + std::to_string(values[i]) + "\" ";
    return text;
}

struct EffectAndPrecision
{
    NamedEffect effect;
    Precision precision;
};

// Pairs each row with both precisions, single first, so the 17 rows give 34 cases. The rows are
// copied, but their name pointers stay valid because they point to string literals.
std::vector<EffectAndPrecision> cases()
{
    std::vector<EffectAndPrecision> all;
    for (const NamedEffect& e : kEffects)
        for (const Precision p : {Precision::single, Precision::twice}) all.push_back({e, p});
    return all;
}
} // namespace

class TapeLoFiByName : public testing::TestWithParam<EffectAndPrecision>
{
};

TEST_P(TapeLoFiByName, SelectedByItsSavedNameItRendersChangedAudio)
{
    const auto& [effect, precision] = GetParam();
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    plugin->setComponentState(tavirrohost::wrapXmlAsBinary(
        std::string(R"(<?xml version="1.0" encoding="UTF-8"?> <tqomnivar streamingVersion="8524" )") +
        "currentProcessorName=\"" + effect.name + "\" " + attributes(effect.values) +
        R"( inlev="0.5011872336272724" outlev="0.5011872336272724" monoBehaviour="0"/>)"));
    // Stops here if another effect is selected, since the parameter and audio checks below would
    // then be about the wrong one.
    ASSERT_EQ(currentEffect(*plugin), effect.name);
    EXPECT_EQ(plugin->parameterName(indexOfId(*plugin, "ctrl_0")), effect.firstParameter);
    for (std::size_t i = 0; i < effect.values.size(); ++i)
        EXPECT_NEAR(plugin->parameterValue(indexOfId(*plugin, "ctrl_" + std::to_string(i))), effect.values[i],
                    1e-6)
            << i;

    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 512, precision, error)) << error;
    const Signal input = noise(2, 48000, 48000.0, 17u, 0.5);
    const auto output = plugin->render(input, 0, error);
    ASSERT_TRUE(output.has_value()) << error;
    // The loop below indexes two channels, so any other count has to end the test first.
    ASSERT_EQ(output->numChannels(), 2);
    EXPECT_TRUE(allFinite(*output));
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        const auto& out = output->channels[ch];
        const auto& in = input.channels[ch];
        // Silence also differs from the noise, so the difference check alone would accept a mute
        // effect; this level check rules that out.
        EXPECT_GT(rms(out), 1e-3) << "channel " << ch << " is silent";
        double difference = 0.0;
        // Keeps the largest gap between samples at the same index, so a single sample more than
        // 1e-3 away from the input is enough to count as changed.
        for (std::size_t i = 0; i < out.size(); ++i)
            difference = std::max(difference, std::abs(out[i] - in[i]));
        EXPECT_GT(difference, 1e-3) << "channel " << ch << " passes the input unchanged";
    }
    // Its own state names it.
    EXPECT_EQ(xmlAttribute(pluginXml(*plugin), "currentProcessorName").value_or(""), effect.name);
}

// The suffix makes names such as PoarkFylt_single. GoogleTest needs them unique and made of
// letters, digits and underscores, which also binds the names of new table rows.
INSTANTIATE_TEST_SUITE_P(Effects, TapeLoFiByName, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<EffectAndPrecision>& param)
                         {
                             return std::string(param.param.effect.name) +
                                    (param.param.precision == Precision::single ? "_single" : "_double");
                         });
