// Processing cost of the heaviest tone colour effects on one 512-frame block.
#include "host/effects/tonecolor/GlaeflaelmNim.h"
#include "host/effects/tonecolor/Keprult.h"
#include "host/effects/tonecolor/KrizzHirourv4.h"
#include "host/effects/tonecolor/KvoashaengT.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void toneColorBlock(benchmark::State& state)
{
    auto fx = std::make_unique<Effect>();
    fx->sampleRate = static_cast<float>(state.range(0));
    std::vector<T> left(512);
    std::vector<T> right(512);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = static_cast<T>(0.5 * std::sin(0.01 * static_cast<double>(i)));
        right[i] = static_cast<T>(0.5 * std::cos(0.013 * static_cast<double>(i)));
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

// The widest tap spread: 153 history shifts per sample and channel.
BENCHMARK(toneColorBlock<KrizzHirourv4::KrizzHirourv4, float>)->Arg(44100)->Arg(192000);
BENCHMARK(toneColorBlock<KvoashaengT::KvoashaengT, float>)->Arg(44100);
BENCHMARK(toneColorBlock<Keprult::Keprult, double>)->Arg(44100);
BENCHMARK(toneColorBlock<GlaeflaelmNim::GlaeflaelmNim, float>)->Arg(44100)->Arg(192000);
} // namespace
