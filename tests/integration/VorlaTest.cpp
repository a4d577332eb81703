// Vorla in its built bundle: every filter type renders, and damaged states leave it
// running with the patterns it had or the ones restored; the steps and restored values a host
// sees; transport, MIDI in and MIDI out; the frequency shifter's shift.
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

// Transport and MIDI through the bundle. The control-signal output carries the cutoff
// modulation itself (0 to 1, the position of the cutoff on its 20 Hz to 22050 Hz scale), so
// the cutoff the pattern gives can be read sample by sample.
namespace integration
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kFramesPerBeat = 24000.0; // 120 bpm at 48 kHz

// A ramp from the bottom at the start of the cycle to the top at its end: the cutoff rises
// through its whole scale once a cycle.
const char* const kRamp = "0 1 0 1 1 0 0 1 ";

double cutoffHz(double position)
{
    return 20.0 * std::pow(22050.0 / 20.0, position);
}

// The knob that shows a pattern's level, in Hz, for a pattern whose mean level is the given
// position: restoring leaves a pattern alone only when its knob already shows its level.
std::string knobFor(double level)
{
    return std::to_string(cutoffHz(level));
}

double frac(double v)
{
    return v - std::floor(v);
}

// Restores the plug-in's own state with some of it replaced, as a host restores a session:
// properties of the root (settings that are no host parameters, and the pattern texts) and
// parameter values (plain values, as the state keeps them).
void restoreWith(tavirrohost::HostedPlugin& plugin, const std::map<std::string, std::string>& settings,
                 const std::map<std::string, std::string>& parameters)
{
    std::string xml = pluginXml(plugin);
    ASSERT_FALSE(xml.empty());
    for (const auto& [key, value] : settings)
    {
        const auto rootEnd = xml.find('>', xml.find("<ZezavaRtate"));
        ASSERT_NE(rootEnd, std::string::npos);
        std::string root = xml.substr(0, rootEnd);
        const std::regex attribute("\\b" + key + "=\"[^\"]*\"");
        ASSERT_TRUE(std::regex_search(root, attribute)) << key;
        root = std::regex_replace(root, attribute, key + "=\"" + value + "\"",
                                  std::regex_constants::format_first_only);
        xml = root + xml.substr(rootEnd);
    }
    for (const auto& [id, value] : parameters)
    {
        const std::regex entry("<PARAM id=\"" + id + "\" value=\"[^\"]*\"");
        ASSERT_TRUE(std::regex_search(xml, entry)) << id;
        xml = std::regex_replace(xml, entry, "<PARAM id=\"" + id + "\" value=\"" + value + "\"");
    }
    plugin.setComponentState(tavirrohost::wrapXmlAsBinary(xml));
}

// A prepared plug-in whose output is the control signal, cutoff pattern 1 a ramp, with the
// other settings and patterns given.
std::unique_ptr<tavirrohost::HostedPlugin> rampVorla(std::map<std::string, std::string> settings = {},
                                                     std::map<std::string, std::string> parameters = {})
{
    auto plugin = loadVorla();
    if (plugin == nullptr) return nullptr;
    std::string error;
    EXPECT_TRUE(plugin->prepare(kRate, kBlock, tavirrohost::Precision::single, error)) << error;
    settings.emplace("outputCV", "1");
    settings.emplace("pattern0", kRamp);
    parameters.emplace("cutoff", knobFor(0.5));
    restoreWith(*plugin, settings, parameters);
    return plugin;
}

// Silence on every input channel (the main input and the side-chain).
tavirrohost::Signal silence(const tavirrohost::HostedPlugin& plugin, int frames)
{
    tavirrohost::Signal s;
    s.sampleRate = kRate;
    s.channels.assign(static_cast<std::size_t>(plugin.numInputs()),
                      std::vector<double>(static_cast<std::size_t>(frames), 0.0));
    return s;
}

