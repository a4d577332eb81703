// Program changes and restores made from the host's thread while an audio thread processes blocks,
// as a DAW makes them during playback: the compact processors take them between blocks, so the
// audio stays finite and, once the changes stop, the processor saves and plays the last one. Run
// under the thread sanitizer too, which reports any access to the plug-in's DSP from both threads.
#include "IntegrationSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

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
        plugin->setProgram(last);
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
            ASSERT_TRUE(fresh->setProgram(last));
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

} // namespace
