// The compact family as a host meets it when things go wrong or run early: damaged saved states
// restored into every member leave its audio finite and its other values as saved; a block longer
// than the host announced plays as the same audio in announced blocks; the convolution members are
// wet from the first block, live and offline; and the editors draw meters beyond the ranges the
// host sees.
#include "IntegrationSupport.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

using namespace integration;
using tavirrohost::HostedPlugin;
using tavirrohost::HostRuntime;
using tavirrohost::Layout;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void prepareIn(HostedPlugin& plugin, Layout layout, int block = kBlock)
{
    std::string error;
    ASSERT_TRUE(plugin.setLayout(layout, error)) << error;
    ASSERT_TRUE(plugin.prepare(kRate, block, Precision::single, error)) << error;
}

Signal render(HostedPlugin& plugin, const Signal& input, int block = kBlock)
{
    std::string error;
    auto out = plugin.render(input, block, error);
    EXPECT_TRUE(out.has_value()) << error;
    return out.value_or(Signal{});
}

//==============================================================================
// A member's saved state: the key and value texts between the parameter markers, in order.
using Blob = std::vector<std::uint8_t>;

struct SavedValues
{
    std::vector<std::string> texts;                // zero-separated texts of the whole state
    std::vector<std::pair<size_t, size_t>> values; // (key text, value text) of each parameter
};

SavedValues savedValues(const Blob& blob)
{
    SavedValues saved;
    std::string text;
    for (std::uint8_t b : blob)
    {
        if (b == 0)
        {
            saved.texts.push_back(text);
            text.clear();
        }
        else
            text += char(b);
    }
    bool inParameters = false;
    for (size_t i = 0; i < saved.texts.size(); ++i)
    {
        if (saved.texts[i] == "__dpf_parameters_begin__")
            inParameters = true;
        else if (saved.texts[i] == "__dpf_parameters_end__")
            inParameters = false;
        else if (inParameters && i + 1 < saved.texts.size())
        {
            saved.values.emplace_back(i, i + 1);
            ++i;
        }
    }
    return saved;
}

Blob withTexts(const std::vector<std::string>& texts)
{
    Blob blob;
    for (const auto& t : texts)
    {
        blob.insert(blob.end(), t.begin(), t.end());
        blob.push_back(0);
    }
    return blob;
}

std::map<std::string, std::string> valueMap(const Blob& blob)
{
    const SavedValues saved = savedValues(blob);
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : saved.values) values[saved.texts[key]] = saved.texts[value];
    return values;
}

// Damaged copies of a good state: cut short, bytes changed, garbage, markers moved or lost.
std::vector<Blob> damagedStates(const Blob& good, std::mt19937& random)
{
    std::vector<Blob> variants;
    const size_t n = good.size();
    for (size_t cut = 0; cut < n; cut += std::max<size_t>(1, n / 24))
        variants.emplace_back(good.begin(), good.begin() + long(cut));
    std::uniform_int_distribution<size_t> position(0, n - 1);
    for (int k = 0; k < 80; ++k)
    {
        Blob v = good;
        for (int f = 0; f <= k % 4; ++f) v[position(random)] = std::uint8_t(random());
        variants.push_back(std::move(v));
    }
    for (int k = 0; k < 24; ++k)
    {
        Blob v(size_t(random() % 400));
        for (auto& b : v) b = std::uint8_t(random() % 3 == 0 ? 0 : random());
        variants.push_back(std::move(v));
    }
    const SavedValues saved = savedValues(good);
    for (const char* marker : {"__dpf_parameters_begin__", "__dpf_parameters_end__", "__dpf_program__"})
    {
        auto texts = saved.texts;
        const auto at = std::find(texts.begin(), texts.end(), marker);
        if (at == texts.end()) continue;
        texts.erase(at);
        variants.push_back(withTexts(texts));
        auto twice = saved.texts;
        twice.insert(twice.begin() + (std::find(twice.begin(), twice.end(), marker) - twice.begin()), marker);
        variants.push_back(withTexts(twice));
    }
    return variants;
}

// The hostile texts a value can be given, and what the plug-in must make of each.
enum class Expect
{
    theDefault, // not a number, or not finite
    theTop,
    theBottom,
};

struct Hostile
{
    const char* text;
    Expect expect;
};