tavirrohost::Signal renderOrFail(tavirrohost::HostedPlugin& plugin, const tavirrohost::Signal& input,
                                 const std::vector<tavirrohost::MidiEvent>& midi = {})
{
    std::string error;
    auto out = plugin.render(input, kBlock, midi, error);
    EXPECT_TRUE(out.has_value()) << error;
    if (out) return *out;
    // Silence of the right shape, so that a failed render fails the checks and nothing else.
    tavirrohost::Signal none;
    none.sampleRate = input.sampleRate;
    none.channels.assign(static_cast<std::size_t>(plugin.numOutputs()),
                         std::vector<double>(static_cast<std::size_t>(input.numFrames()), 0.0));
    return none;
}

// How late the control signal comes out. It joins the signal at the doubled rate, after the
// up-sampling, so only the down-sampling filter delays it: less than the reported latency,
// which counts both filters. Read once, where the ramp falls back to the bottom at the bar line.
double controlSignalDelay()
{
    static const double delay = []
    {
        auto plugin = rampVorla();
        if (plugin == nullptr) return 0.0;
        plugin->setTransport(playingFrom(0.0));
        const auto out = renderOrFail(*plugin, silence(*plugin, 5 * 24000));
        tavirrohost::HostRuntime::pumpMessages(50); // the host hears of the latency on its message thread
        const auto& cv = out.channels[0];
        for (std::size_t i = 90000; i + 1 < cv.size(); ++i)
            if (cv[i] >= 0.5 && cv[i + 1] < 0.5)
            {
                const double crossing = static_cast<double>(i) + (cv[i] - 0.5) / (cv[i] - cv[i + 1]);
                EXPECT_GT(crossing, 96000.0);
                EXPECT_LE(crossing, 96000.0 + plugin->latencySamples());
                return crossing - 96000.0;
            }
        ADD_FAILURE() << "the ramp never fell back at the bar line";
        return 0.0;
    }();
    return delay;
}

// Where the pattern stood at a frame: the control signal read that much later.
double levelAt(const tavirrohost::Signal& out, double frame)
{
    return out.channels[0].at(static_cast<std::size_t>(std::lround(frame + controlSignalDelay())));
}

double cutoffAt(const tavirrohost::Signal& out, double frame)
{
    return cutoffHz(levelAt(out, frame));
}
} // namespace

TEST(VorlaTransport, SyncModeGivesTheCutoffOfTheBarPosition)
{
    auto plugin = rampVorla();
    ASSERT_NE(plugin, nullptr);
    plugin->setTransport(playingFrom(0.0));
    const auto out = renderOrFail(*plugin, silence(*plugin, 5 * 24000));
    ASSERT_EQ(out.numFrames(), 5 * 24000);
    // "1/1": the ramp takes a bar of four beats; a quarter of the way is a quarter up the scale.
    for (const double beat : {0.25, 0.5, 1.0, 1.5, 2.0, 3.0, 3.75, 4.25, 4.75})
    {
        const double expected = cutoffHz(frac(beat / 4.0));
        EXPECT_NEAR(cutoffAt(out, beat * kFramesPerBeat), expected, 0.002 * expected) << "beat " << beat;
    }
}

