// Shared test fixtures for the compact plug-ins: a member created through the framework's own
// exporter (as its VST3 layer does), descriptor and parameter table checks, block rendering and
// an editor harness that records what the editor sends to the plug-in.
#pragma once

#include "DistrhoPluginInfo.h"
#include "src/DistrhoPluginInternal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kesh_test
{

using DISTRHO::PluginExporter;

// One expected row of a parameter table.
struct ParamRow
{
    uint32_t hints;
    const char* name;
    const char* symbol;
    const char* unit;
    float min;
    float max;
    float def;
};

constexpr uint32_t A = 0x01, B = 0x02, L = 0x08, O = 0x10;

// A member created the way the framework's wrapper creates it: sample rate and block size first.
inline std::unique_ptr<PluginExporter> makeMember(double sampleRate = 44100.0, uint32_t blockSize = 512)
{
    DISTRHO::d_nextSampleRate = sampleRate;
    DISTRHO::d_nextBufferSize = blockSize;
    auto p = std::make_unique<PluginExporter>(nullptr, nullptr, nullptr, nullptr);
    return p;
}

inline void expectParameterTable(const PluginExporter& p, const std::vector<ParamRow>& rows)
{
    ASSERT_EQ(p.getParameterCount(), rows.size());
    for (uint32_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE("parameter " + std::to_string(i));
        const ParamRow& r = rows[i];
        EXPECT_EQ(p.getParameterHints(i), r.hints);
        EXPECT_STREQ(p.getParameterName(i).buffer(), r.name);
        EXPECT_STREQ(p.getParameterSymbol(i).buffer(), r.symbol);
        EXPECT_STREQ(p.getParameterUnit(i).buffer(), r.unit);
        EXPECT_FLOAT_EQ(p.getParameterRanges(i).min, r.min);
        EXPECT_FLOAT_EQ(p.getParameterRanges(i).max, r.max);
        EXPECT_FLOAT_EQ(p.getParameterRanges(i).def, r.def);
    }
}

inline void expectDescriptor(const PluginExporter& p, const char* label, const char* description,
                             const char* id)
{
    EXPECT_STREQ(p.getLabel(), label);
    EXPECT_STREQ(p.getName(), label);
    EXPECT_STREQ(p.getDescription(), description);
    EXPECT_STREQ(p.getMaker(), "Tavirro");
    EXPECT_STREQ(p.getHomePage(), "https://tavirro.invalid");
    EXPECT_EQ(p.getVersion(), 0x040500u);
    const long expected = (long(uint8_t(id[0])) << 24) | (long(uint8_t(id[1])) << 16) |
                          (long(uint8_t(id[2])) << 8) | long(uint8_t(id[3]));
    EXPECT_EQ(p.getUniqueId(), expected);
}

// Checks the audio ports; sidechainIndex < 0 when the member has none.
inline void expectPorts(const PluginExporter& p, int sidechainIndex)
{
    for (uint32_t i = 0; i < DISTRHO_PLUGIN_NUM_INPUTS; ++i)
    {
        SCOPED_TRACE("input " + std::to_string(i));
        const auto& port = p.getAudioPort(true, i);
        if (int(i) == sidechainIndex)
        {
            EXPECT_EQ(port.hints & DISTRHO::kAudioPortIsSidechain, DISTRHO::kAudioPortIsSidechain);
            EXPECT_STREQ(port.name.buffer(), "Sidechain Input");
            EXPECT_STREQ(port.symbol.buffer(), "sidechain_in");
        }
        else
        {
            EXPECT_EQ(port.hints & DISTRHO::kAudioPortIsSidechain, 0u);
            EXPECT_EQ(std::string(port.name.buffer()), "Audio Input " + std::to_string(i + 1));
            EXPECT_EQ(std::string(port.symbol.buffer()), "audio_in_" + std::to_string(i + 1));
        }
    }
    for (uint32_t i = 0; i < DISTRHO_PLUGIN_NUM_OUTPUTS; ++i)
    {
        const auto& port = p.getAudioPort(false, i);
        EXPECT_EQ(std::string(port.name.buffer()), "Audio Output " + std::to_string(i + 1));
    }
}

// Audio buffers for one member: DISTRHO_PLUGIN_NUM_INPUTS inputs and _OUTPUTS outputs.
struct Buffers
{
    std::vector<std::vector<float>> in, out;
    std::vector<const float*> inPtr;
    std::vector<float*> outPtr;

    explicit Buffers(uint32_t frames)
        : in(DISTRHO_PLUGIN_NUM_INPUTS, std::vector<float>(frames + 1, 0.0f)),
          out(DISTRHO_PLUGIN_NUM_OUTPUTS, std::vector<float>(frames + 1, 0.0f))
    {
        for (auto& v : in) inPtr.push_back(v.data());
        for (auto& v : out) outPtr.push_back(v.data());
    }
    void run(PluginExporter& p, uint32_t frames) { p.run(inPtr.data(), outPtr.data(), frames); }
};

// Renders a whole signal in blocks; returns the output channels.
inline std::vector<std::vector<float>> render(PluginExporter& p, const std::vector<std::vector<float>>& input,
                                              uint32_t block = 512)
{
    const size_t n = input.empty() ? 0 : input[0].size();
    std::vector<std::vector<float>> result(DISTRHO_PLUGIN_NUM_OUTPUTS, std::vector<float>(n, 0.0f));
    Buffers b(block);
    for (size_t pos = 0; pos < n; pos += block)
    {
        const uint32_t len = uint32_t(std::min<size_t>(block, n - pos));
        for (uint32_t c = 0; c < DISTRHO_PLUGIN_NUM_INPUTS; ++c)
            for (uint32_t i = 0; i < len; ++i) b.in[c][i] = c < input.size() ? input[c][pos + i] : 0.0f;
        b.run(p, len);
        for (uint32_t c = 0; c < DISTRHO_PLUGIN_NUM_OUTPUTS; ++c)
            for (uint32_t i = 0; i < len; ++i) result[c][pos + i] = b.out[c][i];
    }
    return result;
}

// Noise whose samples all sit at the amplitude with a random sign: the hardest steady input.
inline std::vector<float> signNoise(size_t n, uint32_t seed = 0x2545f491u, float amp = 1.0f)
{
    std::vector<float> v(n);
    for (float& x : v)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        x = (seed & 0x80000000u) != 0 ? amp : -amp;
    }
    return v;
}