const Hostile kHostile[] = {
    {"nan", Expect::theDefault},    {"inf", Expect::theDefault},  {"-inf", Expect::theDefault},
    {"abc", Expect::theDefault},    {"", Expect::theDefault},     {"1e999", Expect::theDefault},
    {"12abc", Expect::theDefault},  {"3.5e38", Expect::theTop},   {"1e30", Expect::theTop},
    {"-3.5e38", Expect::theBottom}, {"-1e30", Expect::theBottom},
};

bool processesFinite(HostedPlugin& plugin, int frames, std::uint32_t seed)
{
    const Signal out = render(plugin, noise(plugin.numInputs(), frames, kRate, seed, 0.5));
    return out.numFrames() == frames && allFinite(out);
}

bool hostValuesInRange(const HostedPlugin& plugin)
{
    for (const auto& p : plugin.parameters())
        if (!(p.value >= 0.0f && p.value <= 1.0f)) return false;
    return true;
}

// A good state of a member: its last program with one value moved.
Blob goodState(HostedPlugin& plugin)
{
    const int programs = int(plugin.programNames().size());
    if (programs > 1) chooseProgram(plugin, programs - 1);
    const auto params = plugin.parameters();
    for (const auto& p : params)
        if (p.automatable && p.name != "Current Program")
        {
            plugin.setParameter(p.index, p.value < 0.5f ? 0.6f : 0.4f);
            break;
        }
    processesFinite(plugin, kBlock, 1u);
    return plugin.componentState();
}

// Damaged states restored into a running member: the member keeps producing finite audio, and the
// host is told values inside their ranges. A value given a hostile text takes the parameter's
// default or the end of its range; every other value stays as saved.
TEST(CompactRestore, DamagedStatesLeaveEveryMemberFiniteAndKeepWhatWasSaved)
{
    std::mt19937 random(20261229u);
    for (const auto& m : kCompactMembers)
    {
        SCOPED_TRACE(m.name);
        auto plugin = loadCompactMember(m.name);
        ASSERT_NE(plugin, nullptr);
        prepareIn(*plugin, m.layout);
        const Blob good = goodState(*plugin);
        ASSERT_FALSE(good.empty());

        int failures = 0;
        const auto variants = damagedStates(good, random);
        for (size_t k = 0; k < variants.size() && failures < 5; ++k)
        {
            testing::internal::CaptureStderr();
            plugin->restoreComponentState(variants[k]);
            testing::internal::GetCapturedStderr();
            if (!processesFinite(*plugin, 2 * kBlock, uint32_t(k)) || !hostValuesInRange(*plugin))
            {
                ++failures;
                ADD_FAILURE() << "damaged state " << k << " of " << variants[k].size() << " bytes";
            }
        }

        // One value at a time given a hostile text.
        const SavedValues saved = savedValues(good);
        const auto goodValues = valueMap(good);
        for (const auto& [key, value] : saved.values)
        {
            const std::string& symbol = saved.texts[key];
            std::map<Expect, std::string> outcome;
            for (const Hostile& h : kHostile)
            {
                SCOPED_TRACE(symbol + " = \"" + h.text + "\"");
                auto texts = saved.texts;
                texts[value] = h.text;
                testing::internal::CaptureStderr();
                plugin->restoreComponentState(withTexts(texts));
                testing::internal::GetCapturedStderr();
                ASSERT_TRUE(processesFinite(*plugin, 2 * kBlock, 7u));
                EXPECT_TRUE(hostValuesInRange(*plugin));

                auto values = valueMap(plugin->componentState());
                const std::string restored = values[symbol];
                const float number = std::strtof(restored.c_str(), nullptr);
                EXPECT_TRUE(std::isfinite(number)) << restored;
                // Every text with the same outcome gives the same value.
                if (outcome.count(h.expect) == 0) outcome[h.expect] = restored;
                EXPECT_EQ(restored, outcome[h.expect]);
                values.erase(symbol);
                auto others = goodValues;
                others.erase(symbol);
                EXPECT_EQ(values, others) << "a value that was not damaged changed";
            }
            // The ends of the range hold the value between them.
            const float top = std::strtof(outcome[Expect::theTop].c_str(), nullptr);
            const float bottom = std::strtof(outcome[Expect::theBottom].c_str(), nullptr);
            const float fallback = std::strtof(outcome[Expect::theDefault].c_str(), nullptr);
            EXPECT_LE(bottom, fallback) << symbol;
            EXPECT_LE(fallback, top) << symbol;
            EXPECT_LT(bottom, top) << symbol;
        }

        // And the good state still restores exactly.
        EXPECT_EQ(plugin->restoreComponentState(good), 0);
        EXPECT_EQ(plugin->componentState(), good);
    }
}

