// Processing cost of the FIR filters of the "Filter" category: the windowed-sinc kernels
// are rebuilt at every block start, so short blocks cost the most per frame, and the
// spread-tap resonance is at its longest with full boost at high rates.
#include "host/effects/equalisers/Beizerv.h"
#include "host/effects/equalisers/MoavyndSSQ.h"
#include "host/effects/equalisers/SvendBT2.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace taviromnivar;

// Every control at 1 (the longest kernel); the block length is the second argument.
template <class Effect> void processFirBlock(benchmark::State& state)
{
    auto fx = effectbench::effectAtRate<Effect>(state, 1.0f);
    effectbench::processBlocks<float>(state, *fx, effectbench::Material::Noise,
                                      static_cast<std::size_t>(state.range(1)));
}

BENCHMARK(processFirBlock<MoavyndSSQ::MoavyndSSQ>)
    ->Args({44100, 32})
    ->Args({44100, 512})
    ->Args({192000, 512});
BENCHMARK(processFirBlock<Beizerv::Beizerv>)->Args({44100, 32})->Args({44100, 512})->Args({192000, 512});
BENCHMARK(processFirBlock<SvendBT2::SvendBT2>)->Args({44100, 512})->Args({192000, 512});
} // namespace