TEST(VorlaTransport, SyncModeFollowsALoopAndAJump)
{
    auto plugin = rampVorla();
    ASSERT_NE(plugin, nullptr);

    // A loop over the first half of the second bar, entered in its middle: the cutoff climbs
    // from a quarter to half of its scale, falls back to the bottom, and climbs again.
    auto looping = playingFrom(5.0);
    looping.loop = tavirrohost::LoopRange{4.0, 6.0};
    plugin->setTransport(looping);
    const auto looped = renderOrFail(*plugin, silence(*plugin, 6 * 24000));
    for (const double beat : {0.25, 0.75, 1.25, 2.0, 2.75, 3.5, 4.5, 5.5})
    {
        const double position = 4.0 + std::fmod(1.0 + beat, 2.0);
        const double expected = cutoffHz(frac(position / 4.0));
        EXPECT_NEAR(cutoffAt(looped, beat * kFramesPerBeat), expected, 0.002 * expected)
            << beat << " beats into the loop";
    }
    // Never past the loop's end: away from the falls back (where the output filter rings) the
    // cutoff stays within the first half of its scale.
    for (int step = 0; step < 600; ++step)
    {
        const double beat = step / 100.0;
        const double intoLoop = std::fmod(1.0 + beat, 2.0);
        if (intoLoop < 0.02 || intoLoop > 1.98) continue;
        EXPECT_LT(levelAt(looped, beat * kFramesPerBeat), 0.5) << beat << " beats into the loop";
    }
    const auto after = plugin->transport();
    ASSERT_TRUE(after.has_value());
    EXPECT_NEAR(after->ppqPosition, 5.0, 1e-9);

    // A jump to the middle of the third bar: from there the cutoff stands where that position
    // puts it.
    plugin->setTransport(playingFrom(10.0));
    const auto jumped = renderOrFail(*plugin, silence(*plugin, 24000));
    for (const double beat : {0.05, 0.25, 0.5, 0.9})
    {
        const double expected = cutoffHz(frac((10.0 + beat) / 4.0));
        EXPECT_NEAR(cutoffAt(jumped, beat * kFramesPerBeat), expected, 0.002 * expected)
            << beat << " beats after the jump";
    }
}

TEST(VorlaTransport, StoppedItRunsOnAtTheTempoAndStartingPutsItAtTheHostsPosition)
{
    auto plugin = rampVorla();
    ASSERT_NE(plugin, nullptr);
    auto stopped = playingFrom(2.0);
    stopped.playing = false;
    plugin->setTransport(stopped);
    const auto idle = renderOrFail(*plugin, silence(*plugin, 24000));
    // It never played: the cycle runs from where it stood (the start) at the host's tempo.
    for (const double beat : {0.25, 0.75})
    {
        const double expected = cutoffHz(beat / 4.0);
        EXPECT_NEAR(cutoffAt(idle, beat * kFramesPerBeat), expected, 0.002 * expected) << beat;
    }
    plugin->setTransport(playingFrom(2.0));
    const auto playing = renderOrFail(*plugin, silence(*plugin, 24000));
    for (const double beat : {0.1, 0.5})
    {
        const double expected = cutoffHz((2.0 + beat) / 4.0);
        EXPECT_NEAR(cutoffAt(playing, beat * kFramesPerBeat), expected, 0.002 * expected) << beat;
    }
}

TEST(VorlaMidi, NotesTriggerAndRetriggerTheCycle)
{
    auto plugin = rampVorla({}, {{"trigger", "1"}, {"sync", "7"}}); // MIDI, "1/4": a beat a cycle
    ASSERT_NE(plugin, nullptr);
    plugin->setTransport(playingFrom(0.0));
    const int first = 6000, second = 18000; // the second halfway through the first's cycle
    const auto out = renderOrFail(*plugin, silence(*plugin, 60000),
                                  {tavirrohost::noteOn(first, 60, 100), tavirrohost::noteOff(first + 100, 60),
                                   tavirrohost::noteOn(second, 64, 90)});
    // Before any note the cycle waits at its end.
    EXPECT_NEAR(levelAt(out, 1000.0), 1.0, 1e-3);
    EXPECT_NEAR(levelAt(out, first - 300.0), 1.0, 1e-3);
    // A note starts the cycle from the bottom on its own sample; a note within the cycle
    // starts it again; the cycle then runs once and waits at its end.
    EXPECT_NEAR(levelAt(out, first + 240.0), 0.01, 1e-3);
    EXPECT_NEAR(levelAt(out, second - 240.0), 0.49, 1e-3);
    EXPECT_NEAR(levelAt(out, second + 240.0), 0.01, 1e-3);
    EXPECT_NEAR(levelAt(out, second + 12000.0), 0.5, 1e-3);
    EXPECT_NEAR(levelAt(out, second + 23700.0), 23700.0 / 24000.0, 1e-3);
    EXPECT_NEAR(levelAt(out, second + 24300.0), 1.0, 1e-3);
    EXPECT_NEAR(levelAt(out, 58900.0), 1.0, 1e-3);
}