// A KeshVerb state with its master level far beyond the range plays at the range's top, +30 dB,
// never at a level that overflows.
TEST(CompactRestore, AHugeMasterLevelIsHeldToTheRange)
{
    auto plugin = loadCompactMember("KeshVerb");
    ASSERT_NE(plugin, nullptr);
    prepareIn(*plugin, Layout::stereo);
    SavedValues saved = savedValues(plugin->componentState());
    for (const auto& [key, value] : saved.values)
        if (saved.texts[key] == "master") saved.texts[value] = "3.5e38";
    EXPECT_EQ(plugin->restoreComponentState(withTexts(saved.texts)), 0);
    EXPECT_EQ(valueMap(plugin->componentState())["master"], "30");
    const Signal out = render(*plugin, noise(2, 48000, kRate, 5u, 0.5));
    EXPECT_TRUE(allFinite(out));
}

//==============================================================================
// A block longer than the size the host announced is processed in pieces: the same audio as the
// same signal in announced blocks, and nothing read or written past a buffer (the sanitizer build
// checks). The members with a sidechain play it once more with the sidechain bus off and the
// switch on: the detector then reads the layer's silent scratch buffer, which holds one announced
// block.
TEST(CompactBlocks, ABlockLongerThanAnnouncedPlaysAsAnnouncedBlocksDo)
{
    constexpr int kAnnounced = 64;
    constexpr int kLong = 4096 + 17;
    for (const auto& m : kCompactMembers)
        for (const bool keyMissing : {false, true})
        {
            SCOPED_TRACE(std::string(m.name) + (keyMissing ? ", sidechain on without its bus" : ""));
            auto reference = loadCompactMember(m.name);
            auto hurried = loadCompactMember(m.name);
            ASSERT_NE(reference, nullptr);
            ASSERT_NE(hurried, nullptr);
            if (keyMissing)
            {
                if (reference->sidechainChannels() == 0) continue;
                std::string error;
                for (auto* plugin : {reference.get(), hurried.get()})
                {
                    ASSERT_TRUE(plugin->setSidechainEnabled(false, error)) << error;
                    ASSERT_TRUE(plugin->setParameter("Sidechain", 1.0f, error)) << error;
                }
            }
            prepareIn(*reference, m.layout, kAnnounced);
            prepareIn(*hurried, m.layout, kAnnounced);
            const Signal input = noise(reference->numInputs(), kLong, kRate, 11u, 0.5);
            const Signal expected = render(*reference, input, kAnnounced);
            ASSERT_EQ(expected.numFrames(), kLong);

            const int width = std::max(hurried->numInputs(), hurried->numOutputs());
            std::vector<std::vector<float>> buffers(size_t(width), std::vector<float>(kLong, 0.0f));
            for (int c = 0; c < input.numChannels(); ++c)
                for (int i = 0; i < kLong; ++i)
                    buffers[size_t(c)][size_t(i)] = float(input.channels[size_t(c)][size_t(i)]);
            std::vector<float*> channels;
            for (auto& b : buffers) channels.push_back(b.data());
            ASSERT_TRUE(hurried->processBeyondMaximum(channels.data(), width, kLong));
            for (int c = 0; c < hurried->numOutputs(); ++c)
                for (int i = 0; i < kLong; ++i)
                    ASSERT_EQ(double(buffers[size_t(c)][size_t(i)]), expected.channels[size_t(c)][size_t(i)])
                        << "channel " << c << " frame " << i;
        }
}

