// Processing cost of the heavier subtle colourings on one 512-frame block: the
// four-band chain in each of its word-length positions, the long-window console
// colouring and the longest phase rotation.
#include "host/effects/subtlety/LehakKvameind.h"
#include "host/effects/subtlety/MialtSvaelt.h"
#include "host/effects/subtlety/Zhysviblae.h"
#include "host/effects/subtlety/Zhysviblae2.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
using namespace taviromnivar;

using effectbench::processEffectAt;

// The word-length position, 0 to 5, from the benchmark's argument.
void zhysviblaePosition(benchmark::State& state)
{
    const float value = static_cast<float>(state.range(0)) / 5.0f;
    processEffectAt<Zhysviblae::Zhysviblae, float>(state, 48000.0f, 5, value);
}
BENCHMARK(zhysviblaePosition)->DenseRange(0, 5);

void zhysviblaeDeepHistory(benchmark::State& state)
{
    processEffectAt<Zhysviblae::Zhysviblae, double>(state, 192000.0f, 5, 0.0f);
}
BENCHMARK(zhysviblaeDeepHistory);

void zhysviblae2SideCut(benchmark::State& state)
{
    processEffectAt<Zhysviblae2::Zhysviblae2, float>(state, 48000.0f, 0, 1.0f);
}
BENCHMARK(zhysviblae2SideCut);

void mialtSvaeltLongWindow(benchmark::State& state)
{
    processEffectAt<MialtSvaelt::MialtSvaelt, float>(state, 192000.0f);
}
BENCHMARK(mialtSvaeltLongWindow);

void lehakKvameindLongest(benchmark::State& state)
{
    processEffectAt<LehakKvameind::LehakKvameind, float>(state, 48000.0f, 0, 1.0f);
}
BENCHMARK(lehakKvameindLongest);
} // namespace
