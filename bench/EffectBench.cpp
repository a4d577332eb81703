// Every registered effect processes 10 s of stereo 48 kHz audio at its default
// parameters in float, reported as nanoseconds per sample frame; and the registry's
// index build that runs while the module loads.
#include "host/TavirRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace taviromnivar;

void effectTenSeconds(benchmark::State& state, const TavirRegistry::tqReg* record)
{
    constexpr int kBlock = 512;
    constexpr long kFrames = 480000;
    std::vector<float> left(kBlock), right(kBlock);
    auto effect = record->factory();
    effect->sampleRate = 48000.0f;
    long position = 0;
    for (auto _ : state)
    {
        for (long done = 0; done < kFrames; done += kBlock)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                const float x = 0.5f * std::sin(0.0523f * static_cast<float>(position + i));
                left[static_cast<std::size_t>(i)] = x;
                right[static_cast<std::size_t>(i)] = -x;
            }
            float* channels[2] = {left.data(), right.data()};
            effect->processReplacing(channels, channels, kBlock);
            position += kBlock;
        }
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(kFrames) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void registryBuild(benchmark::State& state)
{
    std::vector<TavirRegistry::tqReg> pending = TavirRegistry::pendingRegistrations();
    for (auto _ : state)
    {
        TavirRegistry::Registry registry;
        std::vector<TavirRegistry::tqReg> sorted = pending;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TavirRegistry::tqReg& a, const TavirRegistry::tqReg& b)
                         { return a.name < b.name; });
        for (const auto& record : sorted) registry.registerEffect(record);
        registry.buildRegistryIndices();
        registry.pruneRegistry();
        benchmark::DoNotOptimize(registry.fxAlphaOrder.data());
    }
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("RegistryBuild", registryBuild)->Unit(benchmark::kMicrosecond);
    for (const auto& record : TavirRegistry::registry().registry)
        benchmark::RegisterBenchmark(("Effect/" + record.name).c_str(), effectTenSeconds, &record)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
