// Processing cost of the FIR filters of the "Filter" category: the windowed-sinc kernels
// are rebuilt at every block start, so short blocks cost the most per frame, and the
// spread-tap resonance is at its longest with full boost at high rates. The spread-tap
// resonance with every control in the middle (16 taps) is also timed as a host runs it:
// fresh noise in, a block of its own out, in float.
#include "host/effects/equalisers/Beizerv.h"
#include "host/effects/equalisers/MoavyndSSQ.h"
#include "host/effects/equalisers/SvendBT2.h"

#include "EffectBlockBench.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// Every control at 0.5, blocks of 512 frames read from a noise table that is never written
// (processed in place, the noise would soon be the resonance alone); the rate is the
// argument. Reported as nanoseconds per frame.
template <class Effect> void processMiddleSettingFromTable(benchmark::State& state)
{
    constexpr std::size_t kBlock = 512;
    constexpr std::size_t kTableBlocks = 16;
    auto fx = effectbench::effectAtRate<Effect>(state, 0.5f);
    std::vector<float> tableL(kBlock * kTableBlocks), tableR(kBlock * kTableBlocks);
    uint32 seed = 12345u;
    for (std::size_t i = 0; i < tableL.size(); ++i)
    {
        seed = xorshift32(seed);
        tableL[i] = static_cast<float>(seedToUnit(seed) - 0.5);
        tableR[i] = -tableL[i];
    }
    std::vector<float> left(kBlock), right(kBlock);
    std::size_t block = 0;
    for (auto _ : state)
    {
        float* inputs[2] = {tableL.data() + block * kBlock, tableR.data() + block * kBlock};
        float* outputs[2] = {left.data(), right.data()};
        fx->processReplacing(inputs, outputs, static_cast<int32>(kBlock));
        block = (block + 1) % kTableBlocks;
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBlock),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(processMiddleSettingFromTable<SvendBT2::SvendBT2>)->Arg(48000)->Arg(96000);

BENCHMARK(processFirBlock<MoavyndSSQ::MoavyndSSQ>)
    ->Args({44100, 32})
    ->Args({44100, 512})
    ->Args({192000, 512});
BENCHMARK(processFirBlock<Beizerv::Beizerv>)->Args({44100, 32})->Args({44100, 512})->Args({192000, 512});
BENCHMARK(processFirBlock<SvendBT2::SvendBT2>)->Args({44100, 512})->Args({192000, 512});
} // namespace
