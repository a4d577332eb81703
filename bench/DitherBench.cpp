// Processing cost of the heavier dithers and noise sources on one 512-frame block: the
// deepest level history, the sixteen-stage groove noise, the selector's costliest
// positions, the longest smoothing cascade and the nine-pass band gate.
#include "host/effects/dithers/LudrerkZiadriang.h"
#include "host/effects/dithers/Nebretoalt.h"
#include "host/effects/dithers/PoarkDeflian.h"
#include "host/effects/dithers/Snialm.h"
#include "host/effects/dithers/SnoumDeflian.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using namespace taviromnivar;

using effectbench::processEffectAt;

void snialmDeepestHistory(benchmark::State& state)
{
    processEffectAt<Snialm::Snialm, float>(state, 384000.0f);
}
BENCHMARK(snialmDeepestHistory);

void ludrerkGrooveNoise(benchmark::State& state)
{
    processEffectAt<LudrerkZiadriang::LudrerkZiadriang, double>(state, 48000.0f);
}
BENCHMARK(ludrerkGrooveNoise);

// The selector's position, 0 to 24, from the benchmark's argument.
void nebretoaltPosition(benchmark::State& state)
{
    const float value = (static_cast<float>(state.range(0)) + 0.5f) / 24.999f;
    processEffectAt<Nebretoalt::Nebretoalt, float>(state, 48000.0f, 0, value);
}
BENCHMARK(nebretoaltPosition)->Arg(18)->Arg(20)->Arg(21)->Arg(23);

void snoumDeflianLongestCascade(benchmark::State& state)
{
    processEffectAt<SnoumDeflian::SnoumDeflian, float>(state, 48000.0f, 0, 1.0f);
}
BENCHMARK(snoumDeflianLongestCascade);

void poarkDeflianNinePasses(benchmark::State& state)
{
    processEffectAt<PoarkDeflian::PoarkDeflian, float>(state, 48000.0f, 0, 0.5f);
}
BENCHMARK(poarkDeflianNinePasses);
} // namespace
