// Vorla as a DAW session sees it: an automated bounce renders as the same pass played live,
// a program chosen before activation keeps its pattern, the channel settings come back as
// saved, and the host hears of the changes no parameter shows.
#include "IntegrationSupport.h"

#include <algorithm>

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

int programNamed(const tavirrohost::HostedPlugin& plugin, const std::string& name)
{
    const auto names = plugin.programNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void setById(tavirrohost::HostedPlugin& plugin, const std::string& id, float normalised)
{
    const int index = indexOfId(plugin, id);
    ASSERT_GE(index, 0) << id;
    plugin.setParameter(index, normalised);
}

constexpr int kBlock = 512;

// Processes blocks of noise and keeps the output, the left channel then the right one of
// each block.
void processBlocks(tavirrohost::HostedPlugin& plugin, int blocks, std::vector<float>* out = nullptr,
                   const std::function<void(int)>& beforeBlock = {},
                   const std::function<void()>& afterBlock = {})
{
    const int width = std::max(plugin.numInputs(), plugin.numOutputs());
    const auto input = noise(2, blocks * kBlock, 48000.0, 77u, 0.5);
    std::vector<std::vector<float>> buffers(static_cast<std::size_t>(width), std::vector<float>(kBlock));
    std::vector<float*> channels;
    for (auto& b : buffers) channels.push_back(b.data());
    for (int block = 0; block < blocks; ++block)
    {
        if (beforeBlock) beforeBlock(block);
        for (int ch = 0; ch < width; ++ch)
            for (int i = 0; i < kBlock; ++i)
                buffers[static_cast<std::size_t>(ch)][static_cast<std::size_t>(i)] =
                    static_cast<float>(input.channels[static_cast<std::size_t>(ch % 2)]
                                                     [static_cast<std::size_t>(block * kBlock + i)]);
        ASSERT_TRUE(plugin.process(channels.data(), width, kBlock));
        if (out != nullptr)
            for (int ch = 0; ch < 2; ++ch) out->insert(out->end(), buffers[ch].begin(), buffers[ch].end());
        if (afterBlock) afterBlock();
    }
}

// "Basic 1" with a stereo offset and the cutoff and resonance knobs automated every third
// block. Played live, the host's message loop runs for the length of each block after it,
// as a DAW playing in real time; bounced, it never runs.
std::vector<float> automatedPass(bool live, bool automate = true)
{
    auto plugin = loadVorla();
    std::vector<float> out;
    if (plugin == nullptr) return out;
    std::string error;
    EXPECT_TRUE(plugin->prepare(48000.0, kBlock, tavirrohost::Precision::single, error)) << error;
    processBlocks(*plugin, 4);
    EXPECT_TRUE(plugin->setProgram(programNamed(*plugin, "Basic 1")));
    setById(*plugin, "stereo", 0.7f);
    processBlocks(*plugin, 8);
    processBlocks(
        *plugin, 120, &out,
        [&](int block)
        {
            if (!automate || block % 3 != 0) return;
            setById(*plugin, "cutoff", 0.35f + 0.004f * static_cast<float>(block));
            setById(*plugin, "res", 0.1f + 0.005f * static_cast<float>(block));
        },
        [live]
        {
            if (live) tavirrohost::HostRuntime::pumpMessages(11);
        });
    return out;
}

// The value the plug-in's own state keeps for one of its parameters.
double savedParameter(tavirrohost::HostedPlugin& plugin, const std::string& id)
{
    const std::regex param("<PARAM id=\"" + id + "\" value=\"([^\"]*)\"");
    std::smatch match;
    const std::string xml = pluginXml(plugin);
    return std::regex_search(xml, match, param) ? std::stod(match[1].str()) : -1.0;
}

std::string withAttribute(std::string xml, const std::string& name, const std::string& value)
{
    const std::regex attribute("\\b" + name + "=\"[^\"]*\"");
    return std::regex_replace(xml, attribute, name + "=\"" + value + "\"");
}
} // namespace

TEST(VorlaSession, AnAutomatedBounceRendersAsTheSamePassPlayedLive)
{
    const auto bounced = automatedPass(false);
    const auto live = automatedPass(true);
    ASSERT_EQ(bounced.size(), live.size());
    ASSERT_FALSE(bounced.empty());
    std::size_t firstDifference = bounced.size();
    for (std::size_t i = 0; i < bounced.size(); ++i)
        if (bounced[i] != live[i])
        {
            firstDifference = i;
            break;
        }
    EXPECT_EQ(firstDifference, bounced.size()) << "block " << firstDifference / (2 * kBlock);
    EXPECT_FALSE(bounced == automatedPass(false, false)) << "the automation is heard";
}

