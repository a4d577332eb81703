// Every plug-in bundle the build makes, as a host meets it: it loads, shows its
// parameters, renders finite audio in float and double, and a state saved from one
// instance restores every parameter value into another.
#include "IntegrationSupport.h"

#include <algorithm>
#include <filesystem>

namespace integration
{
namespace
{
// GoogleTest calls this while registering the suite, before a test body runs, so the tests cover
// what is in the folder at that moment. Names come without ".vst3", which bundlePath() puts back.
std::vector<std::string> builtBundles()
{
    std::vector<std::string> names;
    // With an error code, a missing folder gives an iterator already at its end instead of an
    // exception, so the list is then empty.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(TAVIRRO_BUNDLE_DIR, ignored))
        if (entry.path().extension() == ".vst3") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the order of the tests the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string bundlePath(const std::string& name)
{
    return std::string(TAVIRRO_BUNDLE_DIR) + "/" + name + ".vst3";
}

// EXPECT records a failed load but does not end the test, so callers must ASSERT the pointer
// before they use it.
std::unique_ptr<tavirrohost::HostedPlugin> load(const std::string& name)
{
    std::string error;
    auto plugin = tavirrohost::HostedPlugin::load(bundlePath(name), error);
    EXPECT_NE(plugin, nullptr) << name << ": " << error;
    return plugin;
}

// The plug-in's own parameters, without those the frameworks' VST3 layers add.
std::vector<tavirrohost::ParameterInfo> ownParameters(const tavirrohost::HostedPlugin& plugin)
{
    // Compared as whole names, so a longer name that merely contains "Program" stays in. The "MIDI
    // CC " group is matched by its prefix instead.
    static const std::vector<std::string> framework = {"Bypass",      "Program", "Current Program",
                                                       "Buffer Size", "Latency", "Sample Rate"};
    std::vector<tavirrohost::ParameterInfo> own;
    for (const auto& p : plugin.parameters())
        if (p.automatable && std::find(framework.begin(), framework.end(), p.name) == framework.end() &&
            p.name.rfind("MIDI CC ", 0) != 0)
            own.push_back(p);
    return own;
}
} // namespace

class EveryBundle : public testing::TestWithParam<std::string>
{
};

TEST_P(EveryBundle, RendersFiniteAudioInBothPrecisions)
{
    for (const auto precision : {tavirrohost::Precision::single, tavirrohost::Precision::twice})
    {
        // A new instance for each precision, so the double pass inherits nothing from the float
        // pass.
        auto plugin = load(GetParam());
        ASSERT_NE(plugin, nullptr);
        std::string error;
        if (!plugin->prepare(48000.0, 512, precision, error))
        {
            // Only the framework-based plug-ins take 64-bit samples.
            ASSERT_EQ(precision, tavirrohost::Precision::twice) << error;
            continue;
        }
        // A plug-in without inputs still gets two channels. One second is deliberately not a whole
        // number of blocks: 93 x 512 = 47616 frames leave 384 over.
        const auto input = noise(plugin->numInputs() > 0 ? plugin->numInputs() : 2, 48000, 48000.0, 7u, 0.5);
        const auto output = plugin->render(input, 512, error);
        ASSERT_TRUE(output.has_value()) << error;
        EXPECT_TRUE(allFinite(*output)) << GetParam() << " in " << precisionName(precision);
        EXPECT_GT(output->numFrames(), 0);
    }
}

TEST_P(EveryBundle, StateRestoresEveryParameterIntoAnotherInstance)
{
    auto first = load(GetParam());
    ASSERT_NE(first, nullptr);
    const auto own = ownParameters(*first);
    // Move a few parameters away from their defaults so the state has something to carry.
    for (std::size_t k = 0; k < own.size() && k < 4; ++k)
    {
        const auto& p = own[k];
        // A stepped parameter goes to its second step: 5 steps give 1 / 4 = 0.25. Others go to the
        // far side of the middle: a default of 0.3 gives 0.7, and 0.5 gives 0.2.
        const float target = p.discrete && p.numSteps > 1 ? 1.0f / static_cast<float>(p.numSteps - 1)
                                                          : (p.defaultValue < 0.5f ? 0.7f : 0.2f);
        first->setParameter(p.index, target);
    }
    // A host's engine runs while the transport stands still: an empty block hands the
    // new values to the processor before the host saves.
    std::string error;
    ASSERT_TRUE(first->prepare(48000.0, 512, tavirrohost::Precision::single, error)) << error;
    std::vector<float> left(1), right(1);
    float* channels[2] = {left.data(), right.data()};
    first->process(channels, 2, 1);
    tavirrohost::HostRuntime::pumpMessages(50);
    const auto state = first->state();
    ASSERT_FALSE(state.empty()) << GetParam();

    auto second = load(GetParam());
    ASSERT_NE(second, nullptr);
    // The second instance gets neither prepare() nor a block, so the values must show without
    // audio having run.
    second->setState(state);
    tavirrohost::HostRuntime::pumpMessages(50);
    // Vorla's pattern selectors follow the pattern that plays, which changes on the
    // pattern's own boundary rather than at once; the state holds the playing one.
    const std::vector<std::string> followPlayback = {"Cutoff Pattern", "Res Pattern"};
    for (const auto& p : own)
    {
        if (std::find(followPlayback.begin(), followPlayback.end(), p.name) != followPlayback.end()) continue;
        // The reference is what the first instance reports, not the target set above, so rounding
        // to a step does not count as a difference. Parameters that were not moved are compared
        // too.
        EXPECT_NEAR(second->parameterValue(p.index), first->parameterValue(p.index), 1e-6f)
            << GetParam() << ": " << p.name;
    }
}

// One instance takes the damaged states one after another, so it must also survive what an earlier
// one left behind. Nothing is asked of the restored values, just a render that succeeds and stays
// finite.
TEST_P(EveryBundle, DamagedStatesLeaveItRunning)
{
    auto plugin = load(GetParam());
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->prepare(44100.0, 256, tavirrohost::Precision::single, error)) << error;
    const auto good = plugin->componentState();
    std::vector<std::vector<std::uint8_t>> variants;
    // Prefixes of the good state, the empty one first: 6400 bytes give a step of 100 and 64 cuts.
    // Below 64 bytes the division gives 0, and without the max the loop would never advance.
    for (std::size_t cut = 0; cut < good.size(); cut += std::max<std::size_t>(1, good.size() / 64))
        variants.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
    // Each copy starts from the good state and has all eight bits of a single byte flipped, so the
    // damage sits in one place at a time.
    for (std::size_t at = 0; at < good.size(); at += std::max<std::size_t>(1, good.size() / 128))
    {
        auto v = good;
        v[at] = static_cast<std::uint8_t>(~v[at]);
        variants.push_back(std::move(v));
    }
    variants.push_back(std::vector<std::uint8_t>(4096, 0xff));
    const auto channels = plugin->numInputs() > 0 ? plugin->numInputs() : 2;
    for (const auto& v : variants)
    {
        plugin->setComponentState(v);
        const auto output = plugin->render(noise(channels, 256, 44100.0, 3u, 0.25), 256, error);
        ASSERT_TRUE(output.has_value()) << GetParam() << ": " << error;
        EXPECT_TRUE(allFinite(*output)) << GetParam();
    }
}

TEST_P(EveryBundle, ItsEditorOpensAndPaints)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    std::string name = GetParam();
    std::replace(name.begin(), name.end(), ' ', '-');
    const auto path =
        (std::filesystem::path(TAVIRRO_TEST_OUTPUT_DIR) / "screenshots" / (name + ".png")).string();
    auto plugin = load(GetParam());
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->saveEditorScreenshot(path, error)) << GetParam() << ": " << error;
    // The file is read back because a reported success does not show that anything was painted; a
    // window filled with one flat colour fails the colour count.
    const auto picture = tavirrohost::summarisePng(path);
    ASSERT_TRUE(picture.has_value()) << path;
    EXPECT_GE(picture->width, 50) << GetParam();
    EXPECT_GE(picture->height, 50) << GetParam();
    EXPECT_GT(picture->distinctColours, 8) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Built, EveryBundle, testing::ValuesIn(builtBundles()),
                         [](const testing::TestParamInfo<std::string>& bundle)
                         {
                             std::string name = bundle.param;
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so "Tavirro Omnivar" becomes "Tavirro_Omnivar".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });
// Without this, an empty bundle list would make GoogleTest report the suite as a failure for
// having no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryBundle);
} // namespace integration
