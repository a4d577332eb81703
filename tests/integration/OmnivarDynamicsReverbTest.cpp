// The last dynamics effects and the hall on the conference matrix, as a host meets them:
// a state that names one selects it, the host sees its controls, and it renders audio in
// both precisions.
#include "IntegrationSupport.h"

#include <string>
#include <tuple>

using namespace integration;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{
struct Named
{
    const char* effect;
    // The exact name that slot ctrl_0 must show once the effect has been selected.
    const char* firstControl;
};

const Named kEffects[] = {
    {"PengBroand", "Drive"},   {"Robryng", "Input Trim"},         {"Floglygund", "Input Gain"},
    {"Prialusk", "Prialusk"},  {"PrialuskSveil", "PrialuskNode"}, {"ShyjyzzLeisvyzz", "Thresh"},
    {"Gleiblifoalt", "Compr"}, {"dKvouglolt2", "Regen"},
};

class OmnivarNamedEffect : public testing::TestWithParam<std::tuple<Named, Precision>>
{
};

TEST_P(OmnivarNamedEffect, AStateNamingItSelectsItAndItRenders)
{
    const auto [named, precision] = GetParam();
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    // The state names the effect and carries no parameter values, so the selection can only come
    // from currentProcessorName.
    plugin->setComponentState(tavirrohost::wrapXmlAsBinary(
        std::string(R"(<?xml version="1.0" encoding="UTF-8"?> <tqomnivar streamingVersion="8524" )") +
        "currentProcessorName=\"" + named.effect + "\"/>"));
    // Stops here if another effect stayed selected, since the name and audio checks below would
    // then judge the wrong one.
    ASSERT_EQ(currentEffect(*plugin), named.effect);
    EXPECT_EQ(plugin->parameterName(indexOfId(*plugin, "ctrl_0")), named.firstControl);

    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 512, precision, error)) << error;
    const Signal input = noise(2, 48000, 48000.0, 17u, 0.5);
    const auto output = plugin->render(input, 0, error);
    ASSERT_TRUE(output.has_value()) << error;
    ASSERT_EQ(output->numChannels(), 2);
    EXPECT_TRUE(allFinite(*output));
    // The input noise peaks at 0.5, which gives an RMS of about 0.29, so this floor only catches a
    // channel that is practically silent.
    for (const auto& channel : output->channels) EXPECT_GT(rms(channel), 1e-3);
}

// Combine pairs the eight effects with both precisions, which makes 16 tests with names like
// PengBroand_float. Effect names added to the table must hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    DynamicsAndHall, OmnivarNamedEffect,
    testing::Combine(testing::ValuesIn(kEffects), testing::Values(Precision::single, Precision::twice)),
    [](const testing::TestParamInfo<std::tuple<Named, Precision>>& param)
    { return std::string(std::get<0>(param.param).effect) + "_" + precisionName(std::get<1>(param.param)); });
} // namespace
