// Processing cost of the heaviest brightness effects on one 512-frame block.
#include "host/effects/brightness/Kwelm4.h"
#include "host/effects/brightness/Nitutwarv.h"
#include "host/effects/brightness/PlozezzKwelm.h"
#include "host/effects/brightness/PoarkPlyrk.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <type_traits>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void processBrightBlock(benchmark::State& state)
{
    Effect fx;
    fx.sampleRate = static_cast<float>(state.range(0));
    for (int32 i = 0; i < Effect::numParams; ++i) fx.setParameter(i, 1.0f);
    std::vector<T> left(512);
    std::vector<T> right(512);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        // Bright, jagged material drives the adaptive effects to their deepest settings.
        left[i] = static_cast<T>(0.5 * std::sin(2.1 * static_cast<double>(i)));
        right[i] = static_cast<T>(0.5 * std::cos(2.3 * static_cast<double>(i)));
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

BENCHMARK(processBrightBlock<Kwelm4::Kwelm4, float>)->Arg(44100)->Arg(192000);
BENCHMARK(processBrightBlock<PoarkPlyrk::PoarkPlyrk, float>)->Arg(44100);
BENCHMARK(processBrightBlock<PlozezzKwelm::PlozezzKwelm, double>)->Arg(96000);
BENCHMARK(processBrightBlock<Nitutwarv::Nitutwarv, float>)->Arg(96000);
} // namespace
