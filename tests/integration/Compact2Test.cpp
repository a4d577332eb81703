// The equaliser, triode, phono, delay, echo and granular members of the compact family as a host
// sees them: each bundle loads, shows its parameters by name, renders, keeps its state and opens
// its editor; the delay follows the host's tempo.
#include "IntegrationSupport.h"

#include <filesystem>

using namespace integration;
using tavirrohost::HostedPlugin;
using tavirrohost::Layout;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{

struct Member
{
    const char* name;
    int width, height;
    std::vector<std::string> parameters;
};

const std::vector<Member>& members()
{
    static const std::vector<Member> all = {
        {"KeshDynamicEQ",
         590,
         339,
         {"Attack", "Release", "Knee", "Ratio", "Threshold", "Max Boost/Cut", "Slew", "Sidechain",
          "Low Shelf", "Peak", "High Shelf", "Detect Frequency", "Target Frequency", "Target width",
          "Boost / Cut", "Control Gain"}},
        {"KeshEQ2",
         633,
         225,
         {"Boost/Cut 1", "Bandwidth 1", "Frequency 1", "Boost/Cut 2", "Bandwidth 2", "Frequency 2",
          "Boost/Cut L", "Frequency L", "Boost/Cut H", "Frequency H", "Output gain", "Input gain"}},
        {"KeshGEQ31", 590, 170, {"Master Gain", "32Hz", "100Hz", "999Hz", "5017Hz", "20801Hz"}},
        {"KeshTube",
         448,
         315,
         {"Tube Drive", "Bass", "Mids", "Treble", "Tone Stack Model", "Input level", "Insane Boost"}},
        {"KeshPhono", 393, 202, {"Reproduction/Production", "Phono Filter Type"}},
        {"KeshDelay",
         418,
         290,
         {"Invert", "Time", "Sync BPM", "LPF", "Divisor", "Output Gain", "Dry/Wet", "Feedback", "Delaytime"}},
        {"KeshEcho", 180, 260, {"Echo"}},
        {"KeshGrains",
         351,
         347,
         {"Output Gain", "Grains", "Grain Speed", "Play Speed", "Loop time", "Freeze", "Grain Position",
          "Playback Position", "Final Position"}},
    };
    return all;
}

std::unique_ptr<HostedPlugin> loadMember(const std::string& name)
{
    std::string error;
    auto plugin = HostedPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + name + ".vst3", error);
    EXPECT_NE(plugin, nullptr) << name << ": " << error;
    return plugin;
}

void prepareMono(HostedPlugin& plugin, double rate = 48000.0, int block = 512)
{
    std::string error;
    ASSERT_TRUE(plugin.setLayout(Layout::mono, error)) << error;
    ASSERT_TRUE(plugin.prepare(rate, block, Precision::single, error)) << error;
}

// A signal with as many channels as the plug-in's inputs (the sidechain of the dynamic equaliser
// included), all carrying the first channel of the source.
Signal forInputs(const HostedPlugin& plugin, const Signal& mono)
{
    Signal s = mono;
    s.channels.resize(size_t(std::max(1, plugin.numInputs())), mono.channels.front());
    return s;
}

Signal renderOrFail(HostedPlugin& plugin, const Signal& input, int block = 0)
{
    std::string error;
    auto output = plugin.render(forInputs(plugin, input), block, error);
    EXPECT_TRUE(output.has_value()) << error;
    return output.value_or(Signal{});
}

int find(const HostedPlugin& plugin, const std::string& name)
{
    const auto index = plugin.findParameter(name);
    EXPECT_TRUE(index.has_value()) << name;
    return index.value_or(-1);
}

TEST(Compact2, LoadsExposesItsParametersAndRenders)
{
    for (const Member& m : members())
    {
        SCOPED_TRACE(m.name);
        auto plugin = loadMember(m.name);
        ASSERT_NE(plugin, nullptr);
        for (const auto& p : m.parameters) EXPECT_GE(find(*plugin, p), 0);
        prepareMono(*plugin);
        EXPECT_EQ(plugin->numOutputs(), 1);
        const Signal out = renderOrFail(*plugin, noise(1, 9000, 48000.0, 7u, 0.5));
        ASSERT_EQ(out.numFrames(), 9000);
        EXPECT_TRUE(allFinite(out));
        // Every member but the echo passes some of the signal at once; the echo answers after 300 ms.
        EXPECT_GT(rms(out.channels[0]), 1e-3);
    }
}