// Chosen before activation, between activation and the first block, or while it plays,
// "Basic 1" gives the same patterns and knobs, and keeps them through a deactivation and
// activation.
TEST(VorlaSession, AProgramChosenBeforeActivationKeepsItsPattern)
{
    const std::string basic1 = "0.25 0.75 0 1 0.75 0.25 0 1 ";
    std::string error;
    auto early = loadVorla();
    auto primed = loadVorla();
    auto late = loadVorla();
    ASSERT_TRUE(early && primed && late);
    ASSERT_TRUE(early->setProgram(programNamed(*early, "Basic 1")));
    ASSERT_TRUE(early->prepare(48000.0, kBlock, tavirrohost::Precision::single, error)) << error;
    processBlocks(*early, 10);
    ASSERT_TRUE(primed->prepare(48000.0, kBlock, tavirrohost::Precision::single, error)) << error;
    ASSERT_TRUE(primed->setProgram(programNamed(*primed, "Basic 1")));
    processBlocks(*primed, 10);
    ASSERT_TRUE(late->prepare(48000.0, kBlock, tavirrohost::Precision::single, error)) << error;
    processBlocks(*late, 10);
    ASSERT_TRUE(late->setProgram(programNamed(*late, "Basic 1")));
    processBlocks(*late, 10);
    for (auto* plugin : {early.get(), primed.get(), late.get()})
    {
        const std::string xml = pluginXml(*plugin);
        EXPECT_EQ(xmlAttribute(xml, "pattern0").value_or(""), basic1);
        EXPECT_EQ(xmlAttribute(xml, "respattern0"), xmlAttribute(pluginXml(*late), "respattern0"));
        EXPECT_NEAR(savedParameter(*plugin, "cutoff"), 664.078, 0.001);
        EXPECT_EQ(savedParameter(*plugin, "res"), savedParameter(*late, "res"));
    }
    early->release();
    ASSERT_TRUE(early->prepare(48000.0, kBlock, tavirrohost::Precision::single, error)) << error;
    processBlocks(*early, 4);
    EXPECT_EQ(xmlAttribute(pluginXml(*early), "pattern0").value_or(""), basic1);
    EXPECT_NEAR(savedParameter(*early, "cutoff"), 664.078, 0.001);
}

TEST(VorlaSession, ChannelSettingsComeBackOffAndAnyAsSaved)
{
    auto plugin = loadVorla();
    ASSERT_NE(plugin, nullptr);
    std::string xml = pluginXml(*plugin);
    xml = withAttribute(xml, "midiTriggerChn", "-1");
    xml = withAttribute(xml, "triggerChn", "16");
    xml = withAttribute(xml, "triggerResChn", "-1");
    plugin->setComponentState(tavirrohost::wrapXmlAsBinary(xml));
    auto reopened = loadVorla();
    ASSERT_NE(reopened, nullptr);
    reopened->setComponentState(plugin->componentState());
    const std::string back = pluginXml(*reopened);
    EXPECT_EQ(xmlAttribute(back, "midiTriggerChn").value_or(""), "-1");
    EXPECT_EQ(xmlAttribute(back, "triggerChn").value_or(""), "16");
    EXPECT_EQ(xmlAttribute(back, "triggerResChn").value_or(""), "-1");
}

// A program changes the patterns, which no parameter shows: the host is told, as a DAW
// needs to mark the project modified. A restore, the knobs' automation and switches by
// notes are the host's own doing or show in parameters: nothing is said.
TEST(VorlaSession, TheHostHearsOfAProgramAndNotOfRestoresAutomationOrNotes)
{
    auto plugin = loadVorla();
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->prepare(48000.0, kBlock, tavirrohost::Precision::single, error)) << error;
    processBlocks(*plugin, 4);
    tavirrohost::HostRuntime::pumpMessages(60);
    const auto saved = plugin->componentState();

    plugin->clearStateChangeNotices();
    ASSERT_TRUE(plugin->setProgram(programNamed(*plugin, "Gate 3")));
    processBlocks(*plugin, 2);
    tavirrohost::HostRuntime::pumpMessages(60);
    EXPECT_GE(plugin->stateChangeNotices(), 1) << "a program";

    plugin->clearStateChangeNotices();
    plugin->setComponentState(saved);
    processBlocks(*plugin, 8);
    tavirrohost::HostRuntime::pumpMessages(60);
    EXPECT_EQ(plugin->stateChangeNotices(), 0) << "a restore";

    processBlocks(*plugin, 12, nullptr,
                  [&](int block) { setById(*plugin, "cutoff", 0.2f + 0.05f * static_cast<float>(block)); });
    plugin->queueMidi({tavirrohost::noteOn(10, 64, 100, 10)});
    processBlocks(*plugin, 8);
    tavirrohost::HostRuntime::pumpMessages(60);
    EXPECT_EQ(plugin->stateChangeNotices(), 0) << "automation and a note";
    EXPECT_EQ(xmlAttribute(pluginXml(*plugin), "currpattern").value_or(""), "5") << "the note switched";
}
} // namespace integration
