// The convolution reverb, the binaural panner and the noise reducer as a host sees them: each
// bundle loads, shows its parameters by name, renders with the latency it reports, keeps its
// parameters through a saved state, and opens its editor.
#include "IntegrationSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

using tavirrohost::HostedPlugin;
using tavirrohost::Layout;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{

struct Member
{
    const char* bundle;
    Layout layout;
    int latency;
    std::vector<const char*> parameters;
    std::vector<float> stateValues; // normalised, on the grid of integer and switch parameters
};

const Member kMembers[] = {
    {"KeshVerb", Layout::stereo, 512, {"Master level", "Wet / Dry", "Room"}, {0.2f, 0.45f, 0.5f}},
    {"KeshHeadX2", Layout::stereo, 64, {"Azimuth", "Elevation", "Width"}, {0.2f, 0.45f, 0.7f}},
    {"KeshNoise", Layout::mono, 0, {"Noise Capture", "Reduction Amount"}, {0.0f, 0.7f}},
};

class Compact3 : public testing::TestWithParam<Member>
{
protected:
    std::unique_ptr<HostedPlugin> load()
    {
        const std::string path = std::string(TAVIRRO_BUNDLE_DIR) + "/" + GetParam().bundle + ".vst3";
        if (!std::filesystem::exists(path)) return nullptr;
        std::string error;
        auto plugin = HostedPlugin::load(path, error);
        EXPECT_NE(plugin, nullptr) << error;
        return plugin;
    }

    void prepare(HostedPlugin& plugin, double rate, int block)
    {
        std::string error;
        ASSERT_TRUE(plugin.setLayout(GetParam().layout, error)) << error;
        ASSERT_TRUE(plugin.prepare(rate, block, Precision::single, error)) << error;
    }

    Signal render(HostedPlugin& plugin, const Signal& input, int block)
    {
        std::string error;
        auto out = plugin.render(input, block, error);
        EXPECT_TRUE(out.has_value()) << error;
        return out.value_or(Signal{});
    }
};

TEST_P(Compact3, LoadsWithItsParametersByName)
{
    auto plugin = load();
    if (!plugin) GTEST_SKIP() << GetParam().bundle << " is not built";
    EXPECT_EQ(plugin->name(), GetParam().bundle);
    for (const char* name : GetParam().parameters)
    {
        const auto index = plugin->findParameter(name);
        ASSERT_TRUE(index.has_value()) << name;
        EXPECT_EQ(plugin->parameterName(*index), name);
    }
}

// Blocks shorter than the prepared size and of odd lengths: audio comes out, finite and not
// silent, and the latency the plug-in reports is what the host sees.
TEST_P(Compact3, RendersAnyBlockSizeAtItsReportedLatency)
{
    auto plugin = load();
    if (!plugin) GTEST_SKIP() << GetParam().bundle << " is not built";
    for (int block : {512, 37})
    {
        SCOPED_TRACE("block " + std::to_string(block));
        prepare(*plugin, 44100.0, 512);
        EXPECT_EQ(plugin->latencySamples(), GetParam().latency);
        const Signal input = integration::noise(plugin->numInputs(), 44100, 44100.0, 5u, 0.3);
        const Signal output = render(*plugin, input, block);
        ASSERT_EQ(output.numChannels(), plugin->numOutputs());
        ASSERT_EQ(output.numFrames(), input.numFrames());
        EXPECT_TRUE(integration::allFinite(output));
        for (const auto& channel : output.channels) EXPECT_GT(integration::rms(channel), 0.01);
        plugin->release();
    }
}

// The processor learns parameter changes with the audio, so the values are rendered once before the
// state is taken; another instance restored from it shows the same values and renders alike.
TEST_P(Compact3, StateRoundTrips)
{
    auto source = load();
    auto restored = load();
    if (!source || !restored) GTEST_SKIP() << GetParam().bundle << " is not built";
    std::vector<int> indexes;
    for (size_t k = 0; k < GetParam().parameters.size(); ++k)
    {
        const int index = *source->findParameter(GetParam().parameters[k]);
        indexes.push_back(index);
        ASSERT_TRUE(source->setParameter(index, GetParam().stateValues[k]));
    }
    prepare(*source, 48000.0, 256);
    render(*source, integration::noise(source->numInputs(), 2048, 48000.0, 1u, 0.1), 256);
    const auto blob = source->state();
    restored->setState(blob);
    for (int index : indexes)
        EXPECT_NEAR(restored->parameterValue(index), source->parameterValue(index), 1e-6)
            << source->parameterName(index);

    // A new room or direction is built away from the audio and taken over once it is ready;
    // until then the input passes dry. Under a sanitizer on a busy machine the build can take
    // far longer than usual, so both instances play on, a little at a time in real time, until
    // they agree or the wait (about ten seconds) runs out.
    prepare(*restored, 48000.0, 256);
    const Signal input = integration::noise(source->numInputs(), 48000, 48000.0, 9u, 0.3);
    std::vector<double> db;
    for (int attempt = 0; attempt < 30; ++attempt)
    {
        for (auto* p : {source.get(), restored.get()})
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50 + 10 * attempt));
            render(*p, integration::noise(p->numInputs(), 4096, 48000.0, 2u, 0.1), 256);
        }
        const Signal a = render(*source, input, 256);
        const Signal b = render(*restored, input, 256);
        ASSERT_EQ(a.numChannels(), b.numChannels());
        db.clear();
        for (int ch = 0; ch < a.numChannels(); ++ch)
            db.push_back(20.0 * std::log10(integration::rms(b.channels[size_t(ch)]) /
                                           integration::rms(a.channels[size_t(ch)])));
        if (std::all_of(db.begin(), db.end(), [](double d) { return std::abs(d) <= 0.5; })) break;
    }
    for (size_t ch = 0; ch < db.size(); ++ch) EXPECT_NEAR(db[ch], 0.0, 0.5) << "channel " << ch;
}

