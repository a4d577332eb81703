// What the compact sweeps share: the members as a host meets them, fresh instances with settings
// restored before the engine starts (as a project reopens), seeded random settings of every
// control, renders with block-level automation (jumps, ramps and wobbles) at any block size, the
// input they play (full-scale noise, then silence) and the readings they compare.
#pragma once

#include "IntegrationSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// A random setting of the controls, the same for the same seed: each normalised value drawn evenly
// from 0 to 1 (a stepped control takes the step the value falls in).
inline Values randomSetting(const std::vector<ParameterInfo>& controls, uint32_t seed)
{
    uint32_t state = 0x9e3779b9u ^ (seed * 0x85ebca6bu);
    Values values;
    for (const auto& control : controls)
    {
        for (int round = 0; round < 3; ++round)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
        }
        values.push_back({control.index, float(state >> 8) / float(1u << 24)});
    }
    return values;
}

// A setting with one control's value replaced.
inline Values with(Values values, int index, float value)
{
    for (auto& [i, v] : values)
        if (i == index) v = value;
    return values;
}

// How a setting reads in a failure: name=value for every control.
inline std::string describe(const std::vector<ParameterInfo>& controls, const Values& values)
{
    std::string text;
    for (const auto& [index, value] : values)
        for (const auto& control : controls)
            if (control.index == index)
            {
                char figure[16];
                std::snprintf(figure, sizeof figure, "%.3f", double(value));
                text += (text.empty() ? "" : ", ") + control.name + " " + figure;
            }
    return text.empty() ? "its defaults" : text;
}

// A fresh instance at a rate and block size with the values in place before it starts: they reach
// the processor with a first, one-frame block, then the host starts it again, as a project reopens
// with its settings. Members that build on another thread build at the start, so the first block of
// the render already plays the setting.
inline std::unique_ptr<HostedPlugin> freshInstance(const Member& m, double rate, const Values& values,
                                                   int block = kBlock)
{
    auto plugin = integration::loadCompactMember(m.name);
    if (plugin == nullptr) return nullptr;
    std::string error;
    EXPECT_TRUE(plugin->setLayout(m.layout, error)) << m.name << ": " << error;
    EXPECT_TRUE(plugin->prepare(rate, block, Precision::single, error)) << m.name << ": " << error;
    for (const auto& [index, value] : values) plugin->setParameter(index, value);
    std::vector<std::vector<float>> one(size_t(std::max(plugin->numInputs(), plugin->numOutputs())),
                                        std::vector<float>(1, 0.0f));
    std::vector<float*> pointers;
    for (auto& c : one) pointers.push_back(c.data());
    plugin->process(pointers.data(), int(pointers.size()), 1);
    plugin->release();
    EXPECT_TRUE(plugin->prepare(rate, block, Precision::single, error)) << m.name << ": " << error;
    return plugin;
}

// A change a host's automation makes between two blocks.
struct Move
{
    int block; // the change lands in this block
    int index;
    float value;
};

// How a control travels over a stretch of a render, in seconds: a jump to b at the start; a ramp from
// a to b, a step every block; a wobble between a and b every kWobbleSeconds, ending on b.
enum class Shape
{
    jump,
    ramp,
    wobble
};
constexpr double kWobbleSeconds = 0.03;

struct Stroke
{
    Shape shape;
    double from, to; // seconds
    float a, b;
};

// The moves of one control that a path of strokes makes at a rate and block size.
inline std::vector<Move> movesOf(int index, const std::vector<Stroke>& strokes, double rate, int block)
{
    const auto blockAt = [&](double seconds) { return int(seconds * rate) / block; };
    std::vector<Move> moves;
    for (const Stroke& s : strokes)
    {
        const int first = blockAt(s.from);
        const int last = std::max(first, blockAt(s.to));
        switch (s.shape)
        {
        case Shape::jump:
            moves.push_back({first, index, s.b});
            break;
        case Shape::ramp:
            for (int b = first; b <= last; ++b)
                moves.push_back(
                    {b, index, s.a + (s.b - s.a) * float(b - first + 1) / float(last - first + 1)});
            break;
        case Shape::wobble:
        {
            const int swings = std::max(1, int((s.to - s.from) / kWobbleSeconds));
            for (int k = 0; k < swings; ++k)
                moves.push_back(
                    {blockAt(s.from + k * kWobbleSeconds), index, (swings - k) % 2 == 1 ? s.b : s.a});
            break;
        }
        }
    }
    return moves;
}

// The input through the plug-in block by block, the moves set before the blocks they land in. For a
// member that builds away from the audio, the host waits a moment once the moves of a stretch have
// landed, as the blocks of a host playing in real time would let it build.
inline Signal render(HostedPlugin& plugin, const Member& m, const std::vector<std::vector<float>>& input,
                     const std::vector<Move>& moves = {}, int blockSize = kBlock)
{
    const int frames = int(input.front().size());
    const int inputs = plugin.numInputs();
    const int outputs = plugin.numOutputs();
    const int width = std::max(inputs, outputs);
    std::vector<std::vector<float>> buffer(static_cast<size_t>(width), std::vector<float>(size_t(blockSize)));
    std::vector<float*> pointers;
    for (auto& c : buffer) pointers.push_back(c.data());
    Signal out;
    out.sampleRate = plugin.sampleRate();
    out.channels.assign(size_t(outputs), std::vector<double>(size_t(frames)));
    for (int start = 0, block = 0; start < frames; start += blockSize, ++block)
    {
        bool moved = false, movesNext = false;
        for (const Move& move : moves)
        {
            if (move.block == block)
            {
                plugin.setParameter(move.index, move.value);
                moved = true;
            }
            movesNext = movesNext || move.block == block + 1;
        }
        if (moved && !movesNext && m.buildsAway) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const int n = std::min(blockSize, frames - start);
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

// The offset the output may keep once the input stopped (-34 dBFS): beyond it a user hears
// the click when it ends, and the headroom it takes.
constexpr double kLargestHeldOffset = 0.02;

// What a stretch holds still: the largest of the channels' means, and the level of what moves
// about them (dBFS RMS).
struct Offset
{
    double offset = 0.0;
    double movingDb = -300.0;
};

inline Offset offsetOf(const Signal& s, int from, int to)
{
    Offset o;
    double sum = 0.0;
    long count = 0;
    for (const auto& c : s.channels)
    {
        const int a = std::max(0, from), b = std::min(to, int(c.size()));
        if (b <= a) continue;
        double mean = 0.0;
        for (int i = a; i < b; ++i) mean += c[size_t(i)];
        mean /= double(b - a);
        for (int i = a; i < b; ++i, ++count) sum += (c[size_t(i)] - mean) * (c[size_t(i)] - mean);
        o.offset = std::max(o.offset, std::fabs(mean));
    }
    if (count > 0) o.movingDb = 10.0 * std::log10(sum / double(count) + 1e-30);
    return o;
}

// Whether a stretch holds an offset: a mean beyond the bound that stands well above what moves
// about it (a slow swing in a ringing tail moves the mean of a short stretch as well).
inline bool holdsAnOffset(const Offset& o)
{
    return o.offset > kLargestHeldOffset && toDb(o.offset) > o.movingDb + 12.0;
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