TEST(VorlaMidi, NotesSelectPatternsAndPatternSyncHoldsTheSwitchToTheBeat)
{
    // Pattern 2 stands flat at a quarter of the scale, pattern 3 at three quarters.
    const std::map<std::string, std::string> patterns = {{"pattern1", "0 0.75 0 1 "},
                                                         {"pattern2", "0 0.25 0 1 "}};
    struct Case
    {
        const char* what;
        int channel; // 1..16
        int note;
        const char* patsync; // choice index
        const char* linked;
        double expected; // the level after the switch, -1 when nothing switches
        int switchFrame;
    } cases[] = {
        {"cutoff channel at once", 10, 61, "0", "1", 0.25, 30000},
        {"cutoff channel on the next beat", 10, 61, "3", "1", 0.25, 48000},
        {"cutoff channel on the next half beat", 10, 73, "2", "1", 0.25, 36000},
        {"resonance channel, linked", 11, 62, "0", "1", 0.75, 30000},
        {"resonance channel, unlinked", 11, 62, "0", "0", -1.0, 30000},
        {"another channel", 3, 61, "0", "1", -1.0, 30000},
    };
    for (const auto& c : cases)
    {
        auto settings = patterns;
        auto plugin = rampVorla(settings, {{"patsync", c.patsync}, {"linkpats", c.linked}});
        ASSERT_NE(plugin, nullptr);
        plugin->setTransport(playingFrom(0.0));
        const auto out = renderOrFail(*plugin, silence(*plugin, 72000),
                                      {tavirrohost::noteOn(30000, c.note, 100, c.channel)});
        const double ramp = frac((c.switchFrame - 200.0) / (4.0 * kFramesPerBeat));
        EXPECT_NEAR(levelAt(out, c.switchFrame - 200.0), ramp, 1e-3)
            << c.what << ": the ramp until the switch";
        if (c.expected < 0.0)
            EXPECT_NEAR(levelAt(out, c.switchFrame + 200.0), frac((c.switchFrame + 200.0) / 96000.0), 1e-3)
                << c.what;
        else
            EXPECT_NEAR(levelAt(out, c.switchFrame + 200.0), c.expected, 1e-3)
                << c.what << ": switched on its frame";
    }
}

TEST(VorlaMidi, ATriggerWhileASwitchWaitsRestartsTheCycleAtTheSwitch)
{
    // Pattern 2 climbs to half the scale; pattern 1 waits at its top until a cycle starts.
    auto plugin = rampVorla({{"pattern1", "0 1 0 1 1 0.5 0 1 "}},
                            {{"trigger", "1"}, {"sync", "7"}, {"patsync", "3"}}); // MIDI, a beat, 1 Beat
    ASSERT_NE(plugin, nullptr);
    plugin->setTransport(playingFrom(0.0));
    const auto out =
        renderOrFail(*plugin, silence(*plugin, 72000),
                     {tavirrohost::noteOn(30000, 61, 100, 10), tavirrohost::noteOn(30000, 60, 100, 1)});
    EXPECT_NEAR(levelAt(out, 31000.0), 1.0, 1e-3) << "no restart before the switch";
    EXPECT_NEAR(levelAt(out, 47700.0), 1.0, 1e-3);
    EXPECT_NEAR(levelAt(out, 48300.0), 0.5 * 300.0 / 24000.0, 1e-3) << "restarted on the beat with pattern 2";
    EXPECT_NEAR(levelAt(out, 60000.0), 0.25, 1e-3);
}

