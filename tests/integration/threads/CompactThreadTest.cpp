// Program changes and restores made from the host's thread while an audio thread processes blocks,
// as a DAW makes them during playback: the compact processors take them between blocks, so the
// audio stays finite and, once the changes stop, the processor saves and plays the last one. A host
// may also save and restore from threads of its own while its user picks programs, and activate the
// processor on one thread while programs arrive on another. Run under the thread sanitizer too,
// which reports any access to the plug-in's DSP, or to its side of the hand-over, from two threads.
#include "DirectHost.h"
#include "IntegrationSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using tavirrohost::DirectPlugin;
using tavirrohost::HostedPlugin;
using tavirrohost::HostRuntime;

using integration::automatableValues;

namespace
{

constexpr int kBlock = 256;

struct Member
{
    const char* name;
    tavirrohost::Layout layout;
    int channels;
};

// Members whose program changes reset sizeable DSP state: a delay ring, filter coefficients,
// compressors and crossovers; and the reverb, whose restores ask its set-up thread for a new room.
const Member kMembers[] = {
    {"KeshEQ2", tavirrohost::Layout::mono, 1},    {"KeshMultiCompX2", tavirrohost::Layout::stereo, 2},
    {"KeshComp", tavirrohost::Layout::mono, 1},   {"KeshDelay", tavirrohost::Layout::mono, 1},
    {"KeshVerb", tavirrohost::Layout::stereo, 2},
};

TEST(CompactThreads, ProgramChangesFromTheControllerWhileBlocksRun)
{
    for (const auto& m : kMembers)
    {
        SCOPED_TRACE(m.name);
        std::string error;
        auto plugin = HostedPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + m.name + ".vst3", error);
        ASSERT_NE(plugin, nullptr) << error;
        ASSERT_TRUE(plugin->setLayout(m.layout, error)) << error;
        ASSERT_TRUE(plugin->prepare(48000.0, kBlock, tavirrohost::Precision::single, error)) << error;
        const int programs = std::max(1, int(plugin->programNames().size()));
        const auto restoredState = plugin->state();

        std::atomic<bool> stop{false};
        std::atomic<bool> refused{false};
        std::atomic<int> blocks{0};
        std::atomic<int> nonFinite{0};
        std::thread audio(
            [&]
            {
                std::vector<std::vector<float>> buffers(size_t(m.channels), std::vector<float>(kBlock));
                std::vector<float*> channels;
                for (auto& b : buffers) channels.push_back(b.data());
                uint32_t seed = 1;
                while (!stop.load())
                {
                    for (auto& b : buffers)
                        for (float& x : b)
                        {
                            seed = seed * 1664525u + 1013904223u;
                            x = float(seed >> 8) / 16777216.0f - 0.5f;
                        }
                    if (!plugin->process(channels.data(), m.channels, kBlock))
                    {
                        refused.store(true);
                        break;
                    }
                    for (auto& b : buffers)
                        for (float x : b)
                            if (!std::isfinite(x)) ++nonFinite;
                    ++blocks;
                }
            });

        // The host's thread: programs chosen (the same one again too) and a state restored, with
        // blocks running all the while.
        for (int k = 0; k < 60; ++k)
        {
            if (k % 10 == 9)
            {
                plugin->setState(restoredState);
            }
            else
            {
                plugin->setProgram((k / 2) % programs);
            }
            HostRuntime::pumpMessages(2);
        }
        const int last = programs - 1;
        integration::chooseProgram(*plugin, last);
        const int blocksThen = blocks.load();
        while (blocks.load() < blocksThen + 4 && !refused.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stop.store(true);
        audio.join();
        HostRuntime::pumpMessages(20);

        EXPECT_FALSE(refused.load()) << "the host refused a block";
        EXPECT_EQ(nonFinite.load(), 0);
        EXPECT_GT(blocks.load(), 10);
        // The processor holds the last program: its save names it with its values, as a fresh
        // instance that chose it saves them.
        EXPECT_EQ(plugin->currentProgram(), last);
        auto fresh = HostedPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + m.name + ".vst3", error);
        ASSERT_NE(fresh, nullptr) << error;
        if (programs > 1)
        {
            ASSERT_TRUE(integration::chooseProgram(*fresh, last));
        }
        HostRuntime::pumpMessages(20);
        EXPECT_EQ(automatableValues(*plugin), automatableValues(*fresh));
        auto reopened = HostedPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + m.name + ".vst3", error);
        ASSERT_NE(reopened, nullptr) << error;
        reopened->setState(plugin->state());
        EXPECT_EQ(reopened->currentProgram(), last);
        EXPECT_EQ(automatableValues(*reopened), automatableValues(*fresh));
    }
}

