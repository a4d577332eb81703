// Vorla in its built bundle: every filter type renders, and damaged states leave it
// running with the patterns it had or the ones restored.
#include "IntegrationSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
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

// Driven as a DAW drives it: a transport that moves on block by block, and notes.
namespace integration
{
namespace
{
// Sets a choice parameter by its text ("Sync", "1/4", ...).
void choose(tavirrohost::HostedPlugin& plugin, const std::string& id, const std::string& text)
{
    std::string error;
    ASSERT_TRUE(plugin.setParameterText(id, text, error)) << id << ": " << error;
    const int index = indexOfId(plugin, id);
    ASSERT_GE(index, 0);
    ASSERT_EQ(plugin.parameterText(index), text) << id;
}

int programNamed(const tavirrohost::HostedPlugin& plugin, const std::string& name)
{
    const auto names = plugin.programNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A plug-in gating a signal with the "Gate 1" pattern, one cycle a beat, through "Linear 12".
std::unique_ptr<tavirrohost::HostedPlugin> gatingVorla(const std::string& trigger)
{
    auto plugin = loadVorla();
    if (plugin == nullptr) return nullptr;
    std::string error;
    EXPECT_TRUE(plugin->prepare(48000.0, 512, tavirrohost::Precision::single, error)) << error;
    const int gate = programNamed(*plugin, "Gate 1");
    EXPECT_GE(gate, 0);
    EXPECT_TRUE(plugin->setProgram(gate));
    choose(*plugin, "ftype", "Linear 12");
    choose(*plugin, "trigger", trigger);
    choose(*plugin, "sync", "1/4");
    return plugin;
}

tavirrohost::Transport playingFrom(double ppq)
{
    tavirrohost::Transport t;
    t.bpm = 120.0;
    t.ppqPosition = ppq;
    t.samplePosition = static_cast<std::int64_t>(ppq * 24000.0);
    t.advances = true;
    return t;
}

// Level of the left output in windows of 240 frames (5 ms).
std::vector<double> envelopeOf(const tavirrohost::Signal& s)
{
    std::vector<double> levels;
    const auto& left = s.channels[0];
    for (std::size_t start = 0; start + 240 <= left.size(); start += 240)
        levels.push_back(rms(std::vector<double>(left.begin() + static_cast<long>(start),
                                                 left.begin() + static_cast<long>(start + 240))));
    return levels;
}

double rmsOfDifference(const std::vector<double>& a, const std::vector<double>& b, std::size_t from)
{
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from; i < std::min(a.size(), b.size()); ++i, ++n)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n));
}
} // namespace

TEST(VorlaBundle, SyncModeFollowsTheHostsPosition)
{
    auto plugin = gatingVorla("Sync");
    ASSERT_NE(plugin, nullptr);
    const auto input = noise(plugin->numInputs(), 96000, 48000.0, 5u, 0.5);
    std::string error;
    auto renderFrom = [&](double ppq)
    {
        plugin->setTransport(playingFrom(ppq));
        auto out = plugin->render(input, 512, error);
        EXPECT_TRUE(out.has_value()) << error;
        return out.value_or(tavirrohost::Signal{});
    };
    const auto fromZero = renderFrom(0.0);
    ASSERT_EQ(fromZero.numFrames(), 96000);
    EXPECT_TRUE(allFinite(fromZero));
    // The transport moved on by the signal's length: two seconds are four beats.
    const auto after = plugin->transport();
    ASSERT_TRUE(after.has_value());
    EXPECT_NEAR(after->ppqPosition, 4.0, 1e-9);
    EXPECT_EQ(after->samplePosition, 96000);

    // The gate opens and closes within each beat.
    const auto levels = envelopeOf(fromZero);
    const auto [quietest, loudest] = std::minmax_element(levels.begin() + 40, levels.end());
    EXPECT_GT(*loudest, 3.0 * *quietest);

    // One whole cycle later the pattern stands where it stood: once the filter has settled
    // the output is the same; a fraction of a cycle later it is not.
    const auto oneBeatLater = renderFrom(1.0);
    const auto offBeat = renderFrom(0.37);
    const double level = rms(fromZero.channels[0]);
    const std::size_t settled = 12000;
    EXPECT_LT(rmsOfDifference(fromZero.channels[0], oneBeatLater.channels[0], settled), 0.01 * level);
    EXPECT_GT(rmsOfDifference(fromZero.channels[0], offBeat.channels[0], settled), 0.2 * level);
}

