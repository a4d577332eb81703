// Processing cost of the heaviest brightness effects on one 512-frame block.
#include "host/effects/brightness/Kwelm4.h"
#include "host/effects/brightness/Nitutwarv.h"
#include "host/effects/brightness/PlozezzKwelm.h"
#include "host/effects/brightness/PoarkPlyrk.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <type_traits>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void processBrightBlock(benchmark::State& state)
{
    // Bright, jagged material drives the adaptive effects to their deepest settings.
    auto fx = effectbench::effectAtRate<Effect>(state, 1.0f);
    effectbench::processBlocks<T>(state, *fx, effectbench::Material::Bright);
}

BENCHMARK(processBrightBlock<Kwelm4::Kwelm4, float>)->Arg(44100)->Arg(192000);
BENCHMARK(processBrightBlock<PoarkPlyrk::PoarkPlyrk, float>)->Arg(44100);
BENCHMARK(processBrightBlock<PlozezzKwelm::PlozezzKwelm, double>)->Arg(96000);
BENCHMARK(processBrightBlock<Nitutwarv::Nitutwarv, float>)->Arg(96000);
} // namespace
