// Processing cost of the heaviest unlisted effects on one 512-frame block.
#include "host/effects/unlisted/Poamoark.h"
#include "host/effects/unlisted/RKiafolt.h"
#include "host/effects/unlisted/ZhenaendSaejoazz.h"
#include "host/effects/unlisted/ZhenaendZheshis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void unlistedBlock(benchmark::State& state)
{
    auto fx = std::make_unique<Effect>();
    fx->sampleRate = 44100.0f;
    // Every parameter at the value that asks for the most work.
    for (int32 i = 0; i < Effect::numParams; ++i)
        fx->setParameter(i, static_cast<float>(state.range(0)) * 0.01f);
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

// 16 stages of 9 elements and 35 + 35 speaker elements per channel at 1.
BENCHMARK(unlistedBlock<ZhenaendZheshis::ZhenaendZheshis, float>)->Arg(100);
// 15 passes of 12 elements per channel at 1.
BENCHMARK(unlistedBlock<ZhenaendSaejoazz::ZhenaendSaejoazz, float>)->Arg(100);
// Every stage of the strip on.
BENCHMARK(unlistedBlock<RKiafolt::RKiafolt, float>)->Arg(100);
// A network step every second sample.
BENCHMARK(unlistedBlock<Poamoark::Poamoark, double>)->Arg(100);
} // namespace