inline float peakOf(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX)
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, v.size()); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

inline std::vector<float> sine(size_t n, double freq, double rate, float amp)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = float(amp * std::sin(2.0 * M_PI * freq * double(i) / rate));
    return v;
}

// Gain in dB of a steady tone through a mono member: the first half of the render lets the filters
// settle, the level is read over whole periods of the second half by correlation with the tone.
inline double toneGainDb(PluginExporter& p, double freq, double rate, float amp = 0.25f, double seconds = 1.0)
{
    const size_t n = size_t(rate * seconds);
    auto in = sine(n, freq, rate, amp);
    std::vector<std::vector<float>> input(DISTRHO_PLUGIN_NUM_INPUTS, in);
    auto out = render(p, input)[0];
    double sc = 0.0, ss = 0.0, norm = 0.0;
    for (size_t i = n / 2; i < n; ++i)
    {
        const double ph = 2.0 * M_PI * freq * double(i) / rate;
        sc += out[i] * std::cos(ph);
        ss += out[i] * std::sin(ph);
        norm += std::sin(ph) * std::sin(ph);
    }
    return 20.0 * std::log10(std::sqrt(sc * sc + ss * ss) / norm / amp);
}

// The robustness matrix: block sizes, sample rates and hostile inputs. Finite input must give finite
// output and finite meters; NaN input must not crash.
inline void runRobustnessMatrix(const std::vector<ParamRow>& rows)
{
    const uint32_t blocks[] = {0, 1, 7, 512, 4096};
    const double rates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
    enum Signal
    {
        silence,
        fullScale,
        denormal,
        nanInput
    };
    for (double rate : rates)
        for (int sig = silence; sig <= nanInput; ++sig)
        {
            auto p = makeMember(rate, 4096);
            p->setSampleRate(rate, true);
            p->activate();
            for (uint32_t frames : blocks)
            {
                SCOPED_TRACE("rate " + std::to_string(rate) + " signal " + std::to_string(sig) + " block " +
                             std::to_string(frames));
                Buffers b(frames);
                for (auto& ch : b.in)
                    for (uint32_t i = 0; i < frames; ++i)
                    {
                        switch (sig)
                        {
                        case silence:
                            ch[i] = 0.0f;
                            break;
                        case fullScale:
                            ch[i] = (i / 37) % 2 ? 1.0f : -1.0f;
                            break;
                        case denormal:
                            ch[i] = (i % 2 ? 1.0f : -1.0f) * 1e-40f;
                            break;
                        default:
                            ch[i] = std::numeric_limits<float>::quiet_NaN();
                            break;
                        }
                    }
                b.run(*p, frames);
                if (sig != nanInput)
                {
                    for (auto& ch : b.out)
                        for (uint32_t i = 0; i < frames; ++i)
                        {
                            ASSERT_TRUE(std::isfinite(ch[i])) << "frame " << i;
                        }
                }
                // Meters report what they measure, also beyond their ranges (the framework hands the
                // host each inside its range; the editors draw more): finite, for finite input.
                for (uint32_t k = 0; k < rows.size() && sig != nanInput; ++k)
                {
                    if (rows[k].hints & O)
                    {
                        EXPECT_TRUE(std::isfinite(p->getParameterValue(k))) << rows[k].name;
                    }
                }
            }
        }
}

// Every input parameter set to a value other than its default reads back so, with no audio between:
// the value the framework's saved state is written from.
inline void expectSetValuesReadBack(PluginExporter& p, const std::vector<ParamRow>& rows)
{
    const auto valueFor = [&](uint32_t k)
    {
        return (rows[k].hints & B) ? (rows[k].def > 0.5f ? 0.0f : 1.0f)
                                   : rows[k].min + 0.37f * (rows[k].max - rows[k].min);
    };
    for (uint32_t k = 0; k < rows.size(); ++k)
    {
        if (!(rows[k].hints & O)) p.setParameterValue(k, valueFor(k));
    }
    for (uint32_t k = 0; k < rows.size(); ++k)
    {
        if (!(rows[k].hints & O))
        {
            EXPECT_FLOAT_EQ(p.getParameterValue(k), valueFor(k)) << rows[k].name;
        }
    }
}

} // namespace kesh_test