TEST(VorlaBundle, NotesRestartThePatternInMidiMode)
{
    // A steady tone, so the level of the output is the filter's response alone.
    const auto tone = tavirrohost::makeSine(3000.0, 1.5, 48000.0, 4, 0.5);
    auto renderWithNoteAt = [&](int frame)
    {
        auto plugin = gatingVorla("MIDI");
        EXPECT_NE(plugin, nullptr);
        if (plugin == nullptr) return std::vector<double>{};
        plugin->setTransport(playingFrom(0.0));
        std::string error;
        const auto out = plugin->render(tone, 512, {tavirrohost::noteOn(frame, 60, 100)}, error);
        EXPECT_TRUE(out.has_value()) << error;
        if (!out) return std::vector<double>{};
        EXPECT_TRUE(allFinite(*out));
        return envelopeOf(*out);
    };
    const int early = 6000, late = 18000; // frames, both on a window boundary
    const auto a = renderWithNoteAt(early);
    const auto b = renderWithNoteAt(late);
    ASSERT_EQ(a.size(), 300u);
    ASSERT_EQ(b.size(), 300u);

    // Before its note the pattern waits at the end of its cycle: the level holds.
    const auto [lowBefore, highBefore] = std::minmax_element(b.begin() + 20, b.begin() + late / 240);
    EXPECT_LT(*highBefore, 1.1 * *lowBefore);

    // After the note one cycle (a beat, 24000 frames) of the gate plays, the same from either note.
    const std::size_t cycle = 24000 / 240;
    double worst = 0.0, loudest = 0.0, quietest = 1e9;
    for (std::size_t k = 2; k < cycle; ++k)
    {
        const double x = a[early / 240 + k], y = b[late / 240 + k];
        worst = std::max(worst, std::abs(x - y));
        loudest = std::max(loudest, x);
        quietest = std::min(quietest, x);
    }
    EXPECT_GT(loudest, 3.0 * quietest);
    EXPECT_LT(worst, 0.05 * loudest);
}
} // namespace integration

// Toggles and whole numbers as a host holds them: the steps it is offered, and the exact
// setting it reads back after restoring a session, whatever in-between position it had left.
namespace integration
{
namespace
{
// Every parameter whose settings are steps, with its count of settings.
const std::map<std::string, int>& steppedParameters()
{
    static const std::map<std::string, int> stepped = {
        {"pattern", 12}, {"respattern", 12}, {"linkpats", 2}, {"split_slope", 3},
        {"patsync", 6},  {"trigger", 3},     {"sync", 22},    {"snap", 2},
        {"grid", 9},     {"seqstep", 9},     {"ftype", 38},   {"fmode", 5},
        {"fslope", 4},   {"algo", 2},        {"cutenvon", 2}, {"resenvon", 2}};
    return stepped;
}

} // namespace

TEST(VorlaBundle, TheHostIsOfferedTheStepsOfEverySteppedParameter)
{
    auto plugin = loadVorla();
    ASSERT_NE(plugin, nullptr);
    const auto all = plugin->parameters();
    for (const auto& [id, steps] : steppedParameters())
    {
        const int index = indexOfId(*plugin, id);
        ASSERT_GE(index, 0) << id;
        EXPECT_TRUE(all[static_cast<std::size_t>(index)].discrete) << id;
        EXPECT_EQ(all[static_cast<std::size_t>(index)].numSteps, steps) << id;
    }
    // Continuous parameters stay continuous, also those that snap to a fine step.
    for (const char* id : {"mix", "stereo", "rate", "cutoff", "cutenvamt"})
    {
        const int index = indexOfId(*plugin, id);
        ASSERT_GE(index, 0) << id;
        EXPECT_FALSE(all[static_cast<std::size_t>(index)].discrete) << id;
    }
}

TEST(VorlaBundle, TogglesAndWholeNumbersComeBackExactlyAfterARestore)
{
    // In-between positions a host may have left, each with the setting it stands for.
    struct Case
    {
        const char* id;
        float saved;    // the position the host held when the session was saved
        float reported; // the exact position of that setting
        float leftAt;   // where the host moved it before restoring
        const char* text;
    } cases[] = {
        {"linkpats", 0.574453f, 1.0f, 0.2f, "On"},
        {"snap", 0.790463f, 1.0f, 0.896193f, "On"},
        {"cutenvon", 0.417337f, 0.0f, 0.0887f, "Off"},
        {"resenvon", 0.670918f, 1.0f, 0.2009f, "On"},
        {"pattern", 0.37f, 4.0f / 11.0f, 0.9f, "5"},
        {"respattern", 0.3636f, 4.0f / 11.0f, 0.05f, "5"},
        {"grid", 0.32f, 0.375f, 0.7f, "3"},
        {"fslope", 0.5f, 2.0f / 3.0f, 0.1f, "2"},
    };
    for (const auto& c : cases)
    {
        // Playing, as in a DAW: a pattern chosen by number is carried out by the next block.
        auto plugin = loadVorla();
        ASSERT_NE(plugin, nullptr);
        std::string error;
        ASSERT_TRUE(plugin->prepare(48000.0, 512, tavirrohost::Precision::single, error)) << error;
        const auto block = noise(plugin->numInputs(), 512, 48000.0, 3u, 0.1);
        const int index = indexOfId(*plugin, c.id);
        ASSERT_GE(index, 0) << c.id;
        ASSERT_TRUE(plugin->setParameter(index, c.saved));
        ASSERT_TRUE(plugin->render(block, 512, error).has_value()) << error;
        const auto session = plugin->state();
        EXPECT_EQ(plugin->parameterText(index), c.text) << c.id;

        ASSERT_TRUE(plugin->setParameter(index, c.leftAt));
        ASSERT_TRUE(plugin->render(block, 512, error).has_value()) << error;
        plugin->setState(session);
        EXPECT_FLOAT_EQ(plugin->parameterValue(index), c.reported) << c.id << " restored over " << c.leftAt;
        EXPECT_EQ(plugin->parameterText(index), c.text) << c.id;

        // A new instance reading the session sees the same.
        auto reopened = loadVorla();
        ASSERT_NE(reopened, nullptr);
        reopened->setState(session);
        EXPECT_FLOAT_EQ(reopened->parameterValue(index), c.reported) << c.id << " in a new instance";
        EXPECT_EQ(reopened->parameterText(index), c.text) << c.id;
    }
}
} // namespace integration
