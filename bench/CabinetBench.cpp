// The cost of one block through the cabinet simulator and the heaviest conditioners:
// the sixteen-pass deluxe compressor and the compressing amplifier at its most passes.
#include "host/effects/cabinets/KveimalZheshis.h"
#include "host/effects/cabinets/MaesiamSaejoazz.h"
#include "host/effects/cabinets/MaesiamZheshis.h"
#include "host/effects/cabinets/Troam.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
template <class Effect, typename T> void cabinetBlock(benchmark::State& state)
{
    auto effect = std::make_unique<Effect>();
    effect->sampleRate = static_cast<float>(state.range(0));
    // Every control at its top: the most passes and the longest speaker cascades.
    for (taviromnivar::int32 i = 0; i < Effect::numParams; ++i) effect->setParameter(i, 1.0f);
    const auto frames = static_cast<std::size_t>(state.range(1));
    std::vector<T> left(frames), right(frames);
    taviromnivar::uint32 seed = 12345u;
    for (std::size_t i = 0; i < frames; ++i)
    {
        seed = taviromnivar::xorshift32(seed);
        left[i] = static_cast<T>(taviromnivar::seedToUnit(seed) - 0.5);
        right[i] = -left[i];
    }
    T* channels[2] = {left.data(), right.data()};
    for (auto _ : state)
    {
        if constexpr (std::is_same_v<T, float>)
            effect->processReplacing(channels, channels, static_cast<taviromnivar::int32>(frames));
        else
            effect->processDoubleReplacing(channels, channels, static_cast<taviromnivar::int32>(frames));
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames));
}

void rates(benchmark::internal::Benchmark* b)
{
    b->Args({44100, 512})->Args({96000, 512});
}

BENCHMARK(cabinetBlock<taviromnivar::Troam::Troam, float>)->Apply(rates);
BENCHMARK(cabinetBlock<taviromnivar::MaesiamSaejoazz::MaesiamSaejoazz, float>)->Apply(rates);
BENCHMARK(cabinetBlock<taviromnivar::MaesiamZheshis::MaesiamZheshis, float>)->Apply(rates);
BENCHMARK(cabinetBlock<taviromnivar::KveimalZheshis::KveimalZheshis, double>)->Apply(rates);
} // namespace
