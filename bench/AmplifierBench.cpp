// Processing cost of the amplifier models on one 512-frame block: the cabinet runs on
// every frame at 44.1 kHz and on every fourth at 192 kHz.
#include "host/effects/amplifiers/GiaPlam.h"
#include "host/effects/amplifiers/LeileZhos.h"
#include "host/effects/amplifiers/PizzPlam.h"
#include "host/effects/amplifiers/SeitPlam.h"

#include "EffectBlockBench.h"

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
    auto fx = effectbench::effectAtRate<Effect>(state);
    effectbench::processBlocks<T>(state, *fx, effectbench::Material::Smooth);
}

BENCHMARK(processAmpBlock<PizzPlam::PizzPlam, float>)->Arg(44100)->Arg(192000);
BENCHMARK(processAmpBlock<GiaPlam::GiaPlam, float>)->Arg(44100);
BENCHMARK(processAmpBlock<SeitPlam::SeitPlam, double>)->Arg(96000);
BENCHMARK(processAmpBlock<LeileZhos::LeileZhos, float>)->Arg(44100);
} // namespace
