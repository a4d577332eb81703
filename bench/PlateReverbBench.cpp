// The cost of one block through the plate and cathedral reverbs, at the rates where
// their ticks fall every frame, every few frames and rarely.
#include "host/effects/platereverbs/dGavroalm140.h"
#include "host/effects/platereverbs/dGavroalmJ.h"
#include "host/effects/platereverbs/dReibykres.h"
#include "host/effects/platereverbs/dReibykres2.h"
#include "host/effects/platereverbs/dReibykres3.h"
#include "host/effects/platereverbs/dReibykres4.h"
#include "host/effects/platereverbs/dReibykres5.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
template <class Effect, typename T> void plateReverbBlock(benchmark::State& state)
{
    auto effect = std::make_unique<Effect>();
    effect->sampleRate = static_cast<float>(state.range(0));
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
    b->Args({44100, 512})->Args({96000, 512})->Args({192000, 512});
}

BENCHMARK(plateReverbBlock<taviromnivar::dReibykres::dReibykres, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dReibykres2::dReibykres2, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dReibykres3::dReibykres3, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dReibykres4::dReibykres4, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dReibykres5::dReibykres5, double>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dGavroalm140::dGavroalm140, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dGavroalmJ::dGavroalmJ, double>)->Apply(rates);
} // namespace
