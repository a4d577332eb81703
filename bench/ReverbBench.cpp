// The cost of one block through each reverb of the first group.
#include "host/effects/reverbs1/Dravazz.h"
#include "host/effects/reverbs1/Dravazz2.h"
#include "host/effects/reverbs1/Dravazz3.h"
#include "host/effects/reverbs1/Haprysk.h"
#include "host/effects/reverbs1/Haprysk2.h"
#include "host/effects/reverbs1/Krikvoul.h"
#include "host/effects/reverbs1/Krikvoul2.h"
#include "host/effects/reverbs1/Sifozz.h"
#include "host/effects/reverbs1/Sifozz2.h"
#include "host/effects/reverbs1/TweizhoangSnaska.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
// Builds the effect once per run and then feeds it the same buffers in place, so from the second
// iteration on a reverb works on its own previous output and not on fresh noise. The items counted
// are sample frames, which makes the reported items per second comparable between block lengths.
template <class Effect, typename T> void reverbBlock(benchmark::State& state)
{
    auto effect = effectbench::effectAtRate<Effect>(state);
    effectbench::processBlocks<T>(state, *effect, effectbench::Material::Noise,
                                  static_cast<std::size_t>(state.range(1)));
}

// Apply calls this once for each registration below, giving three runs apiece. The block stays at
// 512 frames while the rate rises, so the time it stands for shrinks: about 11.6 ms at 44.1 kHz,
// but only 2.7 ms at 192 kHz.
void rates(benchmark::internal::Benchmark* b)
{
    b->Args({44100, 512})->Args({96000, 512})->Args({192000, 512});
}

// The float and double runs of one effect differ in the entry point called and in the sample type
// of the buffers; rates and noise seed are the same.
BENCHMARK(reverbBlock<taviromnivar::Dravazz::Dravazz, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Dravazz::Dravazz, double>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Krikvoul::Krikvoul, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Krikvoul::Krikvoul, double>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Dravazz2::Dravazz2, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Dravazz3::Dravazz3, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Krikvoul2::Krikvoul2, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Haprysk::Haprysk, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Haprysk2::Haprysk2, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Sifozz::Sifozz, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::Sifozz2::Sifozz2, float>)->Apply(rates);
BENCHMARK(reverbBlock<taviromnivar::TweizhoangSnaska::TweizhoangSnaska, float>)->Apply(rates);
} // namespace
