// The cost of one block through the plate and cathedral reverbs, at the rates where
// their ticks fall every frame, every few frames and rarely.
#include "host/effects/platereverbs/dGavroalm140.h"
#include "host/effects/platereverbs/dGavroalmJ.h"
#include "host/effects/platereverbs/dReibykres.h"
#include "host/effects/platereverbs/dReibykres2.h"
#include "host/effects/platereverbs/dReibykres3.h"
#include "host/effects/platereverbs/dReibykres4.h"
#include "host/effects/platereverbs/dReibykres5.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
// Times one effect per run. The benchmark's first argument becomes the sample rate and its second
// the block length, and T picks the float or the double entry point. Construction and the noise
// fill happen before the timed loop, so neither is in the figure.
template <class Effect, typename T> void plateReverbBlock(benchmark::State& state)
{
    // No control value is passed, so the -1 default skips the setParameter loop and the effect
    // keeps the settings its constructor gave it.
    auto effect = effectbench::effectAtRate<Effect>(state);
    effectbench::processBlocks<T>(state, *effect, effectbench::Material::Noise,
                                  static_cast<std::size_t>(state.range(1)));
}

// Each pair is {rate, block length}, in the order the template reads them; swapped, {512, 44100}
// would run 44100-frame blocks at 512 Hz.
void rates(benchmark::internal::Benchmark* b)
{
    b->Args({44100, 512})->Args({96000, 512})->Args({192000, 512});
}

BENCHMARK(plateReverbBlock<taviromnivar::dReibykres::dReibykres, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dReibykres2::dReibykres2, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dReibykres3::dReibykres3, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dReibykres4::dReibykres4, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dReibykres5::dReibykres5, double>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dGavroalm140::dGavroalm140, float>)->Apply(rates);
BENCHMARK(plateReverbBlock<taviromnivar::dGavroalmJ::dGavroalmJ, double>)->Apply(rates);
} // namespace