// The host saves the parameters: values set through the host come back in a fresh instance, in
// the state it saves again and in the audio it renders.
TEST(Compact2, StateRoundTrips)
{
    for (const Member& m : members())
    {
        SCOPED_TRACE(m.name);
        auto plugin = loadMember(m.name);
        ASSERT_NE(plugin, nullptr);
        float v = 0.2f;
        for (const auto& p : m.parameters)
        {
            const int index = find(*plugin, p);
            if (index < 0) continue;
            v = v > 0.8f ? 0.15f : v + 0.17f;
            plugin->setParameter(index, v);
        }
        // The values reach the plug-in with the next block.
        prepareMono(*plugin);
        const Signal in = noise(1, 6000, 48000.0, 11u, 0.3);
        renderOrFail(*plugin, in);
        const auto blob = plugin->state();
        ASSERT_FALSE(blob.empty());
        auto fresh = loadMember(m.name);
        ASSERT_NE(fresh, nullptr);
        const auto defaults = fresh->state();
        fresh->setState(blob);
        EXPECT_EQ(fresh->state(), blob);
        EXPECT_NE(defaults, blob);

        // Both render the same from the same start.
        plugin->release();
        prepareMono(*plugin);
        prepareMono(*fresh);
        const Signal a = renderOrFail(*plugin, in);
        const Signal b = renderOrFail(*fresh, in);
        ASSERT_EQ(a.numFrames(), b.numFrames());
        for (int i = 0; i < a.numFrames(); ++i)
            ASSERT_EQ(a.channels[0][size_t(i)], b.channels[0][size_t(i)]) << i;
    }
}

// The delay's sync follows the tempo of the host's transport: an impulse returns one beat
// divided by 2^(divisor - 1) later; with a tempo of 0 it keeps the free time.
TEST(Compact2, DelayFollowsTheHostTempo)
{
    struct Case
    {
        double bpm;
        float divisorNormalised; // 1..5
        int expectedSamples;
    };
    const Case cases[] = {
        {120.0, 0.5f, 24000},  // divisor 3: a quarter of 4 beats at 120 BPM is 500 ms
        {150.0, 0.5f, 19200},  // 400 ms
        {120.0, 0.25f, 48000}, // divisor 2: 1000 ms
        {0.0, 0.5f, 7680},     // no usable tempo: the free 160 ms
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bpm);
        auto plugin = loadMember("KeshDelay");
        ASSERT_NE(plugin, nullptr);
        tavirrohost::Transport t;
        t.bpm = c.bpm;
        plugin->setTransport(t);
        prepareMono(*plugin);
        std::string error;
        ASSERT_TRUE(plugin->setParameter("Sync BPM", 1.0f, error)) << error;
        ASSERT_TRUE(plugin->setParameter("Divisor", c.divisorNormalised, error)) << error;
        ASSERT_TRUE(plugin->setParameter("Dry/Wet", 1.0f, error)) << error;
        ASSERT_TRUE(plugin->setParameter("LPF", 1.0f, error)) << error;
        Signal in;
        in.sampleRate = 48000.0;
        in.channels.assign(1, std::vector<double>(60000, 0.0));
        in.channels[0][1000] = 1.0;
        // A silent block first lets the first block's crossfade pass.
        renderOrFail(*plugin, noise(1, 512, 48000.0, 1u, 0.0));
        const Signal out = renderOrFail(*plugin, in);
        size_t peak = 0;
        for (size_t i = 1; i < out.channels[0].size(); ++i)
            if (std::fabs(out.channels[0][i]) > std::fabs(out.channels[0][peak])) peak = i;
        EXPECT_NEAR(double(peak), 1000.0 + c.expectedSamples, 1.0);
    }
    // Without a play head sync has no effect.
    auto plugin = loadMember("KeshDelay");
    ASSERT_NE(plugin, nullptr);
    prepareMono(*plugin);
    std::string error;
    ASSERT_TRUE(plugin->setParameter("Sync BPM", 1.0f, error)) << error;
    ASSERT_TRUE(plugin->setParameter("Dry/Wet", 1.0f, error)) << error;
    renderOrFail(*plugin, noise(1, 512, 48000.0, 1u, 0.0));
    Signal in;
    in.sampleRate = 48000.0;
    in.channels.assign(1, std::vector<double>(12000, 0.0));
    in.channels[0][100] = 1.0;
    const Signal out = renderOrFail(*plugin, in);
    size_t peak = 0;
    for (size_t i = 1; i < out.channels[0].size(); ++i)
        if (std::fabs(out.channels[0][i]) > std::fabs(out.channels[0][peak])) peak = i;
    EXPECT_NEAR(double(peak), 100.0 + 7680.0, 2.0);
}

TEST(Compact2, EditorsOpenAtTheirSize)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    for (const Member& m : members())
    {
        SCOPED_TRACE(m.name);
        auto plugin = loadMember(m.name);
        ASSERT_NE(plugin, nullptr);
        const auto path =
            (std::filesystem::path(TAVIRRO_TEST_OUTPUT_DIR) / "screenshots" / (std::string(m.name) + ".png"))
                .string();
        std::string error;
        ASSERT_TRUE(plugin->saveEditorScreenshot(path, error)) << error;
        const auto summary = tavirrohost::summarisePng(path);
        ASSERT_TRUE(summary.has_value()) << path;
        EXPECT_EQ(summary->width, m.width);
        EXPECT_EQ(summary->height, m.height);
        EXPECT_GT(summary->distinctColours, 8) << "the editor looks blank";
    }
}

} // namespace