//==============================================================================
std::unique_ptr<DirectPlugin> loadDirect(const std::string& name)
{
    std::string error;
    auto plugin = DirectPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + name + ".vst3", error);
    EXPECT_NE(plugin, nullptr) << name << ": " << error;
    return plugin;
}

std::string savedProgram(const std::vector<std::uint8_t>& blob)
{
    const std::string text(blob.begin(), blob.end());
    const std::string key = std::string("__dpf_program__") + '\0';
    const auto at = text.find(key);
    return at == std::string::npos ? "" : std::string(text.c_str() + at + key.size());
}

// What a fresh instance saves once it holds the program.
std::vector<std::uint8_t> programState(const std::string& name, int program)
{
    auto fresh = loadDirect(name);
    if (fresh == nullptr) return {};
    fresh->selectProgram(program);
    return fresh->componentState();
}

// Noise in every channel of one block.
std::vector<std::vector<float>> noiseBlock(int channels, std::uint32_t& seed)
{
    std::vector<std::vector<float>> block(static_cast<size_t>(channels), std::vector<float>(kBlock));
    for (auto& channel : block)
        for (float& x : channel)
        {
            seed = seed * 1664525u + 1013904223u;
            x = float(seed >> 8) / 16777216.0f - 0.5f;
        }
    return block;
}