TEST(VorlaMidi, TheOutputCarriesTheControllerAndPassesEventsThrough)
{
    for (const bool bipolar : {false, true})
    {
        auto plugin =
            rampVorla({{"outputCC", "75"}, {"outputCCChan", "2"}, {"bipolarCC", bipolar ? "1" : "0"}});
        ASSERT_NE(plugin, nullptr);
        plugin->setTransport(playingFrom(0.0));
        const std::vector<tavirrohost::MidiEvent> in = {tavirrohost::noteOn(1000, 67, 80, 5),
                                                        tavirrohost::noteOff(1300, 67, 5),
                                                        {2000, {0xE4, 0x00, 0x50}}}; // pitch bend, channel 5
        const int blocks = 100;
        renderOrFail(*plugin, silence(*plugin, blocks * kBlock), in);
        const auto& sent = plugin->midiOutput();

        std::map<int, int> controllers; // block -> value
        std::vector<tavirrohost::MidiEvent> others;
        for (const auto& e : sent)
        {
            if (e.bytes.size() == 3 && e.bytes[0] == 0xB2 && e.bytes[1] == 74)
            {
                EXPECT_EQ(e.frame % kBlock, 0) << "at the block's first sample";
                EXPECT_EQ(controllers.count(e.frame / kBlock), 0u) << "once a block";
                controllers[e.frame / kBlock] = e.bytes[2];
            }
            else
                others.push_back(e);
        }
        ASSERT_EQ(static_cast<int>(controllers.size()), blocks) << (bipolar ? "bipolar" : "unipolar");
        // Each block sends where the cutoff stood at the end of the block before.
        for (int k = 2; k < blocks; ++k)
        {
            const double level = frac((k * kBlock - 0.5) / (4.0 * kFramesPerBeat));
            int v = static_cast<int>(std::lround(level * 127.0));
            if (bipolar) v = ((v - 64) % 128 + 128) % 128;
            EXPECT_NEAR(controllers[k], v, 1.0) << "block " << k;
        }
        // What came in goes out as it came: notes on their frame, a pitch bend in its block (the
        // framework's VST3 host hands controllers over as parameter changes at the block's start).
        ASSERT_EQ(others.size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            const bool note = (in[i].bytes[0] & 0xE0) == 0x80;
            if (note)
                EXPECT_EQ(others[i].frame, in[i].frame) << i;
            else
                EXPECT_EQ(others[i].frame / kBlock, in[i].frame / kBlock) << i;
            EXPECT_EQ(others[i].bytes, in[i].bytes) << i;
        }
    }
}

TEST(VorlaMidi, AudioHitsGoOutAsNotesWithTheirNoteOffs)
{
    auto plugin =
        rampVorla({{"outputATMIDI", "61"}, {"outputCV", "0"}}, {{"trigger", "2"}, {"threshold", "0.1"}});
    ASSERT_NE(plugin, nullptr);
    plugin->setTransport(playingFrom(0.0));
    // Two hits: a burst near the end of a block (its note-off falls in a later block) and one
    // later on.
    auto input = silence(*plugin, 60000);
    const int hits[] = {10200, 40000};
    for (const int at : hits)
        for (int i = at; i < at + 2000; ++i) input.channels[0][static_cast<std::size_t>(i)] = 0.8;
    renderOrFail(*plugin, input);
    // The reported latency follows the change of trigger mode once the host has heard of it.
    tavirrohost::HostRuntime::pumpMessages(50);
    const int latency = plugin->latencySamples();

    std::vector<tavirrohost::MidiEvent> ons, offs;
    for (const auto& e : plugin->midiOutput())
    {
        ASSERT_EQ(e.bytes.size(), 3u);
        for (std::size_t b = 1; b < e.bytes.size(); ++b) EXPECT_LT(e.bytes[b], 128) << "seven-bit data";
        if ((e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0) ons.push_back(e);
        if ((e.bytes[0] & 0xF0) == 0x80 || ((e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] == 0))
            offs.push_back(e);
    }
    ASSERT_EQ(ons.size(), 2u);
    ASSERT_EQ(offs.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k)
    {
        // The note stands where the hit is heard: its place plus the reported latency.
        EXPECT_EQ(ons[k].frame, hits[k] + latency) << k;
        EXPECT_EQ(ons[k].bytes[1], 60) << k;
        EXPECT_EQ(ons[k].bytes[2], static_cast<int>(std::nearbyint(0.8f * 127.0f))) << k;
        EXPECT_EQ(offs[k].bytes[1], 60) << k;
        EXPECT_EQ(offs[k].frame - ons[k].frame, 4800) << "100 ms later";
    }
    EXPECT_NE(ons[0].frame / kBlock, offs[0].frame / kBlock) << "the first note-off falls in a later block";
}
} // namespace integration

