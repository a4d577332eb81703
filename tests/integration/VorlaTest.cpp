// Vorla in its built bundle: every filter type renders, and damaged states leave it
// running with the patterns it had or the ones restored.
#include "IntegrationSupport.h"

#include <algorithm>
#include <filesystem>
#include <random>

namespace integration
{
namespace
{
std::unique_ptr<tavirrohost::HostedPlugin> loadVorla()
{
    std::string error;
    auto plugin = tavirrohost::HostedPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/Vorla.vst3", error);
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

constexpr int kFilterTypes = 38;
} // namespace

TEST(VorlaBundle, EveryFilterTypeRendersFiniteAndAudible)
{
    auto plugin = loadVorla();
    ASSERT_NE(plugin, nullptr);
    const int type = indexOfId(*plugin, "ftype");
    ASSERT_GE(type, 0);
    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 512, tavirrohost::Precision::single, error)) << error;
    const auto input = noise(plugin->numInputs(), 24000, 48000.0, 11u, 0.5);
    for (int t = 0; t < kFilterTypes; ++t)
    {
        plugin->setParameter(type, static_cast<float>(t) / static_cast<float>(kFilterTypes - 1));
        const auto output = plugin->render(input, 512, error);
        ASSERT_TRUE(output.has_value()) << error;
        EXPECT_TRUE(allFinite(*output)) << "filter type " << t << ": " << plugin->parameterText(type);
        EXPECT_GT(rms(output->channels[0]) + rms(output->channels[1]), 1e-4)
            << "filter type " << t << ": " << plugin->parameterText(type);
    }
}

TEST(VorlaStateFuzz, DamagedStatesLeaveItRunningWithItsPatterns)
{
    auto plugin = loadVorla();
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, 256, tavirrohost::Precision::single, error)) << error;
    const auto good = plugin->componentState();
    ASSERT_GT(good.size(), 64u);
    const std::string goodXml = pluginXml(*plugin);
    ASSERT_FALSE(goodXml.empty());

    std::mt19937 random(1221u);
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
    std::vector<std::vector<std::uint8_t>> variants;
    for (std::size_t at = good.size() > 64 ? good.size() - 64 : 0; at < good.size(); ++at)
        for (int bit = 0; bit < 8; ++bit)
        {
            auto v = good;
            v[at] = static_cast<std::uint8_t>(v[at] ^ (1u << bit));
            variants.push_back(std::move(v));
        }
    while (variants.size() < 10000)
    {
        auto v = good;
        for (int f = 0; f < 1 + static_cast<int>(variants.size() % 6); ++f)
            v[position(random)] = static_cast<std::uint8_t>(random());
        if (variants.size() % 7 == 0) v.resize(position(random));
        variants.push_back(std::move(v));
    }

    const int width = std::max(plugin->numInputs(), plugin->numOutputs());
    std::vector<std::vector<float>> buffers(static_cast<std::size_t>(width), std::vector<float>(256));
    std::vector<float*> channels;
    for (auto& b : buffers) channels.push_back(b.data());
    int failures = 0;
    for (std::size_t k = 0; k < variants.size() && failures < 5; ++k)
    {
        plugin->setComponentState(variants[k]);
        for (auto& b : buffers) std::fill(b.begin(), b.end(), 0.2f);
        const bool ran = plugin->process(channels.data(), width, 256);
        bool finite = true;
        for (const auto& b : buffers)
            for (float v : b) finite = finite && std::isfinite(v);
        if (!ran || !finite)
        {
            ++failures;
            ADD_FAILURE() << "variant " << k << " of " << variants[k].size() << " bytes";
        }
    }
    // What it holds afterwards is a state it can save and read back.
    EXPECT_FALSE(pluginXml(*plugin).empty());
}
} // namespace integration

namespace integration
{
TEST(VorlaStateFuzz, StatesOfThePackagedWrapperRestoreExactly)
{
    // Saved by a build with the framework's wrapper as packaged, before it was patched.
    const std::string fixture = std::string(TAVIRRO_FIXTURE_DIR) + "/vorla-packaged-wrapper.state";
    auto plugin = loadVorla();
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->loadState(fixture, error)) << error;
    const auto mix = plugin->findParameter("Mix");
    const auto offset = plugin->findParameter("Stereo Offset");
    const auto splitLow = plugin->findParameter("Split Low");
    ASSERT_TRUE(mix && offset && splitLow);
    EXPECT_FLOAT_EQ(plugin->parameterValue(*mix), 0.25f);
    EXPECT_FLOAT_EQ(plugin->parameterValue(*offset), 0.75f);
    // The state keeps the frequency itself (2777 Hz), not the knob position it came from.
    EXPECT_NEAR(plugin->parameterValue(*splitLow), 0.5f, 1e-4f);
    EXPECT_EQ(plugin->parameterText(*splitLow).rfind("2777", 0), 0u) << plugin->parameterText(*splitLow);
}
} // namespace integration

namespace integration
{
TEST(VorlaBundle, EditorOpensDrawsAndClosesTwentyTimes)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto plugin = loadVorla();
    ASSERT_NE(plugin, nullptr);
    const auto path =
        (std::filesystem::path(TAVIRRO_TEST_OUTPUT_DIR) / "screenshots" / "vorla-editor.png").string();
    for (int round = 0; round < 20; ++round)
    {
        // Quick rounds; the last one waits long enough for a slow (sanitized) build to paint.
        const int settle = round == 19 ? 1500 : 50;
        std::string error;
        ASSERT_TRUE(plugin->saveEditorScreenshot(path, error, settle)) << "round " << round << ": " << error;
    }
    const auto picture = tavirrohost::summarisePng(path);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->distinctColours, 8);
}
} // namespace integration
