// Cost per sample of each of the 38 filter types as the processor runs them at a host rate
// of 48 kHz with 2x oversampling: one channel, cutoff and resonance moving every sample.

#include "engine/Filter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double kHostRate = 48000.0;
constexpr double kFilterRate = 2.0 * kHostRate;
constexpr int kBlock = 1024;

void filterType(benchmark::State& state)
{
    const int ftype = static_cast<int>(state.range(0));
    const int slope = static_cast<int>(state.range(1));
    auto f = vorla::createFilter(ftype);
    f->setMode(0);
    f->setDrive(0.25);
    f->reset(0.0);
    f->setMorph(0.5);
    f->setSlope(slope);
    f->setRampLength(static_cast<int>(kHostRate * 50.0 * 0.5 / 1000.0));

    std::vector<double> input(kBlock);
    std::uint32_t seed = 12345;
    for (double& x : input)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        x = 0.5 * (static_cast<double>(seed) / 2147483648.0 - 1.0);
    }

    double phase = 0.0;
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            // A slow sweep over the cutoff range, as a pattern would drive it.
            phase += 1.0 / (2.0 * kFilterRate);
            if (phase >= 1.0) phase -= 1.0;
            const double v = phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase;
            f->updateCoefficients(kFilterRate, 20.0 * std::pow(1102.5, v), 0.6);
            benchmark::DoNotOptimize(f->processSample(input[static_cast<std::size_t>(i)]));
            f->tickRamps();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["time_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void allTypes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"ftype", "slope"});
    for (int ftype = 0; ftype < vorla::kNumFilterTypes; ++ftype) b->Args({ftype, 0});
    // The steepest settings of the engine types, where the stage count grows.
    for (int ftype = 10; ftype < vorla::kNumFilterTypes; ++ftype) b->Args({ftype, 3});
}
} // namespace

BENCHMARK(filterType)->Apply(allTypes);