// "FShifter" through the bundle, at the host's rates and twice them inside: a sine comes out
// moved by the shift that the cutoff sets, with its mirror image far down.
namespace integration
{
namespace
{
// Amplitude of the component at f, by a Hann-windowed correlation.
double toneAmplitude(const std::vector<double>& y, std::size_t from, double f, double rate)
{
    double re = 0.0, im = 0.0, wsum = 0.0;
    const double n = static_cast<double>(y.size() - from);
    for (std::size_t i = from; i < y.size(); ++i)
    {
        const double k = static_cast<double>(i - from);
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * (k + 0.5) / n);
        const double a = 2.0 * M_PI * f * k / rate;
        re += w * y[i] * std::cos(a);
        im -= w * y[i] * std::sin(a);
        wsum += w;
    }
    return 2.0 * std::hypot(re, im) / wsum;
}
} // namespace

TEST(VorlaBundle, FrequencyShifterMovesASineByTheShiftOfItsCutoff)
{
    struct Case
    {
        double rate;
        double tone;
        double level; // the cutoff pattern's level: 1 is 22050 Hz (a shift of +1000 Hz), 0 is 20 Hz
        const char* mode;
        double shift; // Hz
    } cases[] = {
        {44100.0, 1500.0, 1.0, "Low Pass", 1000.0},
        {48000.0, 7000.0, 1.0, "Band Stop", -1000.0},
        {96000.0, 3000.0, std::log(100.0) / std::log(1102.5), "Band Pass", -1000.0 / 3.0}, // 2 kHz
        {192000.0, 5000.0, 0.0, "High Pass", -1000.0},
    };
    for (const auto& c : cases)
    {
        auto plugin = loadVorla();
        ASSERT_NE(plugin, nullptr);
        std::string error;
        ASSERT_TRUE(plugin->prepare(c.rate, 512, tavirrohost::Precision::single, error)) << error;
        char flat[64];
        std::snprintf(flat, sizeof flat, "0 %.6g 0 1 ", 1.0 - c.level);
        restoreWith(*plugin, {{"pattern0", flat}}, {{"cutoff", knobFor(c.level)}});
        choose(*plugin, "ftype", "FShifter");
        choose(*plugin, "fmode", c.mode);

        const auto input = tavirrohost::makeSine(c.tone, 1.5, c.rate, plugin->numInputs(), 0.1);
        const auto out = plugin->render(input, 512, error);
        ASSERT_TRUE(out.has_value()) << error;
        const auto settled = static_cast<std::size_t>(0.5 * c.rate);
        const double moved = toneAmplitude(out->channels[0], settled, std::abs(c.tone + c.shift), c.rate);
        const double image = toneAmplitude(out->channels[0], settled, std::abs(c.tone - c.shift), c.rate);
        const double imageDb = 20.0 * std::log10(image / moved);
        RecordProperty("imageDb" + std::to_string(static_cast<int>(c.rate)), std::to_string(imageDb));
        EXPECT_NEAR(20.0 * std::log10(moved / 0.1), 0.0, 1.0)
            << c.rate << " Hz: the moved tone keeps its level";
        EXPECT_LT(imageDb, -60.0) << c.rate << " Hz: the image of " << c.tone << " Hz";
        EXPECT_LT(20.0 * std::log10(toneAmplitude(out->channels[0], settled, c.tone, c.rate) / moved), -60.0)
            << c.rate << " Hz: nothing is left at the tone itself";
    }
}
} // namespace integration
