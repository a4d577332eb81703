// Block cost of the heavier utility effects: the headphone rooms and the crackle removal.
#include "host/TavirRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace taviromnivar;

// Finds the effect by its registered name at run time, so no effect header is needed here, and
// times it in place at 48 kHz with the parameters its factory leaves. The benchmark's argument is
// the block length.
void runEffect(benchmark::State& state, const char* name)
{
    TavirRegistry::Registry& reg = TavirRegistry::registry();
    const auto position = reg.find(name);
    if (!position)
    {
        // Marks the run as failed with a message; the return then keeps the empty position from
        // being dereferenced below.
        state.SkipWithError("effect not registered");
        return;
    }
    auto fx = reg.registry[static_cast<std::size_t>(*position)].factory();
    fx->sampleRate = 48000.0f;
    const int32 frames = static_cast<int32>(state.range(0));
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = static_cast<float>(0.5 * std::sin(0.01 * static_cast<double>(i)));
        right[i] = static_cast<float>(0.4 * std::sin(0.013 * static_cast<double>(i)));
    }
    // Input and output share the same buffers, so the sines are the input of the first pass only.
    float* io[2] = {left.data(), right.data()};
    for (auto _ : state)
    {
        fx->processReplacing(io, io, frames);
        benchmark::DoNotOptimize(left.data());
    }
    // Counts frames, not single channel samples: 48 million items per second means 1000 times real
    // time.
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_Gluzz(benchmark::State& state)
{
    runEffect(state, "Gluzz");
}
void BM_GluzzTQ(benchmark::State& state)
{
    runEffect(state, "GluzzTQ");
}
void BM_PoarkSoazhaelt(benchmark::State& state)
{
    runEffect(state, "PoarkSoazhaelt");
}
} // namespace

BENCHMARK(BM_Gluzz)->Arg(512);
BENCHMARK(BM_GluzzTQ)->Arg(512);
BENCHMARK(BM_PoarkSoazhaelt)->Arg(512);