// A DAW during playback: its audio thread processes blocks, a worker saves the project now and
// then (autosave), another restores one (undo), and the user picks programs on the UI thread, which
// holds the host's lock for it. Every save names a program the plug-in has, the audio stays finite,
// and once it all stops the last choice is what the processor saves.
TEST(CompactThreads, SavesRestoresAndProgramsFromSeveralHostThreads)
{
    for (const char* name : {"KeshEQ2", "KeshComp", "KeshDelay"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadDirect(name);
        ASSERT_NE(plugin, nullptr);
        std::string error;
        ASSERT_TRUE(plugin->activate(48000.0, kBlock, error)) << error;
        const int programs = std::max(1, plugin->programCount());
        const int last = programs - 1;
        const std::vector<std::vector<std::uint8_t>> restored = {programState(name, 0),
                                                                 programState(name, last)};

        std::atomic<bool> stop{false};
        std::atomic<int> blocks{0};
        std::atomic<int> nonFinite{0};
        std::atomic<int> badSaves{0};
        std::thread audio(
            [&]
            {
                std::uint32_t seed = 7;
                std::vector<std::vector<float>> out;
                while (!stop.load())
                {
                    const auto in = noiseBlock(plugin->numInputChannels(), seed);
                    if (!plugin->process(kBlock, {}, {}, &in, &out)) break;
                    for (const auto& channel : out)
                        for (float x : channel)
                            if (!std::isfinite(x)) ++nonFinite;
                    ++blocks;
                }
            });
        std::thread autosave(
            [&]
            {
                while (!stop.load())
                {
                    const std::string program = savedProgram(plugin->componentState());
                    if (program.empty() || std::stoi(program) < 0 || std::stoi(program) > last) ++badSaves;
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
            });
        std::thread undo(
            [&]
            {
                for (int k = 0; k < 40; ++k)
                {
                    plugin->setComponentState(restored[size_t(k % 2)]);
                    std::this_thread::sleep_for(std::chrono::microseconds(700));
                }
            });
        for (int k = 0; k < 60; ++k)
        {
            plugin->selectProgram((k / 2) % programs);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        undo.join();
        plugin->selectProgram(last);
        const int blocksThen = blocks.load();
        while (blocks.load() < blocksThen + 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stop.store(true);
        audio.join();
        autosave.join();

        EXPECT_EQ(nonFinite.load(), 0);
        EXPECT_EQ(badSaves.load(), 0);
        EXPECT_EQ(plugin->reentries(), 0);
        EXPECT_EQ(plugin->stuckCalls(), 0);
        EXPECT_EQ(plugin->componentState(), restored[1]);
    }
}

// A validator's pattern: its test thread prepares, processes and releases the processor over and
// over while the host's message thread hands the edit controller program after program, which the
// edit controller passes on to the processor. Activation and the program's hand-over take turns.
TEST(CompactThreads, ActivationOnOneThreadProgramsOnAnother)
{
    for (const char* name : {"KeshEQ2", "KeshMultiCompX2"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadDirect(name);
        ASSERT_NE(plugin, nullptr);
        const int programs = std::max(1, plugin->programCount());
        const int last = programs - 1;

        std::atomic<bool> refused{false};
        std::atomic<int> badSaves{0};
        std::thread tests(
            [&]
            {
                std::uint32_t seed = 3;
                for (int k = 0; k < 30; ++k)
                {
                    std::string error;
                    if (!plugin->activate(k % 2 ? 44100.0 : 48000.0, kBlock, error))
                    {
                        refused.store(true);
                        break;
                    }
                    for (int b = 0; b < 3; ++b)
                    {
                        const auto in = noiseBlock(plugin->numInputChannels(), seed);
                        plugin->process(kBlock, {}, {}, &in);
                    }
                    const std::string program = savedProgram(plugin->componentState());
                    if (program.empty() || std::stoi(program) < 0 || std::stoi(program) > last) ++badSaves;
                    plugin->deactivate();
                }
            });
        for (int k = 0; k < 120; ++k)
        {
            plugin->selectProgram(k % programs);
            std::this_thread::sleep_for(std::chrono::microseconds(400));
        }
        tests.join();
        plugin->selectProgram(last);

        EXPECT_FALSE(refused.load());
        EXPECT_EQ(badSaves.load(), 0);
        EXPECT_EQ(plugin->reentries(), 0);
        EXPECT_EQ(plugin->componentState(), programState(name, last));
    }
}

// A host that gives the factory an instance's own context after making it, then lets the instance
// go: nothing of the plug-in holds that context any more, since the host drops what it queued for
// the instance (a restart asked for from another thread) only once the context goes.
TEST(CompactThreads, LettingGoLeavesNoReferenceToAContextTheFactoryWasGivenLater)
{
    for (const auto& member : integration::kCompactMembers)
    {
        SCOPED_TRACE(member.name);
        std::string error;
        DirectPlugin::Options options;
        options.contextToFactoryAfterMaking = true;
        auto plugin =
            DirectPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + member.name + ".vst3", error, options);
        ASSERT_NE(plugin, nullptr) << error;
        if (plugin->programCount() > 1) plugin->selectProgram(1);
        plugin->letGo();
        EXPECT_TRUE(plugin->waitForCallsToReturn(5000)) << "a call into the host never returned";
        EXPECT_EQ(plugin->referencesHeld(), 0) << "the plug-in still holds the host's context";
    }
}

// A host whose handler reads the values back at once, on the thread that calls it, while the host's
// UI thread goes on choosing programs and setting values, its audio thread processes and a worker
// saves: every read meets a value written whole (the thread sanitizer reports a read that races
// with a write), and once the host is told of the last change its copy holds the edit controller's
// values.
TEST(CompactThreads, AHandlerThatReadsAtOnceMeetsNoRace)
{
    for (const char* name : {"KeshEQ2", "KeshCompX2", "KeshMultiComp"})
    {
        SCOPED_TRACE(name);
        DirectPlugin::Options options;
        options.lockInHandler = false;
        std::string error;
        auto plugin =
            DirectPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + name + ".vst3", error, options);
        ASSERT_NE(plugin, nullptr) << error;
        ASSERT_TRUE(plugin->activate(48000.0, kBlock, error)) << error;
        const int programs = std::max(1, plugin->programCount());
        std::vector<std::uint32_t> moved;
        for (const auto& p : plugin->parameters())
            if (p.automatable && !p.readOnly && !p.programChange && p.stepCount == 0) moved.push_back(p.id);
        ASSERT_FALSE(moved.empty());

        std::atomic<bool> stop{false};
        std::thread audio(
            [&]
            {
                std::uint32_t seed = 11;
                while (!stop.load())
                {
                    const auto in = noiseBlock(plugin->numInputChannels(), seed);
                    if (!plugin->process(kBlock, {}, {}, &in)) break;
                }
            });
        std::thread autosave(
            [&]
            {
                while (!stop.load())
                {
                    plugin->componentState();
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            });
        for (int k = 0; k < 80; ++k)
        {
            plugin->selectProgram(k % programs);
            plugin->setControllerValue(moved[size_t(k) % moved.size()], (k % 7) / 7.0);
        }
        const int before = plugin->valueRestarts();
        plugin->selectProgram(programs - 1);
        EXPECT_TRUE(plugin->waitForValueRestarts(before + 1, 5000));
        stop.store(true);
        audio.join();
        autosave.join();
        ASSERT_TRUE(plugin->waitForCallsToReturn(5000));
        for (const auto& p : plugin->parameters())
            EXPECT_EQ(plugin->hostValue(p.id), plugin->controllerValue(p.id)) << p.title;
    }
}

// A host that processes without activating the processor first, while another of its threads
// restores states: each restore either waits for the next block or, before the audio thread has
// taken the processor, applies at once, never while run() works (the thread sanitizer reports it
// if it does). The audio stays finite and the last restore is what the processor plays and saves.
TEST(CompactThreads, RestoresWhileAHostStartsProcessingWithoutActivating)
{
    for (const char* name : {"KeshEQ2", "KeshComp", "KeshDynamicEQ"})
    {
        SCOPED_TRACE(name);
        const std::vector<std::vector<std::uint8_t>> restored = {programState(name, 0),
                                                                 programState(name, 1)};
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            auto plugin = loadDirect(name);
            ASSERT_NE(plugin, nullptr);
            std::string error;
            ASSERT_TRUE(plugin->setUpWithoutActivating(48000.0, kBlock, error)) << error;

            std::atomic<bool> go{false};
            std::atomic<int> nonFinite{0};
            std::thread audio(
                [&]
                {
                    std::uint32_t seed = 5;
                    std::vector<std::vector<float>> out;
                    while (!go.load())
                    {
                    }
                    for (int b = 0; b < 40; ++b)
                    {
                        const auto in = noiseBlock(plugin->numInputChannels(), seed);
                        if (!plugin->process(kBlock, {}, {}, &in, &out)) break;
                        for (const auto& channel : out)
                            for (float x : channel)
                                if (!std::isfinite(x)) ++nonFinite;
                    }
                });
            go.store(true);
            for (int k = 0; k < 20; ++k) plugin->setComponentState(restored[size_t(k % 2)]);
            audio.join();
            plugin->setComponentState(restored[1]);
            ASSERT_TRUE(plugin->process(kBlock));
            EXPECT_EQ(nonFinite.load(), 0);
            EXPECT_EQ(plugin->componentState(), restored[1]);
        }
    }
}

} // namespace
