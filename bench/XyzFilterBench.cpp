// Processing cost of the heaviest resonant filters on one 512-frame block: the five
// sine-driven staggered stages, the texture bends with their powers per sample, the
// smoothed staggered ladder and the decimator with its per-sample shape.
#include "host/effects/xyzfilters/LPremVaebliand.h"
#include "host/effects/xyzfilters/LZaekias2.h"
#include "host/effects/xyzfilters/QSnotux.h"
#include "host/effects/xyzfilters/TZaekias.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void processXyzBlock(benchmark::State& state)
{
    Effect fx;
    fx.sampleRate = static_cast<float>(state.range(0));
    // Every stage of the ladders running.
    for (int32 i = 0; i < Effect::numParams; ++i) fx.setParameter(i, 0.8f);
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
            fx.processReplacing(channels, channels, 512);
        else
            fx.processDoubleReplacing(channels, channels, 512);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}

BENCHMARK(processXyzBlock<TZaekias::TZaekias, float>)->Arg(44100)->Arg(96000);
BENCHMARK(processXyzBlock<QSnotux::QSnotux, float>)->Arg(44100);
BENCHMARK(processXyzBlock<QSnotux::QSnotux, double>)->Arg(96000);
BENCHMARK(processXyzBlock<LZaekias2::LZaekias2, float>)->Arg(48000);
BENCHMARK(processXyzBlock<LPremVaebliand::LPremVaebliand, float>)->Arg(44100)->Arg(192000);
} // namespace
