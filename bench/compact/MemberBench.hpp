// Blocks of 512 mono frames of a tone through one compact member at 48 kHz, created through the
// framework's exporter as a host wrapper creates it.
#pragma once

#include "src/DistrhoPluginInternal.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kesh_bench
{

inline void runMono(benchmark::State& state, std::initializer_list<std::pair<uint32_t, float>> settings)
{
    DISTRHO::d_nextSampleRate = 48000.0;
    DISTRHO::d_nextBufferSize = 512;
    DISTRHO::PluginExporter p(nullptr, nullptr, nullptr, nullptr);
    for (auto [i, v] : settings) p.setParameterValue(i, v);
    p.activate();
    std::vector<std::vector<float>> in(DISTRHO_PLUGIN_NUM_INPUTS, std::vector<float>(512));
    std::vector<float> out(512);
    for (auto& ch : in)
        for (size_t i = 0; i < ch.size(); ++i) ch[i] = 0.5f * std::sin(0.05f * float(i));
    std::vector<const float*> ins;
    for (auto& ch : in) ins.push_back(ch.data());
    float* outs[1] = {out.data()};
    for (auto _ : state)
    {
        p.run(ins.data(), outs, 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}

} // namespace kesh_bench