//==============================================================================
// The convolution members are wet from the first block after the host starts them, live and
// offline: a render straight after loading equals one with a pause before it, also after a
// restored state named another room or direction; and it is not the dry signal.
TEST(CompactConvolution, AFreshInstanceIsWetFromTheFirstBlock)
{
    struct Case
    {
        const char* name;
        const char* parameter; // the room or the direction
        const char* text;
    };
    for (const Case& c : {Case{"KeshVerb", "room", "4"}, Case{"KeshHeadX2", "az", "70"}})
    {
        // A state naming another room or direction.
        auto source = loadCompactMember(c.name);
        ASSERT_NE(source, nullptr);
        SavedValues saved = savedValues(source->componentState());
        for (const auto& [key, value] : saved.values)
            if (saved.texts[key] == c.parameter) saved.texts[value] = c.text;
        const Blob other = withTexts(saved.texts);

        for (const bool offline : {true, false})
            for (const bool restored : {false, true})
            {
                SCOPED_TRACE(std::string(c.name) + (offline ? ", offline" : ", live") +
                             (restored ? ", restored" : ", as loaded"));
                const Signal input = noise(2, int(kRate * 3), kRate, 21u, 0.5);
                Signal renders[2];
                for (const bool pause : {false, true})
                {
                    auto plugin = loadCompactMember(c.name);
                    ASSERT_NE(plugin, nullptr);
                    plugin->setOffline(offline);
                    if (restored)
                    {
                        ASSERT_EQ(plugin->restoreComponentState(other), 0);
                    }
                    prepareIn(*plugin, Layout::stereo);
                    if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    renders[pause] = render(*plugin, input);
                }
                ASSERT_EQ(renders[0].numFrames(), input.numFrames());
                EXPECT_TRUE(renders[0].channels == renders[1].channels);

                // Wet: far from the input passed through (one partition late, as when dry).
                const int latency = c.name == std::string("KeshVerb") ? 512 : 64;
                double difference = 0.0;
                for (int i = latency; i < latency + 4096; ++i)
                    difference +=
                        std::fabs(renders[0].channels[0][size_t(i)] - input.channels[0][size_t(i - latency)]);
                EXPECT_GT(difference / 4096.0, 0.01) << "the first blocks passed dry";
            }
    }
}

//==============================================================================
// The editors draw meters as the plug-ins report them: a compressor strip reducing by more than
// 40 dB lights its top reduction LED, one reducing by 25 dB does not, though the host is told the
// meter's top, 20 dB, for both (the normalised value of the 0..20 dB meter).
TEST(CompactMeters, TheEditorDrawsAReductionBeyondTheHostsRange)
{
    if (!HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display";
    struct Setting
    {
        const char* threshold;
        const char* ratio;
        bool topLit;
    };
    for (const Setting& s : {Setting{"-60", "20", true}, Setting{"-27", "20", false}})
    {
        SCOPED_TRACE(std::string("threshold ") + s.threshold);
        auto plugin = loadCompactMember("KeshComp");
        ASSERT_NE(plugin, nullptr);
        std::string error;
        ASSERT_TRUE(plugin->setParameterText("Threshold", s.threshold, error)) << error;
        ASSERT_TRUE(plugin->setParameterText("Ratio", s.ratio, error)) << error;
        prepareIn(*plugin, Layout::mono);
        Signal steady;
        steady.sampleRate = kRate;
        steady.channels.assign(1, std::vector<double>(size_t(kRate), 0.9));
        render(*plugin, steady);
        HostRuntime::pumpMessages(50);

        const std::string path = std::string(TAVIRRO_TEST_OUTPUT_DIR) + "/keshcomp-reduction-" +
                                 (s.topLit ? "beyond-40" : "25") + ".png";
        ASSERT_TRUE(plugin->saveEditorScreenshot(path, error, 600)) << error;
        const auto picture = tavirrohost::readPng(path);
        ASSERT_TRUE(picture.has_value());
        ASSERT_GE(picture->width, 800);
        // The reduction bar fills from the right: LED 0 (x 498) lights at 40 dB, LED 1 at 30, LED 2
        // at 20; an unlit LED is dark.
        const auto lit = [&](int led)
        {
            const std::uint32_t px = picture->at(int(led * 15.5 + 498) + 5, 45 + 5);
            return ((px >> 16) & 0xFF) > 120 || ((px >> 8) & 0xFF) > 120;
        };
        EXPECT_TRUE(lit(2)) << "the 20 dB LED";
        EXPECT_EQ(lit(1), s.topLit) << "the 30 dB LED";
        EXPECT_EQ(lit(0), s.topLit) << "the 40 dB LED";
    }
}

} // namespace
