// What the compact sweeps share: the members as a host meets them, fresh instances with settings
// restored before the engine starts (as a project reopens), renders with block-level automation,
// the input they play (full-scale noise, then silence) and the readings they compare.
#pragma once

#include "IntegrationSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace compactsweep
{
using tavirrohost::HostedPlugin;
using tavirrohost::Layout;
using tavirrohost::ParameterInfo;
using tavirrohost::Precision;
using tavirrohost::Signal;

constexpr int kBlock = 512;

struct Member
{
    const char* name;
    Layout layout;
    // Builds a new room or direction away from the audio thread when a control moves; a host
    // playing in real time takes it over within a block or two.
    bool buildsAway = false;
};

inline std::vector<Member> members()
{
    std::vector<Member> all;
    for (const auto& m : integration::kCompactMembers)
        all.push_back({m.name, m.layout, std::string(m.name) == "KeshVerb"});
    return all;
}

inline std::string memberName(const testing::TestParamInfo<Member>& info)
{
    return info.param.name;
}

// How a failing test names its member.
inline void PrintTo(const Member& m, std::ostream* os)
{
    *os << m.name;
}

// The member's own parameters, without those the framework's VST3 layer adds. With automatable
// only, what a host offers for automation; otherwise every one it can set (meters too: a host's
// write into one does not last).
inline std::vector<ParameterInfo> ownParameters(const HostedPlugin& plugin, bool automatableOnly)
{
    static const std::vector<std::string> framework = {"Bypass",      "Program", "Current Program",
                                                       "Buffer Size", "Latency", "Sample Rate"};
    std::vector<ParameterInfo> own;
    for (const auto& p : plugin.parameters())
        if ((p.automatable || !automatableOnly) &&
            std::find(framework.begin(), framework.end(), p.name) == framework.end() &&
            p.name.rfind("MIDI CC ", 0) != 0)
            own.push_back(p);
    return own;
}

using Values = std::vector<std::pair<int, float>>; // parameter index, normalised value

// A fresh instance at a rate with the values in place before it starts: they reach the processor
// with a first, one-frame block, then the host starts it again, as a project reopens with its
// settings. Members that build on another thread build at the start, so the first block of the
// render already plays the setting.
inline std::unique_ptr<HostedPlugin> freshInstance(const Member& m, double rate, const Values& values)
{
    auto plugin = integration::loadCompactMember(m.name);
    if (plugin == nullptr) return nullptr;
    std::string error;
    EXPECT_TRUE(plugin->setLayout(m.layout, error)) << m.name << ": " << error;
    EXPECT_TRUE(plugin->prepare(rate, kBlock, Precision::single, error)) << m.name << ": " << error;
    for (const auto& [index, value] : values) plugin->setParameter(index, value);
    std::vector<std::vector<float>> one(size_t(std::max(plugin->numInputs(), plugin->numOutputs())),
                                        std::vector<float>(1, 0.0f));
    std::vector<float*> pointers;
    for (auto& c : one) pointers.push_back(c.data());
    plugin->process(pointers.data(), int(pointers.size()), 1);
    plugin->release();
    EXPECT_TRUE(plugin->prepare(rate, kBlock, Precision::single, error)) << m.name << ": " << error;
    return plugin;
}

// A change a host's automation makes between two blocks.
struct Move
{
    int block; // the change lands in this block
    int index;
    float value;
};

// The input through the plug-in block by block, the moves set before the blocks they land in. For a
// member that builds away from the audio, the host waits a moment after a move, as the blocks of a
// host playing in real time would.
inline Signal render(HostedPlugin& plugin, const Member& m, const std::vector<std::vector<float>>& input,
                     const std::vector<Move>& moves = {})
{
    const int frames = int(input.front().size());
    const int inputs = plugin.numInputs();
    const int outputs = plugin.numOutputs();
    const int width = std::max(inputs, outputs);
    std::vector<std::vector<float>> buffer(static_cast<size_t>(width), std::vector<float>(kBlock));
    std::vector<float*> pointers;
    for (auto& c : buffer) pointers.push_back(c.data());
    Signal out;
    out.sampleRate = plugin.sampleRate();
    out.channels.assign(size_t(outputs), std::vector<double>(size_t(frames)));
    for (int start = 0, block = 0; start < frames; start += kBlock, ++block)
    {
        bool moved = false;
        for (const Move& move : moves)
            if (move.block == block)
            {
                plugin.setParameter(move.index, move.value);
                moved = true;
            }
        if (moved && m.buildsAway) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const int n = std::min(kBlock, frames - start);
        for (int c = 0; c < width; ++c)
            for (int i = 0; i < n; ++i)
                buffer[size_t(c)][size_t(i)] =
                    c < inputs ? input[size_t(std::min(c, int(input.size()) - 1))][size_t(start + i)] : 0.0f;
        EXPECT_TRUE(plugin.process(pointers.data(), width, n)) << m.name;
        for (int c = 0; c < outputs; ++c)
            for (int i = 0; i < n; ++i)
                out.channels[size_t(c)][size_t(start + i)] = buffer[size_t(c)][size_t(i)];
    }
    return out;
}

// Every channel: noise whose samples all sit at the amplitude with a random sign, for signalFrames,
// then silence up to frames. Channels differ.
inline std::vector<std::vector<float>> noiseThenSilence(int channels, int frames, int signalFrames,
                                                        float amplitude = 1.0f)
{
    std::vector<std::vector<float>> s(size_t(channels), std::vector<float>(size_t(frames), 0.0f));
    for (int c = 0; c < channels; ++c)
    {
        uint32_t seed = 0x2545f491u + 0x9e3779b9u * uint32_t(c);
        for (int i = 0; i < signalFrames && i < frames; ++i)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            s[size_t(c)][size_t(i)] = (seed & 0x80000000u) != 0 ? amplitude : -amplitude;
        }
    }
    return s;
}

inline double toDb(double v)
{
    return 20.0 * std::log10(std::max(v, 1e-30));
}

// The largest magnitude over frames [from, to) of every channel, in dBFS.
inline double peakDb(const Signal& s, int from, int to)
{
    double peak = 0.0;
    for (const auto& c : s.channels)
        for (int i = std::max(0, from); i < std::min(to, int(c.size())); ++i)
            peak = std::max(peak, std::fabs(c[size_t(i)]));
    return toDb(peak);
}

// The level over frames [from, to) of every channel together, in dBFS RMS.
inline double rmsDb(const Signal& s, int from, int to)
{
    double sum = 0.0;
    long count = 0;
    for (const auto& c : s.channels)
        for (int i = std::max(0, from); i < std::min(to, int(c.size())); ++i, ++count)
            sum += c[size_t(i)] * c[size_t(i)];
    return count == 0 ? -600.0 : 10.0 * std::log10(std::max(sum / double(count), 1e-60));
}

// The first frame that is not finite, or -1.
inline long firstNonFinite(const Signal& s)
{
    long first = -1;
    for (const auto& c : s.channels)
        for (size_t i = 0; i < c.size(); ++i)
            if (!std::isfinite(c[i]))
            {
                if (first < 0 || long(i) < first) first = long(i);
                break;
            }
    return first;
}

} // namespace compactsweep
