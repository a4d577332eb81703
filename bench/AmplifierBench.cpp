// Processing cost of the amplifier models on one 512-frame block: the cabinet runs on
// every frame at 44.1 kHz and on every fourth at 192 kHz.
#include "host/effects/amplifiers/GiaPlam.h"
#include "host/effects/amplifiers/LeileZhos.h"
#include "host/effects/amplifiers/PizzPlam.h"
#include "host/effects/amplifiers/SeitPlam.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void processAmpBlock(benchmark::State& state)
{
    auto fx = std::make_unique<Effect>();
    fx->sampleRate = static_cast<float>(state.range(0));
    std::vector<T> left(512);
    std::vector<T> right(512);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = static_cast<T>(0.5 * std::sin(0.07 * static_cast<double>(i)));
        right[i] = static_cast<T>(0.5 * std::cos(0.05 * static_cast<double>(i)));
    }
    T* channels[2] = {left.data(), right.data()};
    for (auto _ : state)
    {
        if constexpr (std::is_same_v<T, float>)
            fx->processReplacing(channels, channels, 512);
        else
            fx->processDoubleReplacing(channels, channels, 512);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}

BENCHMARK(processAmpBlock<PizzPlam::PizzPlam, float>)->Arg(44100)->Arg(192000);
BENCHMARK(processAmpBlock<GiaPlam::GiaPlam, float>)->Arg(44100);
BENCHMARK(processAmpBlock<SeitPlam::SeitPlam, double>)->Arg(96000);
BENCHMARK(processAmpBlock<LeileZhos::LeileZhos, float>)->Arg(44100);
} // namespace
