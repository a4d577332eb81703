// Processing cost of the heaviest resonant filters on one 512-frame block: the five
// sine-driven staggered stages, the texture bends with their powers per sample, the
// smoothed staggered ladder and the decimator with its per-sample shape.
#include "host/effects/xyzfilters/LPremVaebliand.h"
#include "host/effects/xyzfilters/LZaekias2.h"
#include "host/effects/xyzfilters/QSnotux.h"
#include "host/effects/xyzfilters/TZaekias.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using namespace taviromnivar;

template <class Effect, typename T> void processXyzBlock(benchmark::State& state)
{
    // Every stage of the ladders running.
    auto fx = effectbench::effectAtRate<Effect>(state, 0.8f);
    effectbench::processBlocks<T>(state, *fx, effectbench::Material::Smooth);
}

BENCHMARK(processXyzBlock<TZaekias::TZaekias, float>)->Arg(44100)->Arg(96000);
BENCHMARK(processXyzBlock<QSnotux::QSnotux, float>)->Arg(44100);
BENCHMARK(processXyzBlock<QSnotux::QSnotux, double>)->Arg(96000);
BENCHMARK(processXyzBlock<LZaekias2::LZaekias2, float>)->Arg(48000);
BENCHMARK(processXyzBlock<LPremVaebliand::LPremVaebliand, float>)->Arg(44100)->Arg(192000);
} // namespace