TEST_P(Compact3, EditorOpens)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display";
    auto plugin = load();
    if (!plugin) GTEST_SKIP() << GetParam().bundle << " is not built";
    std::filesystem::create_directories(TAVIRRO_TEST_OUTPUT_DIR);
    const std::string png = std::string(TAVIRRO_TEST_OUTPUT_DIR) + "/" + GetParam().bundle + ".png";
    std::string error;
    ASSERT_TRUE(plugin->saveEditorScreenshot(png, error)) << error;
    const auto summary = tavirrohost::summarisePng(png);
    ASSERT_TRUE(summary.has_value());
    EXPECT_GT(summary->distinctColours, 8);
}

INSTANTIATE_TEST_SUITE_P(Members, Compact3, testing::ValuesIn(kMembers),
                         [](const testing::TestParamInfo<Member>& param)
                         { return std::string(param.param.bundle); });

// Wet/dry at 0: the reverb passes its input, exactly, one partition late.
TEST(Compact3Verb, DryOnlyIsTheInputOnePartitionLate)
{
    const std::string path = std::string(TAVIRRO_BUNDLE_DIR) + "/KeshVerb.vst3";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "KeshVerb is not built";
    std::string error;
    auto plugin = HostedPlugin::load(path, error);
    ASSERT_NE(plugin, nullptr) << error;
    ASSERT_TRUE(plugin->setParameter(*plugin->findParameter("Wet / Dry"), 0.0f));
    ASSERT_TRUE(plugin->setLayout(Layout::stereo, error)) << error;
    ASSERT_TRUE(plugin->prepare(48000.0, 512, Precision::single, error)) << error;
    const Signal input = integration::noise(2, 9000, 48000.0, 3u, 0.5);
    auto output = plugin->render(input, 300, error);
    ASSERT_TRUE(output.has_value()) << error;
    const int latency = plugin->latencySamples();
    ASSERT_EQ(latency, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = latency; i < input.numFrames(); ++i)
            ASSERT_EQ(output->channels[size_t(ch)][size_t(i)],
                      double(float(input.channels[size_t(ch)][size_t(i - latency)])))
                << ch << " " << i;
}

// The binaural panner keeps the sides: at the default width a signal on one input alone comes out of
// that side's output alone, wherever the source is placed (it came out of the other side's, the
// width stage feeding the left ear's engine the right input).
TEST(Compact3Head, EachInputIsHeardOnItsOwnSide)
{
    const std::string path = std::string(TAVIRRO_BUNDLE_DIR) + "/KeshHeadX2.vst3";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "KeshHeadX2 is not built";
    for (const float azimuth : {-120.0f, -60.0f, 0.0f, 60.0f, 120.0f})
        for (const int side : {0, 1})
        {
            SCOPED_TRACE("azimuth " + std::to_string(int(azimuth)) +
                         (side == 0 ? ", left input" : ", right input"));
            std::string error;
            auto plugin = HostedPlugin::load(path, error);
            ASSERT_NE(plugin, nullptr) << error;
            ASSERT_TRUE(plugin->setParameter(*plugin->findParameter("Azimuth"), (azimuth + 120.0f) / 240.0f));
            ASSERT_TRUE(plugin->setLayout(Layout::stereo, error)) << error;
            ASSERT_TRUE(plugin->prepare(48000.0, 512, Precision::single, error)) << error;
            // The direction reaches the processor with a first block; the host then starts it again,
            // and the engine is built for it before the first block plays.
            plugin->render(integration::noise(2, 512, 48000.0, 1u, 0.0), 512, error);
            plugin->release();
            ASSERT_TRUE(plugin->prepare(48000.0, 512, Precision::single, error)) << error;
            Signal input = integration::noise(2, 24000, 48000.0, 7u, 0.5);
            std::fill(input.channels[size_t(1 - side)].begin(), input.channels[size_t(1 - side)].end(), 0.0);
            const auto output = plugin->render(input, 512, error);
            ASSERT_TRUE(output.has_value()) << error;
            EXPECT_GT(integration::rms(output->channels[size_t(side)]), 0.01);
            EXPECT_LT(integration::rms(output->channels[size_t(1 - side)]), 1e-6);
        }
}

} // namespace
