// Processing cost of the heaviest unlisted effects on one 512-frame block.
#include "host/effects/unlisted/Poamoark.h"
#include "host/effects/unlisted/RKiafolt.h"
#include "host/effects/unlisted/ZhenaendSaejoazz.h"
#include "host/effects/unlisted/ZhenaendZheshis.h"

#include "EffectBlockBench.h"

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
    effectbench::processBlocks<T>(state, *fx, effectbench::Material::Smooth);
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
