// The cost of one block through the cabinet simulator and the heaviest conditioners:
// the sixteen-pass deluxe compressor and the compressing amplifier at its most passes.
#include "host/effects/cabinets/KveimalZheshis.h"
#include "host/effects/cabinets/MaesiamSaejoazz.h"
#include "host/effects/cabinets/MaesiamZheshis.h"
#include "host/effects/cabinets/Troam.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
template <class Effect, typename T> void cabinetBlock(benchmark::State& state)
{
    // Every control at its top: the most passes and the longest speaker cascades.
    auto effect = effectbench::effectAtRate<Effect>(state, 1.0f);
    effectbench::processBlocks<T>(state, *effect, effectbench::Material::Noise,
                                  static_cast<std::size_t>(state.range(1)));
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
